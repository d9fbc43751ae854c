/*
 * Runs a stickman's attacks and the weapon in its hand. Attack shoots the held weapon or, without
 * one, starts a punch routine that drives a limb along the aim over fixed steps. The punching
 * flags, isSwinging and sincePunch carry the state of the punch to PunchHurtsWith, which decides
 * whether a limb does damage. PickupWeapon joins a weapon to the right hand and DropWeapon undoes
 * it, while Update pulls the held weapon towards its aim.
 */
#include "character/CharacterFighting.h"

#include "character/AimHelper.h"
#include "character/CharacterInformation.h"
#include "character/CharacterParticles.h"
#include "character/CharacterPunch.h"
#include "character/CharacterTuning.h"
#include "character/CharacterServices.h"
#include "character/CharacterStayInDimension.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/CameraShakeController.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponEvents.h"

namespace rf {

namespace {

void ApplyLayer(int layer, Weapon& w) {
    for (const Ref<Collider>& c : w.cols)
        if (c) c->gameObject().SetLayer(layer);
}

void SetStayInDimension(Weapon& w, bool on) {
    if (auto* s = w.GetComponent<CharacterStayInDimension>()) s->SetEnabled(on);
}

CharacterPunch* PunchOn(const Ref<Rigidbody>& limb) {
    return limb ? limb->GetComponent<CharacterPunch>() : nullptr;
}
}  // namespace

void CharacterFighting::Awake() {
    leftHandPunch = PunchOn(leftHand);
    rightHandPunch = PunchOn(rightHand);
    leftKneePunch = PunchOn(leftKnee);
}

// Without an aim target the stickman's own position is used. The camera shakes only when the shot
// or punch really happened, and away from the target.
void CharacterFighting::Attack() {
    AimHelper* aim = aimHelper.Get();
    const Vec3 target = aim && aim->aimTarget ? aim->aimTarget->position() : transform().position();
    bool ok = false;
    if (Weapon* w = weapon.Get())
        ok = w->Shoot(target);
    else
        ok = Punch();
    if (!ok) return;
    const Vec3 from = aim && aim->aimPosition ? aim->aimPosition->position() : transform().position();
    if (CameraShakeController* shake = CameraShakeController::Instance())
        shake->AddShake(-(target - from).Normalized());
}

const bool* CharacterFighting::PunchingFlag(const CharacterPunch* limb) const {
    // Needed because an unset limb reference also yields null: a null argument would otherwise
    // match the first missing limb.
    if (!limb) return nullptr;
    if (leftHandPunch.Get() == limb) return &punching[0];
    if (rightHandPunch.Get() == limb) return &punching[1];
    if (leftKneePunch.Get() == limb) return &punching[2];
    return nullptr;
}

bool CharacterFighting::IsPunchingWith(const CharacterPunch& limb) const {
    const bool* flag = PunchingFlag(&limb);
    return flag && *flag;
}

void CharacterFighting::SetPunchingWith(const CharacterPunch* limb, bool on) {
    // PunchingFlag returns a const pointer, so its distance from the start of the array serves as
    // the index for writing. An unknown limb changes nothing.
    if (const bool* flag = PunchingFlag(limb)) punching[flag - punching] = on;
}

bool CharacterFighting::PunchHurtsWith(const CharacterPunch& limb) const {
    if (!IsPunchingWith(limb)) return false;
    // Short punches hurt only at the start of the swing; long ones for as long as they swing.
    if (punchTime < 1 && sincePunch > tune::character::kPunchHurtWindow) return false;
    if (punchTime > 1 && !isSwinging) return false;
    return true;
}

// Ends the punch through stopHit, which the routine's loop tests, and restarts the cooldown from
// the moment of contact.
void CharacterFighting::StopPunchAtScenery() {
    stopHit = true;
    sincePunch = 0;
}

bool CharacterFighting::Punch() {
    if (sincePunch < tune::character::kPunchCooldown) return false;
    const CharacterInformation* hub = info.Get();
    // The jump test covers the first moments after take-off, before the time off the ground has
    // grown long enough to count.
    const bool airborne = hub && (hub->sinceGrounded > tune::character::kKneeAirTime || hub->sinceJumped < tune::character::kKneeAfterJump);
    if (airborne) {
        StartRoutine(PunchRoutine(leftKnee, tune::character::kKneeMultiplier, punchTime, punchCurve, leftKneePunch));
    } else {
        if (hitLeft)
            StartRoutine(PunchRoutine(leftHand, tune::character::kHandMultiplier, punchTime, punchCurve, leftHandPunch));
        else
            StartRoutine(PunchRoutine(rightHand, tune::character::kHandMultiplier, punchTime, punchCurve, rightHandPunch));
        // Hands alternate from punch to punch; a knee strike leaves the order as it was.
        hitLeft = !hitLeft;
    }
    return true;
}

// One punch as a coroutine: t runs from 0 to 1 over the given time, and the curve at t scales the
// push on the limb and torso. It ends early on stopHit, death or a lost limb, and the lines after
// the loop disarm the limb in each of these cases.
Routine CharacterFighting::PunchRoutine(Ref<Rigidbody> limb, float multiplier, float time, Curve curve,
                                        Ref<CharacterPunch> part) {
    // Starts the cooldown that Punch checks and the window that PunchHurtsWith measures.
    sincePunch = 0;
    float t = 0;
    bool swung = false;
    SetPunchingWith(part.Get(), true);
    CharacterInformation* hub = info.Get();
    AimHelper* aim = aimHelper.Get();
    if (Rigidbody* l = limb.Get(); l && hub && aim && aim->aimTarget)
        if (auto* particles = hub->GetComponent<CharacterParticles>())
            particles->PlayPunchEffect(l->position(), aim->aimTarget->position());
    if (hub) hub->PlaySwing();

    // A zero or negative length would never advance; such a punch ends after its first step.
    const float length = time > 0 ? time : 0;
    while (t < 1 && !stopHit) {
        // Looked up anew on each pass, since the stickman may have gone while the routine was
        // waiting.
        hub = info.Get();
        if (!hub || !hub->isAlive) break;
        co_await WaitFixedStep{};
        // A hit during that step still gets this step's push; the loop test ends the punch after it.
        if (!swung && curve.Evaluate(t) > 0) {
            swung = true;
            isSwinging = true;
        }
        const float h = Time::Get().fixedDeltaTime;
        // With a length of 0.5 s and a step of 0.02 s, t grows by 0.04 and the punch takes about
        // 25 steps. A length of 0 jumps straight to 1.
        t = length > 0 ? t + h / length : 1;
        aim = aimHelper.Get();
        // A missing aim gives a zero direction: the punch runs its course without pushing.
        const Vec3 d = aim ? aim->Value() : Vec3{};
        const float k = curve.Evaluate(t);
        Rigidbody* l = limb.Get();
        if (!l) break;
        l->AddForce(d * (h * multiplier * punchForce * k), ForceMode::Acceleration);
        if (Rigidbody* body = torso.Get())
            body->AddForce(d * (h * multiplier * punchForce * tune::character::kTorsoShare * k), ForceMode::Acceleration);
        // Scales the limb's velocity on each step, so the pushes do not simply add up over the
        // swing.
        l->SetVelocity(l->velocity() * tune::character::kLimbDamping);
    }
    // Cleared here because a flag left set would end the next punch before its first step.
    stopHit = false;
    isSwinging = false;
    SetPunchingWith(part.Get(), false);
}

// Takes a weapon into the hand. With one already held, nothing happens unless forcePick is set,
// which drops the old one first.
void CharacterFighting::PickupWeapon(Weapon* w, bool forcePick) {
    if (!w) return;
    if (hasWeapon()) {
        if (!forcePick) return;
        DropWeapon();
    }
    CharacterInformation* hub = info.Get();
    if (CharacterServices::IsPlayer(hub)) hub->OnPlayerPickUpWeapon.Raise();

    Rigidbody* wb = w->body();
    w->transform().SetLocalScale({1, 1, 1});
    if (wb) wb->SetAngularDrag(tune::character::kHeldAngularDrag);
    if (hub) hub->PlayPickup();

    weapon = w;
    w->owner = hub;
    // Moved before the joint is made, because AttachHand takes its anchor from where the weapon's
    // body is.
    if (holdPosition) w->transform().SetPosition(holdPosition->position());
    // The weapon's colliders take the torso's layer while it is held; FalseIgnorer puts them back
    // on layer 0 after a drop.
    if (torso) SetWeaponLayer(torso->gameObject().layer(), w);
    if (rightHand && wb) holdWeaponJoint = AttachHand(rightHand.Get(), wb);
    SetStayInDimension(*w, false);
    if (w->events) w->events->OnPickup.Raise(*w);
    OnWeaponChange.Raise(true);
}

// Undoes PickupWeapon: owner, joint, angular drag and scale are reset, and the weapon is tossed up
// with some spin. Its layer follows only after a delay.
void CharacterFighting::DropWeapon() {
    Weapon* w = weapon.Get();
    if (!w) {
        weapon.Reset();
        return;
    }
    w->owner.Reset();
    Rigidbody* wb = w->body();
    if (wb) {
        wb->AddForce(Vec3::Up() * tune::character::kDropLift, ForceMode::Force);
        wb->AddTorque(Vec3::Up() * tune::character::kDropTwist, ForceMode::Force);
    }
    SetStayInDimension(*w, true);
    // Owned by the weapon, so the weapon gets its layer back even when the dropper goes first.
    w->StartRoutine(FalseIgnorer(Ref<Weapon>(w), tune::character::kDropIgnoreTime));
    if (ConfigurableJoint* j = holdWeaponJoint.Get()) Destroy(j);
    holdWeaponJoint.Reset();
    if (wb) {
        wb->AddForce(Vec3::Up() * tune::character::kDropPop, ForceMode::Impulse);
        wb->AddTorque(Vec3::Right() * tune::character::kDropSpin, ForceMode::Acceleration);
        wb->SetAngularDrag(0);
    }
    w->transform().SetLocalScale({tune::character::kDroppedScale, tune::character::kDroppedScale, tune::character::kDroppedScale});
    weapon.Reset();
    // Raised after the reference is cleared, so listeners already find the hand empty.
    OnWeaponChange.Raise(false);
}

Routine CharacterFighting::FalseIgnorer(Ref<Weapon> w, float delay) {
    co_await WaitSeconds{delay};
    // The weapon may have been destroyed during the wait, so the reference is resolved only now.
    if (Weapon* held = w.Get()) ApplyLayer(0, *held);
}

int CharacterFighting::GetWeaponCurrentAmmo() const {
    if (const Weapon* w = weapon.Get()) return w->ShownAmmo();
    log::Warning("stickman '{}' has no weapon to count ammunition of", name());
    return 0;
}

// Joins endRig to startRig with a joint that lives on startRig's object. Returns null when either
// body is missing.
ConfigurableJoint* CharacterFighting::AttachHand(Rigidbody* startRig, Rigidbody* endRig) {
    if (!startRig || !endRig) return nullptr;
    // Built disabled so the joint takes its settings before it enters the world.
    GameObject& o = startRig->gameObject();
    auto joint = std::make_unique<ConfigurableJoint>();
    joint->SetEnabled(false);
    ConfigurableJoint* j = static_cast<ConfigurableJoint*>(o.Attach(std::move(joint)));
    j->SetMotions(JointMotion::Locked, JointMotion::Free);
    j->enableProjection = true;
    // The anchor is the end body's position in the start body's local space, so the joint holds
    // the distance the two have at this moment.
    j->anchor = startRig->transform().InverseTransformPoint(endRig->position());
    j->connectedBody = endRig;
    j->SetEnabled(true);
    return j;
}

void CharacterFighting::SetWeaponLayer(int layer, Weapon* w) {
    if (w) ApplyLayer(layer, *w);
}

void CharacterFighting::OnDisable() {
    // Hiding ends the punch routines without their last step; a limb left armed would hurt on its own.
    stopHit = false;
    isSwinging = false;
    for (bool& p : punching) p = false;
}

// Steers the held weapon with forces rather than by placing it, then advances the punch clock,
// which runs with or without a weapon.
void CharacterFighting::Update() {
    const float dt = Time::Get().deltaTime;
    Weapon* w = weapon.Get();
    AimHelper* aim = aimHelper.Get();
    Rigidbody* wb = w ? w->body() : nullptr;
    if (wb && aim && aim->aimTarget && aim->aimPosition) {
        // Shifts the hold point along the forward axis towards the side the aim target is on; a
        // local z of exactly 0 counts as the positive side.
        const float s = aim->aimTarget->localPosition().z >= 0 ? 1.0f : -1.0f;
        const Vec3 hold = aim->aimPosition->position() + transform().forward() * s * tune::character::kHoldOffset;
        // Works like a spring: the pull grows with the distance from the hold point and vanishes
        // on it.
        wb->AddForce((hold - wb->position()) * positionHoldForce * dt, ForceMode::Acceleration);
        const Vec3 right = wb->transform().right();
        const Vec3 dir = aim->Value();
        const float a = Angle(right, dir);
        // The cross product is the axis that turns the weapon's right side towards the aim; it is
        // zero once they line up, so the torque fades out.
        wb->AddTorque(Cross(right, dir) * a * rotationHoldForce * dt, ForceMode::Acceleration);
    }
    sincePunch += dt;
}

}  // namespace rf
