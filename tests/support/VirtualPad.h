#pragma once
// SDL's own devices without the machine's: key presses pushed as SDL events, and a game pad made by SDL's
// virtual joystick driver, so input tests use SDL's real code without a device on the machine. A pad is
// plugged in when made (the input system sees it on its next poll) and unplugged when dropped. Buttons and
// axes are SDL's game-controller ones.
#include <SDL.h>

namespace rf::test {

/// Hints for pad tests, before the input system starts: the dummy video driver, and no HID pad drivers.
/// A pad of the machine's own may still show up, so tests look only at the pads they make.
inline void UseVirtualPadsOnly() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
}

/// A key going down or up, as SDL's keyboard reports it; the input system reads it on its next poll.
inline void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "virtual test pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return;
        instance = SDL_JoystickGetDeviceInstanceID(index);
        joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick != nullptr; }
    /// The instance id the input system reports this pad under.
    int id() const { return instance; }

    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down); }
    void Axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }
    /// Lets go of every button and centres every axis.
    void Release() {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            Button(static_cast<SDL_GameControllerButton>(b), false);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) Axis(static_cast<SDL_GameControllerAxis>(a), 0);
    }

    void Unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
    }

  private:
    SDL_Joystick* joystick = nullptr;
    int instance = -1;
};

}  // namespace rf::test
