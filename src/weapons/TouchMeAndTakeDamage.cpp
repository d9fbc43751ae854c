#include "weapons/TouchMeAndTakeDamage.h"

#include "engine/Collision.h"
#include "engine/Time.h"
#include "platform/physics/Collider.h"
#include "weapons/DamageReceiver.h"

namespace rf {

namespace {
DamageReceiver* PartOf(const Collision& c) {
    return c.collider ? c.collider->gameObject().GetComponent<DamageReceiver>() : nullptr;
}
}  // namespace

void TouchMeAndTakeDamage::OnCollisionEnter(const Collision& c) {
    if (DamageReceiver* part = PartOf(c)) part->TakeDamage(damage, nullptr, Vec3{});
}

void TouchMeAndTakeDamage::OnCollisionStay(const Collision& c) {
    // Inside the physics step the frame time is the step length.
    if (DamageReceiver* part = PartOf(c))
        part->TakeDamage(damage * tune::weapons::kTouchStayFactor * Time::Get().fixedDeltaTime, nullptr,
                         Vec3{});
}

}  // namespace rf
