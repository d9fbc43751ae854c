#pragma once
// This frame's keyboard, game-pad and pointer state. The input system fills it once per frame before the
// updates; headless runs leave it empty, so every query reads as untouched.
#include <array>
#include <vector>

#include "engine/Math.h"
#include "platform/input/KeyCode.h"

namespace rf {

struct Touch {
    int pointerId = 0;  ///< -1 is the mouse
    Vec2 position;      ///< screen pixels, origin bottom-left
};

class Input {
  public:
    static bool GetKey(KeyCode k);
    /// True only in the frame the key went down.
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static float GetPadAxis(PadAxis a);
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static bool PadConnected();
    /// Fingers (and the pressed mouse) currently down.
    static const std::vector<Touch>& touches();
    /// The last press on the screen was a finger's, not the mouse's: the player is on a touch screen.
    static bool LastPressWasFinger();

    // Written by the input system.
    static void BeginFrame();
    static void SetKey(KeyCode k, bool down);
    static void SetPadButton(PadButton b, bool down);
    static void SetPadAxis(PadAxis a, float value);
    static void SetPadConnected(bool connected);
    static void SetTouch(int pointerId, Vec2 position, bool down);
    /// Everything released (focus lost, tests).
    static void Reset();

  private:
    struct State {
        std::array<bool, static_cast<size_t>(KeyCode::Count)> held{}, down{}, up{};
        std::array<bool, static_cast<size_t>(PadButton::Count)> padHeld{}, padDown{};
        std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
        bool padConnected = false;
        bool lastPressFinger = false;
        std::vector<Touch> touches;
    };
    static State& S();
};

}  // namespace rf
