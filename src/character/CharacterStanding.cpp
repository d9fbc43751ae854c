#include "character/CharacterStanding.h"

#include "character/CharacterInformation.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterStanding::Start() {
    // Cleared first because a body listed twice would be pulled twice.
    rigs.clear();
    const GameObject& root = info ? info->gameObject() : gameObject();
    for (Rigidbody* rb : root.GetComponentsInChildren<Rigidbody>(true)) rigs.emplace_back(rb);
}

void CharacterStanding::FixedUpdate() {
    CharacterInformation* hub = info.Get();
    if (!hub) return;
    const Time& time = Time::Get();
    if (hub->freeze || time.timeScale < tune::character::kStandMinTimeScale) return;
    const float h = time.fixedDeltaTime;

    ConstantForce* left = leftKneeForce.Get();
    ConstantForce* right = rightKneeForce.Get();
    if (left && right) {
        const bool on = hub->sinceGrounded < tune::character::kKneeForceGroundTime && hub->isFallen > 0;
        left->SetEnabled(on);
        right->SetEnabled(on);
    }

    if (hub->isGrounded || !useGravity)
        gravity = 0;
    else
        gravity += h;

    if (hub->isFallen <= 0) return;

    // A pull that grows with the time in the air, so jumps come down faster than they went up.
    const Vec3 pull = Vec3{0, -1, 0} * (h * gravity * gravityForceMultiplayer);
    for (const Ref<Rigidbody>& ref : rigs) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        const Transform* parent = rb->transform().parent();
        if (parent && parent->gameObject().CompareTag(kIgnoreTag)) continue;
        rb->AddForce(pull, ForceMode::Acceleration);
    }

    if (hub->isGrounded) {
        if (Rigidbody* lift = rigToLift.Get()) {
            const float a =
                standForceCurve.Evaluate(hub->shortestDistanceFromHeadToGround) * standForceMultiplier +
                lift->velocity().Magnitude() * 100;
            lift->AddForce(Vec3::Up() * (a * h), ForceMode::Acceleration);
            // The lift is a stiff spring on the head's height; unchecked, a stickman getting up overshoots
            // its standing height and hops off the ground. Damping the torso's vertical speed settles it.
            lift->AddForce(Vec3::Up() * (-lift->velocity().y * tune::character::kStandDamping),
                           ForceMode::Acceleration);
        }
    }
}

}  // namespace rf
