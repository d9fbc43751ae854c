#include "character/CharacterMovement.h"

#include <algorithm>

#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "character/CharacterParticles.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStanding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "progress/OutfitData.h"
#include "weapons/CameraShakeController.h"

namespace rf {

void CharacterMovement::Start() {
    rigidbodies.clear();
    const GameObject& root = info ? info->gameObject() : gameObject();
    for (Rigidbody* rb : root.GetComponentsInChildren<Rigidbody>(true)) rigidbodies.emplace_back(rb);
    rotation = GetComponent<CharacterRotation>();
    fighting = GetComponent<CharacterFighting>();
    if (!fighting) fighting = root.GetComponentInChildren<CharacterFighting>(true);
}

void CharacterMovement::Move(float direction) {
    if (const CharacterFighting* f = fighting.Get(); f && f->sincePunch < tune::character::kPunchMoveBlock)
        return;
    if (CharacterRotation* r = rotation.Get()) r->lookingRight = direction < 0;
    const float d = direction >= 0 ? 1.0f : -1.0f;
    // The frame time of the call: the physics step when the player controller calls from a step.
    const float t = Time::Get().deltaTime;
    const CharacterInformation* hub = info.Get();
    const float speedFactor = hub && hub->activeOutfit ? hub->activeOutfit->SpeedFactor() : 1.0f;
    const Vec3 push = Vec3::Forward() * (d * forceMultiplier * t * speedFactor);
    for (const Ref<Rigidbody>& ref : rigidbodies)
        if (Rigidbody* rb = ref.Get()) rb->AddForce(push, ForceMode::Acceleration);
    if (Rigidbody* mover = rigsToMove.Get())
        mover->AddForce(Vec3::Forward() * (d * tune::character::kMoverForce * t), ForceMode::Acceleration);

    // The pushes above are a fixed pull against the bodies' drag, which alone would take half a second to
    // reach half speed. On the ground a drive in proportion to how far the whole body is short of its top
    // speed makes the start crisp and the top speed a chosen one; the same acceleration on every body, so
    // it does not bend the ragdoll. An acceleration per second of call time, so per-frame and per-step
    // callers push alike.
    if (!hub || hub->sinceGrounded >= tune::character::kWalkDriveGround) return;
    const float h = Time::Get().fixedDeltaTime;
    if (h <= 0) return;
    const float shortBy = tune::character::kWalkTopSpeed * speedFactor - d * BodyVelocity().z;
    const float drive = std::min(tune::character::kWalkMaxDrive, tune::character::kWalkSpeedGain * shortBy);
    if (drive <= 0) return;
    const Vec3 pull = Vec3::Forward() * (d * drive * t / h);
    for (const Ref<Rigidbody>& ref : rigidbodies)
        if (Rigidbody* rb = ref.Get()) rb->AddForce(pull, ForceMode::Acceleration);
}

Vec3 CharacterMovement::BodyVelocity() const {
    Vec3 momentum{};
    float mass = 0;
    for (const Ref<Rigidbody>& ref : rigidbodies)
        if (const Rigidbody* rb = ref.Get()) {
            momentum += rb->velocity() * rb->mass();
            mass += rb->mass();
        }
    return mass > 0 ? momentum * (1.0f / mass) : Vec3{};
}

void CharacterMovement::Jump(bool force, bool forceWallJump) {
    CharacterInformation* hub = info.Get();
    if (hub) {
        hub->PlayJump();
        // Off the ground at once: the hub recounts ground only in its next frame, and until then the
        // standing would take the stale flag for a landing and drop the extra gravity set here.
        hub->isGrounded = false;
    }
    if (CharacterStanding* s = standing.Get()) s->gravity = jumpTime * 0.5f;
    if (hub) {
        if (auto* particles = hub->GetComponent<CharacterParticles>()) {
            const Vec3 at = hub->mainRig ? hub->mainRig->position() : hub->transform().position();
            particles->PlayJumpEffect(at);
        }
    }

    const Vec3 wall = hub ? hub->wallNormal : Vec3{};
    const bool onWall = wall.SqrMagnitude() >= kZeroSqr;
    const float m = jumpForceMultiplier;
    Vec3 side{}, up{};
    if (!force) {
        if (onWall) {
            side = wall * (m * tune::character::kWallPush);
            up = Vec3::Up() * (m * tune::character::kWallUp);
        } else {
            up = Vec3::Up() * m;
        }
    } else if (!forceWallJump) {
        up = Vec3::Up() * (tune::character::kForcedJumpShare * m);
    } else {
        side = wall * (tune::character::kForcedJumpShare * m * tune::character::kWallPush);
        up = Vec3::Up() * (tune::character::kForcedJumpShare * m * tune::character::kWallUp);
    }

    // Vertical speed goes first, so a falling stickman jumps as high as a standing one.
    for (const Ref<Rigidbody>& ref : rigidbodies) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        Vec3 v = rb->velocity();
        v.y = 0;
        // Pushing off a wall starts from standing against it: speed still carrying the body into the wall
        // would eat the push-off and press the body into the wall's friction, so a fast run-up made a
        // lower wall jump than a slow one.
        if (!IsZero(side)) {
            const float into = Dot(v, wall);
            if (into < 0) v -= wall * into;
        }
        rb->SetVelocity(v);
        if (!IsZero(side)) rb->AddForce(side, ForceMode::VelocityChange);
        rb->AddForce(up, ForceMode::VelocityChange);
    }
    if (hub) hub->wallNormal = Vec3{};
    if (CameraShakeController* shake = CameraShakeController::Instance()) shake->AddShake({0, -1, 0});
}

void CharacterMovement::Sit() {
    const Vec3 down = Vec3{0, -1, 0} * (jumpForceMultiplier * tune::character::kSitShare);
    for (const Ref<Rigidbody>& ref : rigsToDown)
        if (Rigidbody* rb = ref.Get()) rb->AddForce(down, ForceMode::VelocityChange);
}

}  // namespace rf
