#pragma once
// The input system over SDL: keyboard, mouse (as finger -1), touch fingers and game pads. Every pad is
// opened and reported on its own in GamePads; the first one plugged in also drives Input's single pad,
// which the quick-play controls read. Poll takes the frame's events, fills Input and GamePads and hands
// pointer events to `onPointer` (the UI router).
#include <functional>
#include <map>
#include <vector>

#include "engine/Systems.h"
#include "platform/input/PointerEvent.h"

namespace rf {

class SdlInput : public IInputSystem {
  public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool Poll() override;

    std::function<void(const PointerEvent&)> onPointer;
    /// Window size changes, full-screen toggles and the like are the presentation's business.
    std::function<void()> onWindowChanged;

  private:
    struct Finger {
        int id;
        Vec2 press, last;
    };
    void Pointer(int id, PointerPhase phase, Vec2 pos);
    void OpenPad(int deviceIndex);
    void ClosePad(int instance);
    /// The pointer: an arrow of our own (a bare X server's inherited cursor is a black cross), shown while
    /// the mouse is used and hidden while keys or a pad play.
    void UpdateCursor(bool mouseUsed, bool keysUsed);
    void* cursor = nullptr;  // SDL_Cursor*
    bool cursorShown = true, cursorMade = false;
    /// Every open pad by instance id (SDL_GameController*).
    std::map<int, void*> pads;
    /// The pad behind Input's single pad: the first opened while there was none; -1 for none.
    int padInstance = -1;
    std::vector<Finger> fingers;
    bool ok = false;
    unsigned initFlags = 0;
};

}  // namespace rf
