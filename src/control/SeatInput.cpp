/*
 * Answers for one seat (move, jump, attack, power-up, pause) from the one device it is set to.
 * Each reader tries the keyboard half first, then touch, and otherwise looks up the pad by padId.
 * Touch taps arrive as button events and are kept in flags until LateUpdate clears them, so they
 * have to be read earlier in the frame. Pad events change padId, which is how a seat loses its pad
 * and takes another.
 */
#include "control/SeatInput.h"

#include <algorithm>
#include <cmath>

#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "control/KeyControls.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/input/GamePads.h"
#include "platform/input/Input.h"

namespace rf {

namespace {
struct KeyHalf {
    KeyCode left, right, jump, attack, powerUp;
};
constexpr KeyHalf kLeftKeys{KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::F, KeyCode::G};
constexpr KeyHalf kRightKeys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::K,
                             KeyCode::L};

const KeyHalf* KeysOf(SeatDevice d) {
    // Null for pads and touch, which is how the readers tell that the seat is not on keys.
    return d == SeatDevice::KeysLeft ? &kLeftKeys : d == SeatDevice::KeysRight ? &kRightKeys : nullptr;
}

float Axis(bool negative, bool positive) {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

bool Down(const Ref<HoldButton>& b) {
    const HoldButton* h = b.Get();
    return h && h->IsHeld();
}
}  // namespace

void SeatInput::Awake() {
    // Handlers are registered with this seat as their owner, the same key by which LeavePads and
    // UnbindTouch remove them.
    GamePads::OnPadDetached.Add(this, [this](int id) { PadDetached(id); });
    GamePads::OnPadAttached.Add(this, [this](int id) { PadOffered(id); });
    GamePads::OnPadJoin.Add(this, [this](int id) { PadOffered(id); });
    BindTouch();
}

void SeatInput::BindTouch() {
    if (HoldButton* b = jumpButton.Get()) b->onPress.Add(this, [this] { jumpTapped = true; });
    if (HoldButton* b = attackButton.Get()) b->onPress.Add(this, [this] { attackTapped = true; });
    if (HoldButton* b = powerUpButton.Get()) b->onPress.Add(this, [this] { powerUpTapped = true; });
    if (HoldButton* b = pauseButton.Get()) b->onPress.Add(this, [this] { pauseTapped = true; });
}

void SeatInput::UnbindTouch() {
    for (HoldButton* b : {jumpButton.Get(), attackButton.Get(), powerUpButton.Get(), pauseButton.Get()})
        if (b) b->onPress.Remove(this);
}

void SeatInput::UseTouchControls(const TouchControls& controls) {
    // The old buttons have to be unbound while the Refs still point at them. After the assignments
    // they could no longer be reached from here, and their presses would go on setting this seat's
    // flags.
    UnbindTouch();
    stick = controls.stick;
    jumpButton = controls.jump;
    attackButton = controls.attack;
    powerUpButton = controls.powerUp;
    pauseButton = controls.pause;
    BindTouch();
}

SeatInput::~SeatInput() {
    LeavePads();
}

// Runs twice when OnDestroy is followed by the destructor, so removing an owner that is already
// gone has to be harmless.
void SeatInput::LeavePads() {
    GamePads::OnPadDetached.Remove(this);
    GamePads::OnPadAttached.Remove(this);
    GamePads::OnPadJoin.Remove(this);
}

void SeatInput::OnDestroy() {
    LeavePads();
    UnbindTouch();
}

void SeatInput::LateUpdate() {
    jumpTapped = attackTapped = powerUpTapped = pauseTapped = false;
}

// ---- Pads coming and going ----------------------------------------------------------------------

void SeatInput::PadDetached(int id) {
    if (!IsPad() || id != padId) return;
    // Cleared before the event, so a listener already finds the seat waiting and can call
    // TakeFreePad at once.
    padId = -1;
    OnDeviceLost.Raise();
}

void SeatInput::PadOffered(int id) {
    if (!IsPad() || padId >= 0 || !GamePads::Find(id) || HeldByAnotherSeat(id)) return;
    // Set before the event goes on to other waiting seats, so that they find this pad held and do
    // not take it too.
    padId = id;
    OnDeviceBack.Raise();
}

bool SeatInput::TakeFreePad() {
    if (!IsPad()) return false;
    for (const PadState& p : GamePads::All()) {
        // A seat that already has a pad keeps it, and a waiting one stops at its first find.
        if (padId >= 0) break;
        if (!HeldByAnotherSeat(p.id)) padId = p.id;
    }
    return padId >= 0;
}

bool SeatInput::HeldByAnotherSeat(int id) const {
    const Scene* s = gameObject().scene();
    if (!s) return false;
    const auto seats = s->FindObjectsOfType<SeatInput>(true);
    // The device is checked as well, since a seat switched to keys or touch may still carry an old
    // padId, which must not block that pad.
    return std::any_of(seats.begin(), seats.end(),
                       [&](const SeatInput* o) { return o != this && o->IsPad() && o->padId == id; });
}

bool SeatInput::KeysPressed(SeatDevice device) {
    const KeyHalf* k = KeysOf(device);
    // False for a pad or touch device. Escape is not among the keys tested, so pausing does not
    // count.
    return k && (Input::GetKeyDown(k->left) || Input::GetKeyDown(k->right) || Input::GetKeyDown(k->jump) ||
                 Input::GetKeyDown(k->attack) || Input::GetKeyDown(k->powerUp));
}

bool SeatInput::Connected() const {
    // The pad is looked up afresh, so having an id stored is not enough to count as connected.
    return !IsPad() || GamePads::Find(padId) != nullptr;
}

// ---- Reading the device -------------------------------------------------------------------------

float SeatInput::Move() const {
    if (const KeyHalf* k = KeysOf(device)) return Axis(Input::GetKey(k->left), Input::GetKey(k->right));
    if (IsTouch()) {
        const GameJoystick* j = stick.Get();
        return j && j->isButtonDown ? std::clamp(j->Value().x, -1.0f, 1.0f) : 0.0f;
    }
    const PadState* p = GamePads::Find(padId);
    if (!p) return 0;
    // With the stick at -0.3 and the cross held right the result is 1, as the larger size wins; a
    // tie goes to the stick.
    const float cross = Axis(p->Button(PadButton::DPadLeft), p->Button(PadButton::DPadRight));
    const float x = p->Axis(PadAxis::LeftX);
    // The larger of the two, so the stick and the cross never add up past full.
    return std::clamp(std::abs(x) >= std::abs(cross) ? x : cross, -1.0f, 1.0f);
}

bool SeatInput::JumpPressed() const {
    if (const KeyHalf* k = KeysOf(device)) return Input::GetKeyDown(k->jump);
    if (IsTouch()) return jumpTapped;
    const PadState* p = GamePads::Find(padId);
    return p && p->ButtonDown(PadButton::A);
}

bool SeatInput::AttackHeld() const {
    if (const KeyHalf* k = KeysOf(device)) return Input::GetKey(k->attack);
    // A finger that goes down and lifts between two reads leaves IsHeld false; the flag still
    // gives that tap one frame of attack.
    if (IsTouch()) return attackTapped || Down(attackButton);
    const PadState* p = GamePads::Find(padId);
    return p && (p->Button(PadButton::X) || p->Button(PadButton::B) ||
                 p->Axis(PadAxis::RightTrigger) >= tune::control::kTriggerPressed);
}

bool SeatInput::PowerUpPressed() const {
    if (const KeyHalf* k = KeysOf(device)) return Input::GetKeyDown(k->powerUp);
    if (IsTouch()) return powerUpTapped;
    const PadState* p = GamePads::Find(padId);
    return p && p->ButtonDown(PadButton::Y);
}

bool SeatInput::PausePressed() const {
    // Both halves share this key, so two keyboard seats report the same press.
    if (KeysOf(device)) return Input::GetKeyDown(KeyCode::Escape);
    if (IsTouch()) return pauseTapped;
    const PadState* p = GamePads::Find(padId);
    return p && (p->ButtonDown(PadButton::Start) || p->ButtonDown(PadButton::Back));
}

}  // namespace rf
