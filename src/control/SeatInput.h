#pragma once
// The device one person plays a seat with, when several share the machine: a game pad of their own, one
// half of the keyboard, or one half of a touch screen. It answers for its seat only, so a key of one half
// or a second pad never moves another seat's stickman. The left keys are A/D to move, W to jump, F to
// attack and G for the power-up; the right keys the arrows, K and L; Escape pauses from either. A pad
// moves with its left stick or cross, jumps with A, attacks with X, B or the right trigger, uses the
// power-up with Y and pauses with Start or Back. A touch half reads the on-screen stick and buttons it is
// given for its side. Presses read as pressed for the frame they happen in.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace rf {

class GameJoystick;
class HoldButton;

enum class SeatDevice { Pad = 0, KeysLeft, KeysRight, TouchLeft, TouchRight };

/// One touch half's on-screen controls.
struct TouchControls {
    Ref<GameJoystick> stick;
    Ref<HoldButton> jump, attack, powerUp, pause;
};

class SeatInput : public Component {
  public:
    SeatDevice device = SeatDevice::KeysLeft;
    /// The pad's id (GamePads) for a pad seat; -1 while the seat waits for a pad.
    int padId = -1;
    // A touch half's controls on its side of the screen (scene data).
    Ref<GameJoystick> stick;
    Ref<HoldButton> jumpButton, attackButton, powerUpButton, pauseButton;

    /// A pad seat's pad was unplugged: the seat now waits for one.
    Event<> OnDeviceLost;
    /// A waiting pad seat took a pad again (the same one plugged back in, or another).
    Event<> OnDeviceBack;

    /// Reads a touch half from `controls` from now on (a seat set up after it woke).
    void UseTouchControls(const TouchControls& controls);

    /// Horizontal move, -1 (left on screen) to 1 (right on screen).
    float Move() const;
    bool JumpPressed() const;
    bool AttackHeld() const;
    bool PowerUpPressed() const;
    bool PausePressed() const;
    /// A pad seat still waiting for a pad takes the first one plugged in that no other seat holds; false
    /// when it has none after.
    bool TakeFreePad();
    /// Any key of a keyboard half (`device` KeysLeft or KeysRight) went down in this frame.
    static bool KeysPressed(SeatDevice device);
    /// Keys and touch are always there; a pad seat only while its pad is plugged in.
    bool Connected() const;
    bool IsPad() const { return device == SeatDevice::Pad; }
    bool IsTouch() const { return device == SeatDevice::TouchLeft || device == SeatDevice::TouchRight; }

    /// A scene torn down whole sends no OnDestroy: the pads' events must not keep calling a freed seat.
    ~SeatInput() override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void LeavePads();
    void BindTouch();
    void UnbindTouch();
    void PadDetached(int id);
    /// A pad came or asked to join: a waiting pad seat takes it unless another seat holds it.
    void PadOffered(int id);
    bool HeldByAnotherSeat(int id) const;

    // Touch presses since the last frame ended, so a tap inside one frame still counts.
    bool jumpTapped = false, attackTapped = false, powerUpTapped = false, pauseTapped = false;
};

}  // namespace rf
