/*
 * Merges the keyboard and the game pad into one set of controls and keeps no state between calls.
 * Stick settles each axis between the two sources, the press and hold readers accept a match from
 * either, and AnyUsed is built on the others.
 */
#include "control/KeyControls.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace rf {

namespace {
float Axis(bool negative, bool positive) {
    // Opposite directions held together cancel out: 1 - 1 = 0.
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// The larger of two inputs for one axis, so a key and the pad do not add up past full.
float Stronger(float a, float b) {
    // Sizes are compared without their sign, so -0.8 beats 0.5; on a tie the first argument wins.
    return std::abs(a) >= std::abs(b) ? a : b;
}
}  // namespace

Vec2 KeyControls::Stick() {
    const float keysX = Axis(Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A),
                             Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D));
    const float keysY = Axis(Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S),
                             Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W));
    float padX = 0, padY = 0;
    if (Input::PadConnected()) {
        padX = Stronger(Input::GetPadAxis(PadAxis::LeftX), Axis(Input::GetPadButton(PadButton::DPadLeft),
                                                                Input::GetPadButton(PadButton::DPadRight)));
        padY = Stronger(Input::GetPadAxis(PadAxis::LeftY), Axis(Input::GetPadButton(PadButton::DPadDown),
                                                                Input::GetPadButton(PadButton::DPadUp)));
    }
    // Keys are passed first, so right on the keys against full left on the pad gives 1. Each axis
    // is settled alone, so a diagonal can be (1, 1), which is longer than 1.
    return {std::clamp(Stronger(keysX, padX), -1.0f, 1.0f), std::clamp(Stronger(keysY, padY), -1.0f, 1.0f)};
}

bool KeyControls::JumpPressed() {
    // W and up feed Stick as well, so one press shows in both readers.
    return Input::GetKeyDown(KeyCode::W) || Input::GetKeyDown(KeyCode::UpArrow) ||
           Input::GetKeyDown(KeyCode::Space) || Input::GetPadButtonDown(PadButton::A);
}

bool KeyControls::AttackHeld() {
    return Input::GetKey(KeyCode::J) || Input::GetKey(KeyCode::LeftControl) ||
           Input::GetPadButton(PadButton::X) ||
           Input::GetPadAxis(PadAxis::RightTrigger) >= tune::control::kTriggerPressed;
}

int KeyControls::PowerUpPressed() {
    // Checked in order: with two of these keys going down in the same frame the lower number is
    // returned and the other press is not reported.
    if (Input::GetKeyDown(KeyCode::Alpha1) || Input::GetPadButtonDown(PadButton::Y)) return 0;
    if (Input::GetKeyDown(KeyCode::Alpha2) || Input::GetPadButtonDown(PadButton::LeftShoulder)) return 1;
    if (Input::GetKeyDown(KeyCode::Alpha3) || Input::GetPadButtonDown(PadButton::RightShoulder)) return 2;
    return -1;
}

bool KeyControls::AnyUsed() {
    const Vec2 s = Stick();
    // 0 is a real power-up, hence the test against -1 by >= 0 and not by non-zero.
    return s.x != 0 || s.y != 0 || JumpPressed() || AttackHeld() || PowerUpPressed() >= 0;
}

}  // namespace rf
