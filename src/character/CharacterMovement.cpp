#include "character/CharacterMovement.h"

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
    if (const CharacterFighting* f = fighting.Get(); f && f->sincePunch < kPunchMoveBlock) return;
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
        mover->AddForce(Vec3::Forward() * (d * kMoverForce * t), ForceMode::Acceleration);
}

void CharacterMovement::Jump(bool force, bool forceWallJump) {
    CharacterInformation* hub = info.Get();
    if (hub) hub->PlayJump();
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
            side = wall * (m * kWallPush);
            up = Vec3::Up() * (m * kWallUp);
        } else {
            up = Vec3::Up() * m;
        }
    } else if (!forceWallJump) {
        up = Vec3::Up() * (kForcedShare * m);
    } else {
        side = wall * (kForcedShare * m * kWallPush);
        up = Vec3::Up() * (kForcedShare * m * kWallUp);
    }

    // Vertical speed goes first, so a falling stickman jumps as high as a standing one.
    for (const Ref<Rigidbody>& ref : rigidbodies) {
        Rigidbody* rb = ref.Get();
        if (!rb) continue;
        Vec3 v = rb->velocity();
        v.y = 0;
        rb->SetVelocity(v);
        if (!IsZero(side)) rb->AddForce(side, ForceMode::VelocityChange);
        rb->AddForce(up, ForceMode::VelocityChange);
    }
    if (hub) hub->wallNormal = Vec3{};
    if (CameraShakeController* shake = CameraShakeController::Instance()) shake->AddShake({0, -1, 0});
}

void CharacterMovement::Sit() {
    const Vec3 down = Vec3{0, -1, 0} * (jumpForceMultiplier * kSitShare);
    for (const Ref<Rigidbody>& ref : rigsToDown)
        if (Rigidbody* rb = ref.Get()) rb->AddForce(down, ForceMode::VelocityChange);
}

}  // namespace rf
