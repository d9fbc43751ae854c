#include "character/CharacterPunch.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "character/CharacterPart.h"
#include "engine/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterPunch::Awake() {
    fighting = GetComponentInParent<CharacterFighting>();
    info = GetComponentInParent<CharacterInformation>();
    if (!aimHelper)
        if (CharacterFighting* f = fighting.Get()) aimHelper = f->aimHelper;
}

void CharacterPunch::OnCollisionEnter(const Collision& c) {
    CharacterFighting* f = fighting.Get();
    if (!f || !isSetPunch) return;
    if (c.relativeVelocity.Magnitude() < tune::character::kPunchMinHitSpeed) return;
    // Short punches hurt only at the start of the swing; long ones for as long as they swing.
    if (f->punchTime < 1 && f->sincePunch > tune::character::kPunchHurtWindow) return;
    if (f->punchTime > 1 && !f->isSwinging) return;

    if (!c.rigidbody) {
        // Scenery: the fist stops here, and the cooldown starts over from this moment.
        f->stopHit = true;
        f->sincePunch = 0;
        return;
    }
    CharacterInformation* me = info.Get();
    if (!me || !me->isAlive) return;
    CharacterPart* part = c.rigidbody->GetComponent<CharacterPart>();
    if (!part) return;
    const Vec3 d = aimHelper ? aimHelper->Value() : Vec3{};
    part->TakeDamage(
        tune::character::kPunchDamage, me,
        d * (forceMultiplier * tune::character::kPunchDamage * tune::character::kPunchPushPerDamage));
}

}  // namespace rf
