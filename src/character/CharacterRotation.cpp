#include "character/CharacterRotation.h"

#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterRotation::Update() {
    if (Transform* slot = headSlot.Get()) slot->SetLocalScale(lookingRight ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
    Rigidbody* body = hip.Get();
    if (!body) return;
    const Transform& h = body->transform();
    const Vec3 ahead = Vec3::Forward() * tune::character::kFacingDistance;
    targetPosition = h.position() + (lookingRight ? ahead : -ahead);
    // The sideways offset of the target in the hip's frame; the hip settles with the target on its z
    // axis, its forward pointing away from the target, i.e. towards the facing side.
    const Vec3 p = h.InverseTransformPoint(targetPosition);
    body->AddTorque(Vec3::Up() * (Time::Get().deltaTime * rotationForce * (0 - p.x)),
                    ForceMode::Acceleration);
}

}  // namespace rf
