/*
 * Drains SDL's event queue once per frame and translates it into the engine's own input state.
 * Keys and pointers go to Input; pads go to GamePads, and one of them, the main pad, is mirrored
 * into Input as well. Pointer events also reach the onPointer callback, with press position and
 * movement worked out from a list of fingers currently down. Both state stores begin their new
 * frame before any event is handled, and the cursor is updated after the queue is empty, from
 * whether mouse or keys were used.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"
#include "platform/input/GamePads.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace rf {

// The ranges rely on KeyCode listing its letters, digits 1 to 9 and function keys in SDL's order
// without gaps. SDL places 0 after 9, so 0 is mapped separately in the switch. Keys with no
// mapping become None, which Input::SetKey ignores.
static KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

static PadButton FromPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            // Count marks a button with no mapping; both SetButton and SetPadButton reject it.
            return PadButton::Count;
    }
}

SdlInput::SdlInput() {
    // We route touches and the mouse ourselves; SDL's synthetic copies of one as the other would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    ok = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok) {
        log::Warning("no game pad support ({}); keyboard and pointer only", SDL_GetError());
        // A failure of the controller part should not cost the keyboard and pointer, so events are
        // tried alone. initFlags records what actually started, because the destructor must quit
        // exactly those subsystems.
        ok = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        if (ok) initFlags = SDL_INIT_EVENTS;
    } else {
        initFlags = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
    }
    if (!ok) log::Error("input events unavailable: {}", SDL_GetError());
    Input::Reset();
    GamePads::Reset();
}

SdlInput::~SdlInput() {
    if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    // Controllers and the cursor are released while SDL is still running, before the subsystems
    // are quit.
    for (auto& [instance, c] : pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (ok) SDL_QuitSubSystem(initFlags);
    Input::Reset();
    GamePads::Reset();
}

void SdlInput::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // One handle per pad: a second open would only count SDL's reference up and leak on unplugging.
    if (pads.contains(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // The device index is only a position in SDL's current device list and shifts as pads come and
    // go. The instance id stays fixed while the pad is connected, so it is the key from here on.
    const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    pads[instance] = c;
    // The first pad opened while there is no main pad takes that role; further pads reach GamePads
    // only.
    if (padInstance < 0) {
        padInstance = instance;
        Input::SetPadConnected(true);
    }
    log::Info("game pad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
    // Comes last, so a listener that runs on the attach event finds the pad fully registered.
    GamePads::Attach(instance);
}

void SdlInput::ClosePad(int instance) {
    auto it = pads.find(instance);
    if (it == pads.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads.erase(it);
    if (instance == padInstance) {
        // No remaining pad is promoted: Input reports none until another pad is opened, while the
        // others carry on in GamePads.
        padInstance = -1;
        Input::SetPadConnected(false);
    }
    GamePads::Detach(instance);
}

// Turns a raw position into a PointerEvent using the finger's stored press and last positions. A
// press at (100, 50) followed by a move to (110, 50) gives a press position of (100, 50) and a
// delta of (10, 0).
void SdlInput::Pointer(int id, PointerPhase phase, Vec2 pos) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == id; });
    PointerEvent e;
    e.pointerId = id;
    e.phase = phase;
    e.position = pos;
    if (phase == PointerPhase::Down) {
        // A second down without a lift in between restarts the finger, so an id is never listed
        // twice.
        if (it != fingers.end()) fingers.erase(it);
        fingers.push_back({id, pos, pos});
        e.pressPosition = pos;
    } else {
        if (it == fingers.end()) return;  // a finger we never saw go down
        e.pressPosition = it->press;
        e.delta = pos - it->last;
        it->last = pos;
        // Erasing invalidates the iterator, so the event's fields are filled in first.
        if (phase == PointerPhase::Up) fingers.erase(it);
    }
    // Input changes before the callback, so a listener that queries the touches sees them as they
    // are after this event.
    Input::SetTouch(id, pos, phase != PointerPhase::Up);
    if (onPointer) onPointer(e);
}

bool SdlInput::Poll() {
    Input::BeginFrame();
    GamePads::BeginFrame();
    // The frame has already begun at this point, so old press edges are cleared even without SDL
    // events. Returning true keeps the game running without input.
    if (!ok) return true;
    bool keepRunning = true;
    float h = static_cast<float>(Screen::height), w = static_cast<float>(Screen::width);
    // Window points to drawable pixels (they differ on high-density displays).
    auto mouseToScreen = [&](int x, int y, Uint32 windowId) {
        float sx = 1, sy = 1;
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(win, &ww, &wh);
            if (ww > 0 && wh > 0) {
                sx = w / static_cast<float>(ww);
                sy = h / static_cast<float>(wh);
            }
        }
        // SDL counts y from the top, the engine from the bottom. With an 800x600 window drawn at
        // 1600x1200 both scales are 2, so a click at (100, 50) becomes (200, 1100). If the window
        // is not found, the scales stay 1.
        return Vec2{x * sx, h - y * sy};
    };
    bool mouseUsed = false, keysUsed = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is not a new press, so it does not reach Input, though it still
                // counts as keyboard use for hiding the cursor.
                if (!ev.key.repeat)
                    Input::SetKey(FromScancode(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
                keysUsed = keysUsed || ev.type == SDL_KEYDOWN;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Any real mouse button brings the cursor back, but only the left one acts as a
                // pointer.
                if (ev.button.which != SDL_TOUCH_MOUSEID) mouseUsed = true;
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                Pointer(PointerEvent::kMouse,
                        ev.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                        mouseToScreen(ev.button.x, ev.button.y, ev.button.windowID));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID) mouseUsed = true;
                // Movement without the left button shows the cursor and sends no pointer event.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK)) break;
                Pointer(PointerEvent::kMouse, PointerPhase::Move,
                        mouseToScreen(ev.motion.x, ev.motion.y, ev.motion.windowID));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids are large and device-specific; keep them positive and apart from the mouse.
                int id = static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
                // SDL gives finger positions as fractions of the window from 0 to 1, so they scale
                // straight to drawable pixels with no window lookup.
                Vec2 pos{ev.tfinger.x * w, h - ev.tfinger.y * h};
                PointerPhase phase = ev.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : ev.type == SDL_FINGERUP ? PointerPhase::Up
                                                               : PointerPhase::Move;
                Pointer(id, phase, pos);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // SDL puts a device index in this field when a pad is added, but an instance id
                // when one is removed, so the two handlers take different kinds of number.
                OpenPad(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(ev.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const bool isDown = ev.type == SDL_CONTROLLERBUTTONDOWN;
                // Only a press on the main pad hides the cursor.
                keysUsed = keysUsed || (isDown && ev.cbutton.which == padInstance);
                const PadButton b = FromPadButton(ev.cbutton.button);
                if (ev.cbutton.which == padInstance) Input::SetPadButton(b, isDown);
                GamePads::SetButton(ev.cbutton.which, b, isDown);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // The raw range is -32768 to 32767, so the lowest value would divide to slightly
                // below -1 without the clamp.
                const float v = std::max(-1.0f, ev.caxis.value / 32767.0f);
                PadAxis a = PadAxis::Count;
                float value = v;
                switch (ev.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX:
                        a = PadAxis::LeftX;
                        break;
                    case SDL_CONTROLLER_AXIS_LEFTY:
                        a = PadAxis::LeftY;
                        // SDL reports a stick pushed down as positive, while the engine has y up,
                        // so both vertical axes are negated.
                        value = -v;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTX:
                        a = PadAxis::RightX;
                        break;
                    case SDL_CONTROLLER_AXIS_RIGHTY:
                        a = PadAxis::RightY;
                        value = -v;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                        a = PadAxis::LeftTrigger;
                        break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                        a = PadAxis::RightTrigger;
                        break;
                    default:
                        break;
                }
                if (a == PadAxis::Count) break;
                if (ev.caxis.which == padInstance) Input::SetPadAxis(a, value);
                GamePads::SetAxis(ev.caxis.which, a, value);
                break;
            }
            case SDL_WINDOWEVENT:
                // Only keys that were held get an up edge from this, because SetKey ignores a
                // release of a key that is already up.
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys released while away would otherwise stay held.
                    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
                        Input::SetKey(static_cast<KeyCode>(k), false);
                }
                // Called for each window event, not just size changes, so the callback must cope
                // with frequent calls.
                if (onWindowChanged) onWindowChanged();
                break;
            default:
                break;
        }
    }
    UpdateCursor(mouseUsed, keysUsed);
    return keepRunning;
}

void SdlInput::UpdateCursor(bool mouseUsed, bool keysUsed) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // no window: no pointer
    if (!cursorMade) {
        // Set before the attempt, so a failed creation is not retried every frame.
        cursorMade = true;
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (cursor) SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    }
    // The mouse wins when both were used in the same poll, and with neither used the cursor stays
    // as it was.
    const bool show = mouseUsed ? true : keysUsed ? false : cursorShown;
    if (show == cursorShown) return;
    cursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace rf
