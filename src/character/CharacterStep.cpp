#include "character/CharacterStep.h"

#include "character/CharacterInformation.h"
#include "engine/Time.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterStep::PlayRunAnimation() {
    running = true;
    SetKneeSprings(kRunKneeSpring, kRunKneeDamper);
}

void CharacterStep::StopRunAnimation() {
    running = false;
    SetKneeSprings(kIdleKneeSpring, kIdleKneeDamper);
}

void CharacterStep::SetKneeSprings(float spring, float damper) {
    if (CharacterJoint* k = leftKnee.Get()) k->SetTwistLimitSpring(spring, damper);
    if (CharacterJoint* k = rightKnee.Get()) k->SetTwistLimitSpring(spring, damper);
}

void CharacterStep::Update() {
    const CharacterInformation* hub = info.Get();
    if (!hub) return;
    if (!hub->isAlive) {
        running = false;
        return;
    }
    const float t = Time::Get().deltaTime;
    counter += t;
    Rigidbody* legL = leftLeg.Get();
    Rigidbody* legR = rightLeg.Get();
    const Transform* h = hip.Get();

    if (running && hub->sinceGrounded < kSwingGroundTime && h) {
        const Vec3 swing = h->right() * (t * side * torque);
        if (legL) legL->AddTorque(swing, ForceMode::Acceleration);
        if (legR) legR->AddTorque(-swing, ForceMode::Acceleration);
        const Vec3 push = h->forward() * (t * force);
        for (const Ref<Rigidbody>* arm : {&leftElbow, &leftHand, &rightElbow, &rightHand})
            if (Rigidbody* rb = arm->Get()) rb->AddForce(push, ForceMode::Acceleration);
    }

    if (!legL || !legR) return;
    const float spread = Angle(legR->transform().up(), legL->transform().up());
    if (spread > legAngle && counter > switchTime && hub->sinceGrounded < kSwitchGroundTime && running) {
        counter = 0;
        side = -side;
    }
}

}  // namespace rf
