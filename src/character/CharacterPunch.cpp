/*
 * Turns collisions of a punching limb into hits on body parts. Awake finds the owner's components,
 * and OnCollisionEnter then filters by punch state, speed and what was touched before handing a
 * hit to CharacterPart.
 */
#include "character/CharacterPunch.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "character/CharacterPart.h"
#include "engine/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

bool CharacterPunch::isSetPunch() const {
    const CharacterFighting* f = fighting.Get();
    return f && f->IsPunchingWith(*this);
}

void CharacterPunch::Awake() {
    fighting = GetComponentInParent<CharacterFighting>();
    info = GetComponentInParent<CharacterInformation>();
    // An aim already assigned wins over the fighting component's.
    if (!aimHelper)
        if (CharacterFighting* f = fighting.Get()) aimHelper = f->aimHelper;
}

void CharacterPunch::OnCollisionEnter(const Collision& c) {
    CharacterFighting* f = fighting.Get();
    if (!f || !f->PunchHurtsWith(*this)) return;
    // Tested before the scenery branch, so a slow brush against a wall does not end the punch.
    if (c.relativeVelocity.Magnitude() < tune::character::kPunchMinHitSpeed) return;

    if (!c.rigidbody) {
        f->StopPunchAtScenery();
        return;
    }
    CharacterInformation* me = info.Get();
    if (!me || !me->isAlive) return;
    CharacterPart* part = c.rigidbody->GetComponent<CharacterPart>();
    if (!part) return;
    // Without an aim the push is zero: the damage still reaches the part, but its push threshold
    // skips the impulse.
    const Vec3 d = aimHelper ? aimHelper->Value() : Vec3{};
    const Vec3 at = c.contacts.empty() ? transform().position() : c.contacts.front().point;
    part->TakeHit({tune::character::kPunchDamage, me, -1, false, at, d * (forceMultiplier * tune::character::kPunchDamage * tune::character::kPunchPushPerDamage)});
}

}  // namespace rf
