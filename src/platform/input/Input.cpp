/*
 * Keeps one process-wide snapshot of keys, one pad and the pointers, which the queries read and
 * the setters change. Held state lasts until a setter changes it, while the down and up edges last
 * until the next BeginFrame, so that call must come before the frame's events are fed in.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/PointerEvent.h"

namespace rf {

Input::State& Input::S() {
    static State s;
    return s;
}

static size_t Ix(KeyCode k) {
    return static_cast<size_t>(k);
}

bool Input::GetKey(KeyCode k) {
    return k < KeyCode::Count && S().held[Ix(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return k < KeyCode::Count && S().down[Ix(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return k < KeyCode::Count && S().up[Ix(k)];
}
float Input::GetPadAxis(PadAxis a) {
    return a < PadAxis::Count ? S().axes[static_cast<size_t>(a)] : 0;
}
bool Input::GetPadButton(PadButton b) {
    return b < PadButton::Count && S().padHeld[static_cast<size_t>(b)];
}
bool Input::GetPadButtonDown(PadButton b) {
    return b < PadButton::Count && S().padDown[static_cast<size_t>(b)];
}
bool Input::PadConnected() {
    return S().padConnected;
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

void Input::BeginFrame() {
    S().down.fill(false);
    S().up.fill(false);
    S().padDown.fill(false);
}

void Input::SetKey(KeyCode k, bool isDown) {
    // Unmapped keys arrive as None and are dropped here, so they cannot share one slot.
    if (k == KeyCode::None || k >= KeyCode::Count) return;
    State& s = S();
    // Edges are set only on a change. A key tapped within one frame ends with both down and up set
    // and held false, so the tap is not lost.
    if (isDown && !s.held[Ix(k)]) s.down[Ix(k)] = true;
    if (!isDown && s.held[Ix(k)]) s.up[Ix(k)] = true;
    s.held[Ix(k)] = isDown;
}

void Input::SetPadButton(PadButton b, bool isDown) {
    if (b >= PadButton::Count) return;
    State& s = S();
    size_t i = static_cast<size_t>(b);
    if (isDown && !s.padHeld[i]) s.padDown[i] = true;
    s.padHeld[i] = isDown;
}

void Input::SetPadAxis(PadAxis a, float value) {
    if (a < PadAxis::Count) S().axes[static_cast<size_t>(a)] = value;
}

void Input::SetPadConnected(bool connected) {
    S().padConnected = connected;
    if (!connected) {
        // An unplugged pad sends no releases, so its buttons and axes would stay stuck without
        // this.
        S().padHeld.fill(false);
        S().axes.fill(0);
    }
}

void Input::SetTouch(int pointerId, Vec2 position, bool isDown) {
    auto& t = S().touches;
    auto it = std::find_if(t.begin(), t.end(), [&](const Touch& x) { return x.pointerId == pointerId; });
    if (!isDown) {
        if (it != t.end()) t.erase(it);
    } else if (it != t.end()) {
        it->position = position;
    } else {
        t.push_back({pointerId, position});
        // Only a new press decides this; moves and lifts leave it alone.
        S().lastPressFinger = pointerId != PointerEvent::kMouse;
    }
}

bool Input::LastPressWasFinger() {
    return S().lastPressFinger;
}

void Input::Reset() {
    S() = State{};
}

}  // namespace rf
