/*
 * Turns physics contacts into hits without an attacker or a weapon: a full one on landing, then
 * one per step scaled by the step length.
 */
#include "weapons/TouchMeAndTakeDamage.h"

#include "engine/Collision.h"
#include "engine/Time.h"
#include "platform/physics/Collider.h"
#include "weapons/DamageReceiver.h"

namespace rf {

namespace {
// Looks only on the collider's own object, so touching anything without a DamageReceiver there
// does nothing.
DamageReceiver* PartOf(const Collision& c) {
    return c.collider ? c.collider->gameObject().GetComponent<DamageReceiver>() : nullptr;
}

Hit HazardHit(float damage, const Collision& c, const DamageReceiver& part) {
    // A collision may list no contact points; the part's own position then stands in.
    const Vec3 at = c.contacts.empty() ? part.transform().position() : c.contacts.front().point;
    return {damage, nullptr, -1, false, at, Vec3{}};
}
}  // namespace

void TouchMeAndTakeDamage::OnCollisionEnter(const Collision& c) {
    if (DamageReceiver* part = PartOf(c)) part->TakeHit(HazardHit(damage, c, *part));
}

void TouchMeAndTakeDamage::OnCollisionStay(const Collision& c) {
    // Inside the physics step the frame time is the step length.
    if (DamageReceiver* part = PartOf(c))
        part->TakeHit(
            HazardHit(damage * tune::weapons::kTouchStayFactor * Time::Get().fixedDeltaTime, c, *part));
}

}  // namespace rf
