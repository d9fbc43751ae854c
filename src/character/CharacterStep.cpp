#include "character/CharacterStep.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

void CharacterStep::Start() {
    fighting = GetComponent<CharacterFighting>();
    if (!fighting && info) fighting = info->gameObject().GetComponentInChildren<CharacterFighting>(true);
    stanceJoints.clear();
    AddStanceLeg(leftLeg.Get(), true);
    AddStanceLeg(rightLeg.Get(), false);
    AddStanceJoint(leftElbow.Get(), tune::character::kStanceFrontArm, true,
                   tune::character::kStanceArmSpring);
    AddStanceJoint(rightElbow.Get(), tune::character::kStanceBackArm, false,
                   tune::character::kStanceArmSpring);
    AddStanceJoint(leftHand.Get(), tune::character::kStanceElbow, true, tune::character::kStanceArmSpring);
    AddStanceJoint(rightHand.Get(), tune::character::kStanceElbow, true, tune::character::kStanceArmSpring);
}

bool CharacterStep::AddStanceJoint(Rigidbody* limb, float degrees, bool ahead, float spring) {
    if (!limb) return false;
    CharacterJoint* j = limb->gameObject().GetComponent<CharacterJoint>();
    if (!j) return false;
    StanceJoint s;
    s.joint = j;
    s.low = j->lowTwistLimit;
    s.high = j->highTwistLimit;
    s.spring = j->twistLimitSpring;
    // A negative twist is ahead. The range keeps its own edge on the stance's side; a range that does not
    // reach the stance angle is held at that edge.
    const float aheadAt = -std::fabs(degrees), behindAt = std::fabs(degrees);
    s.aheadLow = s.low;
    s.aheadHigh = std::max(s.low, std::min(s.high, aheadAt));
    s.behindLow = std::min(s.high, std::max(s.low, behindAt));
    s.behindHigh = s.high;
    s.ahead = ahead;
    s.stanceSpring = spring;
    stanceJoints.push_back(s);
    return true;
}

void CharacterStep::AddStanceLeg(Rigidbody* thigh, bool leftSide) {
    if (!AddStanceJoint(thigh, tune::character::kStanceLegAngle, false, tune::character::kStanceLegSpring))
        return;
    stanceJoints.back().followsSwing = true;
    stanceJoints.back().leftSide = leftSide;
}

void CharacterStep::SetStance(bool on) {
    inStance = on;
    for (const StanceJoint& s : stanceJoints) {
        CharacterJoint* j = s.joint.Get();
        if (!j) continue;
        // Outside the new range the spring pulls the limb over, gently, instead of the limit snapping it.
        // The swing pushes the left thigh back on side +1 (and the right one ahead), so that stance
        // has the right foot ahead and a run starts without swapping the feet over.
        const bool ahead = s.followsSwing ? (s.leftSide ? side < 0 : side > 0) : s.ahead;
        j->lowTwistLimit = !on ? s.low : ahead ? s.aheadLow : s.behindLow;
        j->highTwistLimit = !on ? s.high : ahead ? s.aheadHigh : s.behindHigh;
        if (on)
            j->SetTwistLimitSpring(s.stanceSpring, tune::character::kStanceDamper);
        else
            j->SetTwistLimitSpring(s.spring);
    }
}

bool CharacterStep::HoldsStance(const CharacterInformation& hub) const {
    // Settled on the ground, so a landing first finds its feet; near the ground rather than touching it,
    // so a foot lifting for a frame does not drop the stance.
    if (running || !hub.isAlive || groundedFor < tune::character::kStanceGround ||
        hub.sinceGrounded >= tune::character::kSwitchGroundTime || hub.isFallen <= 0 || hub.freeze)
        return false;
    if (const CharacterFighting* f = fighting.Get()) {
        if (f->hasWeapon()) return false;  // the held weapon's aim moves the arms
        if (f->sincePunch < f->punchTime + tune::character::kStanceSettle) return false;
    }
    return true;
}

void CharacterStep::PlayRunAnimation() {
    running = true;
    SetKneeSprings(tune::character::kRunKneeSpring, tune::character::kRunKneeDamper);
}

void CharacterStep::StopRunAnimation() {
    running = false;
    SetKneeSprings(tune::character::kIdleKneeSpring, tune::character::kIdleKneeDamper);
}

void CharacterStep::SetKneeSprings(float spring, float damper) {
    if (CharacterJoint* k = leftKnee.Get()) k->SetTwistLimitSpring(spring, damper);
    if (CharacterJoint* k = rightKnee.Get()) k->SetTwistLimitSpring(spring, damper);
}

void CharacterStep::Update() {
    const CharacterInformation* hub = info.Get();
    if (!hub) return;
    groundedFor =
        hub->sinceGrounded < tune::character::kSwitchGroundTime ? groundedFor + Time::Get().deltaTime : 0;
    if (const bool stance = HoldsStance(*hub); stance != inStance) SetStance(stance);
    if (!hub->isAlive) {
        running = false;
        return;
    }
    const float t = Time::Get().deltaTime;
    counter += t;
    Rigidbody* legL = leftLeg.Get();
    Rigidbody* legR = rightLeg.Get();
    const Transform* h = hip.Get();

    if (running && hub->sinceGrounded < tune::character::kSwingGroundTime && h) {
        const Vec3 swing = h->right() * (t * side * torque);
        if (legL) legL->AddTorque(swing, ForceMode::Acceleration);
        if (legR) legR->AddTorque(-swing, ForceMode::Acceleration);
        const Vec3 push = h->forward() * (t * force);
        for (const Ref<Rigidbody>* arm : {&leftElbow, &leftHand, &rightElbow, &rightHand})
            if (Rigidbody* rb = arm->Get()) rb->AddForce(push, ForceMode::Acceleration);
    }

    if (!legL || !legR) return;
    const float spread = Angle(legR->transform().up(), legL->transform().up());
    if (spread > legAngle && counter > switchTime &&
        hub->sinceGrounded < tune::character::kSwitchGroundTime && running) {
        counter = 0;
        side = -side;
    }
}

}  // namespace rf
