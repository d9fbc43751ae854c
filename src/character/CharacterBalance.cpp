/*
 * Pushes one knee sideways each frame, but only while isFallen is above zero and the stickman is
 * grounded. The thighs' up vectors give both the choice of knee and the push.
 */
#include "character/CharacterBalance.h"

#include <limits>

#include "character/CharacterInformation.h"
#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterBalance::Update() {
    const CharacterInformation* hub = info.Get();
    if (!hub || hub->isFallen <= 0 || !hub->isGrounded) return;
    Rigidbody* legL = leftLeg.Get();
    Rigidbody* legR = rightLeg.Get();
    if (!legL && !legR) return;

    // A missing thigh leans nowhere and never counts as the more upright one.
    const Vec3 uL = legL ? legL->transform().up() : Vec3{};
    const Vec3 uR = legR ? legR->transform().up() : Vec3{};
    const float inf = std::numeric_limits<float>::infinity();
    const float aL = legL ? Angle(Vec3::Up(), uL) : inf;
    const float aR = legR ? Angle(Vec3::Up(), uR) : inf;
    // The smaller angle from vertical wins; a tie goes to the right knee.
    Rigidbody* target = aL < aR ? leftKnee.Get() : rightKnee.Get();
    if (!target) return;

    // With both thighs leaning 30 degrees towards +x, each up vector has x = 0.5, so the push is k
    // * 1; upright thighs give none.
    const float k = balanceForce * tune::character::kBalanceForceScale * Time::Get().deltaTime;
    target->AddForce({k * (uL.x + uR.x), 0, k * (uL.z + uR.z)}, ForceMode::Acceleration);
}

}  // namespace rf
