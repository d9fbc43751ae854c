/*
 * Turns a person's input into the actions of one stickman. SetControl attaches the stickman and
 * caches its parts; button events, or Update reading a seat or the keys, then ask for jumps,
 * attacks and power-ups, while FixedUpdate aims, walks and attacks at the physics rate. CanAct
 * gates these actions, and LateUpdate shows the panel by the same test. A seat replaces both
 * joystick and keys, and its stickman is never marked as the player's.
 */
#include "control/Controller.h"

#include <cmath>
#include <string>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterParticles.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStep.h"
#include "character/JumpRules.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "control/KeyControls.h"
#include "control/MatchView.h"
#include "control/SeatInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"

namespace rf {

namespace {
constexpr const char* kInfinity = "\xE2\x88\x9E";  // U+221E, the fists' ammunition

// Aiming and range both measure from the main body when there is one, since a ragdoll's body can
// move away from its root object; without it the object's own position serves.
Vec3 BodyPosition(const CharacterInformation& c) {
    return c.mainRig ? c.mainRig->position() : c.transform().position();
}
}  // namespace

// ---- Binding ------------------------------------------------------------------------------------

void Controller::SetControl(CharacterInformation* target, MatchView* owner) {
    // Has to come before fighting is replaced: the listener is removed through that reference, and
    // the old stickman would otherwise go on reporting its weapon changes here.
    Unbind();
    // A seat's stickman is one of several people's, not the player's: no missions, no saved stocks.
    if (!seat) {
        // The old mark is cleared before the new one is set, so attaching the same stickman again
        // leaves it marked. A null target just detaches, and the references below become empty.
        if (CharacterInformation* old = info.Get()) old->isPlayer = false;
        if (target) target->isPlayer = true;
    }
    game = owner;
    aimHelper.Reset(target ? target->GetComponentInChildren<AimHelper>(true) : nullptr);
    fighting.Reset(target ? target->GetComponent<CharacterFighting>() : nullptr);
    if (CharacterFighting* f = fighting.Get())
        f->OnWeaponChange.Add(this, [this](bool w) { ShowAttackIcon(w); });
    info = target;
    step.Reset(target ? target->GetComponent<CharacterStep>() : nullptr);
    movement.Reset(target ? target->GetComponent<CharacterMovement>() : nullptr);
    rotation.Reset(target ? target->GetComponent<CharacterRotation>() : nullptr);
}

void Controller::Unbind() {
    if (CharacterFighting* f = fighting.Get()) f->OnWeaponChange.Remove(this);
}

void Controller::Awake() {
    BindControls();
}

// The handlers capture this controller, so they must leave the stickman's and the buttons' events
// before it goes; a later press would call into a destroyed object.
void Controller::OnDestroy() {
    if (CharacterInformation* c = info.Get(); c && !seat) c->isPlayer = false;
    Unbind();
    UnbindControls();
}

void Controller::BindControls() {
    if (HoldButton* b = jumpButton.Get()) b->onPress.Add(this, [this] { Jump(); });
    if (HoldButton* b = attackButton.Get()) {
        b->onPress.Add(this, [this] { OnHoldButtonAttack(); });
        b->onRelease.Add(this, [this] { OnReleaseButtonAttack(); });
    }
    if (Button* b = healButton.Get()) b->onClick.Add(this, [this] { UseHealthPowerUp(); });
    if (Button* b = immoButton.Get()) b->onClick.Add(this, [this] { UseImmoPowerUp(); });
    if (Button* b = freezeButton.Get()) b->onClick.Add(this, [this] { UseFreezePowerUp(); });
}

void Controller::UnbindControls() {
    for (HoldButton* b : {jumpButton.Get(), attackButton.Get()})
        if (b) {
            b->onPress.Remove(this);
            b->onRelease.Remove(this);
        }
    for (Button* b : {healButton.Get(), immoButton.Get(), freezeButton.Get()})
        if (b) b->onClick.Remove(this);
}

// ---- Switches -----------------------------------------------------------------------------------

void Controller::ShowController() {
    canControl = true;
    gameObject().SetActive(true);
}

// With selfHide false the object stays active and its updates go on, but CanAct refuses the
// actions. Dropping the held and the pending attack keeps either from firing by itself once
// control returns.
void Controller::HideController(bool selfHide) {
    if (selfHide) gameObject().SetActive(false);
    holdAttack = false;
    attackPressed = false;
    canControl = false;
}

void Controller::Revive() {
    if (CharacterInformation* c = info.Get()) {
        if (auto* h = c->GetComponent<CharacterHealth>()) h->Respawn(-1);
        c->Immortal(tune::control::kImmortalSeconds);
    }
    ShowController();
}

void Controller::ShowAttackIcon(bool) {}

bool Controller::CanAct() const {
    const CharacterInformation* c = info.Get();
    return c && c->isAlive && canControl;
}

// ---- Every step ---------------------------------------------------------------------------------

Vec2 Controller::StickDirection() const {
    // The first source that applies wins. A seat answers even with its stick at rest, so the
    // joystick and keys never move a seat's stickman; an untouched joystick gives way to the keys.
    if (const SeatInput* s = seat.Get()) return {s->Move(), 0};
    if (const GameJoystick* j = joystick.Get(); j && j->isButtonDown) return j->Value();
    return useKeys ? KeyControls::Stick() : Vec2{};
}

void Controller::FixedUpdate() {
    ShowAmmo();
    // The press is taken and cleared before the CanAct test, so one made while acting is barred is
    // dropped instead of firing later. Together with holdAttack it lets a tap shorter than a
    // physics step still give one attack.
    const bool pressed = attackPressed;
    attackPressed = false;
    if (!CanAct()) return;
    // Aiming precedes the attack at the end of the step, so a shot goes by this step's target and
    // not the last one's.
    AimAtNearestTarget();
    const float x = StickDirection().x;
    if (std::abs(x) > tune::control::kDeadZone) {
        if (CharacterStep* s = step.Get()) s->PlayRunAnimation();
        // The stick's right is the world's -z.
        if (CharacterMovement* m = movement.Get()) m->Move(-x);
    } else if (CharacterStep* s = step.Get()) {
        s->StopRunAnimation();
    }
    if (holdAttack || pressed) Attack();
}

void Controller::ShowAmmo() {
    Text* label = lbAmountAmmo.Get();
    if (!label || !label->gameObject().activeInHierarchy() || !info) return;
    const CharacterFighting* f = fighting.Get();
    label->text = f && f->hasWeapon() ? std::to_string(f->GetWeaponCurrentAmmo()) : kInfinity;
}

void Controller::AimAtNearestTarget() {
    const CharacterInformation* self = info.Get();
    AimHelper* aim = aimHelper.Get();
    if (!self || !aim) return;
    const CharacterInformation* best = nullptr;
    // Starting at the range limit makes one comparison do both jobs: a stickman exactly at the
    // limit is ignored, and each closer one narrows the search. With distances 5, 3 and 3, all in
    // range, the second is chosen.
    float bestDistance = tune::control::kAimRange;
    if (const MatchView* g = game.Get()) {
        const Vec3 from = BodyPosition(*self);
        for (const Ref<CharacterInformation>& ref : g->Fighters()) {
            const CharacterInformation* s = ref.Get();
            if (!s || s == self || !s->isAlive) continue;
            const float d = (BodyPosition(*s) - from).Magnitude();
            if (d < bestDistance) {  // strictly: a tie keeps the lower index
                best = s;
                bestDistance = d;
            }
        }
    }
    if (best) {
        aim->TargetAim(BodyPosition(*best));
        return;
    }
    // Nobody is in range, so it aims level, straight ahead of the pivot: towards -z when looking
    // right, towards +z when looking left or when there is no rotation part.
    const Vec3 pivot = aim->aimPosition ? aim->aimPosition->position() : aim->transform().position();
    const CharacterRotation* r = rotation.Get();
    const float side = r && r->lookingRight ? -1.0f : 1.0f;
    aim->TargetAim(pivot + Vec3{0, 0, side * tune::control::kIdleAimDistance});
}

// ---- Actions ------------------------------------------------------------------------------------

void Controller::Attack() {
    if (!CanAct()) return;
    CharacterFighting* f = fighting.Get();
    if (!f) return;
    // Counted per request, fired or not: a held control asks every step; only the player's shots count,
    // as for every mission.
    if (f->hasWeapon() && info->isPlayer)
        if (const MatchView* g = game.Get())
            if (DailyMissionController* d = g->Missions()) d->AddMissionProgress(MissionType::Shoot, 1);
    f->Attack();
}

void Controller::Jump() {
    if (!CanAct()) return;
    if (CharacterMovement* m = movement.Get()) JumpRules::PlayerJump(*info, *m);
}

// The stock is looked at first, but the Ledger's answer in UsePowerUp decides whether the effect
// happens.
void Controller::UseHealthPowerUp() {
    if (CanAct() && PersistenData::HealPowerUps() >= 1) UsePowerUp(0);
}

void Controller::UseImmoPowerUp() {
    if (CanAct() && PersistenData::ImmoPowerUps() >= 1) UsePowerUp(1);
}

void Controller::UseFreezePowerUp() {
    if (CanAct() && PersistenData::FreezePowerUps() >= 1) UsePowerUp(2);
}

// The ids are those ReadKeys gets from KeyControls: 0 heals, 1 makes immortal, 2 freezes. Payment
// comes before the effect, and a refused payment or unknown id returns early, so OnPowerUpUsed is
// raised only for a power-up that took effect.
void Controller::UsePowerUp(int id) {
    CharacterInformation* c = info.Get();
    if (!c) return;
    switch (id) {
        case 0: {
            if (!Ledger::UsePowerUp(PowerUpType::Heal)) return;  // never below zero, never free
            c->Heal();
            break;
        }
        case 1: {
            if (!Ledger::UsePowerUp(PowerUpType::Immortal)) return;
            c->Immortal(tune::control::kImmortalSeconds);
            break;
        }
        case 2: {
            if (!Ledger::UsePowerUp(PowerUpType::Freeze)) return;
            // The new freeze replaces the old one, whose release never runs: this one releases everyone.
            if (worldFreezeCoro) StopRoutine(worldFreezeCoro);
            // The wait starts over and is not added to: with a duration of 5 s, a second freeze 2
            // s into the first releases everyone at 7 s, not at 10.
            worldFreezeCoro =
                StartRoutine(WorldFreeze(tune::control::kFreezeSeconds, Ref<CharacterInformation>(c)));
            break;
        }
        default:
            return;
    }
    OnPowerUpUsed.Raise();
}

// The caster comes as a Ref because it is read again after the wait, when a plain pointer could
// dangle.
Routine Controller::WorldFreeze(float duration, Ref<CharacterInformation> caster) {
    const CharacterInformation* self = caster.Get();
    if (const MatchView* g = game.Get()) {
        for (const Ref<CharacterInformation>& ref : g->Fighters()) {
            CharacterInformation* s = ref.Get();
            if (!s || s == self) continue;
            if (auto* particles = s->GetComponent<CharacterParticles>())
                particles->PlayFreezeEffect(BodyPosition(*s));
            s->Freeze(true);
        }
    }
    co_await WaitSeconds{duration};
    // The caster may be gone by now; its handle then reads empty and everyone else is released. While the
    // match holds the stickmen (the next wave's count-down, the continue offer) they stay held: the match
    // lets them go itself.
    self = caster.Get();
    // The match is looked up again as well, since it too may have ended during the wait. With the
    // caster gone self is null, which no living entry equals, so nobody is skipped.
    if (const MatchView* g = game.Get(); g && !g->FightersHeld()) {
        for (const Ref<CharacterInformation>& ref : g->Fighters()) {
            CharacterInformation* s = ref.Get();
            if (s && s != self) s->DeFreeze();
        }
    }
}

// ---- Keys and the panel -------------------------------------------------------------------------

void Controller::Update() {
    if (const SeatInput* s = seat.Get())
        ReadSeat(*s);
    else if (useKeys)
        ReadKeys();
}

// Turns a level read every frame into single events: held readings of false, true, true, false
// give one hold and one release.
void Controller::FollowAttack(bool held) {
    if (held == keyAttackHeld) return;
    keyAttackHeld = held;
    if (held)
        OnHoldButtonAttack();
    else
        OnReleaseButtonAttack();
}

void Controller::ReadSeat(const SeatInput& s) {
    if (s.JumpPressed()) Jump();
    FollowAttack(s.AttackHeld());
    // A seat's power-up is only announced, for a listener to carry out; the saved stocks are not
    // touched.
    if (s.PowerUpPressed() && CanAct()) OnSeatPowerUp.Raise();
}

void Controller::ReadKeys() {
    if (KeyControls::JumpPressed()) Jump();
    FollowAttack(KeyControls::AttackHeld());
    switch (KeyControls::PowerUpPressed()) {
        case 0:
            UseHealthPowerUp();
            break;
        case 1:
            UseImmoPowerUp();
            break;
        case 2:
            UseFreezePowerUp();
            break;
        default:
            break;
    }
}

void Controller::LateUpdate() {
    GameObject* panel = controlsPanel.Get();
    if (!panel) return;
    const bool show = CanAct();
    // Compared first so that SetActive is called on a change and not every frame. The panel goes
    // when the stickman dies and returns with Revive.
    if (panel->activeSelf() != show) panel->SetActive(show);
}

}  // namespace rf
