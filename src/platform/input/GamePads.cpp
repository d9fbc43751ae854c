/*
 * Holds the state of each connected pad in one process-wide list, searched by id. BeginFrame
 * clears the press edges, then the setters apply the frame's changes; events are raised once the
 * list is up to date.
 */
#include "platform/input/GamePads.h"

#include <algorithm>

namespace rf {

std::vector<PadState>& GamePads::Pads() {
    static std::vector<PadState> pads;
    return pads;
}

const std::vector<PadState>& GamePads::All() {
    return Pads();
}

// The pointer goes into the vector, so it must not be kept across Attach, Detach or Reset.
PadState* GamePads::Mutable(int id) {
    auto& pads = Pads();
    auto it = std::find_if(pads.begin(), pads.end(), [id](const PadState& p) { return p.id == id; });
    return it == pads.end() ? nullptr : &*it;
}

const PadState* GamePads::Find(int id) {
    return Mutable(id);
}

void GamePads::BeginFrame() {
    for (PadState& p : Pads()) p.down.fill(false);
}

void GamePads::Attach(int id) {
    if (Mutable(id)) return;
    PadState p;
    p.id = id;
    Pads().push_back(p);
    OnPadAttached.Raise(id);
}

void GamePads::Detach(int id) {
    auto& pads = Pads();
    auto it = std::find_if(pads.begin(), pads.end(), [id](const PadState& p) { return p.id == id; });
    if (it == pads.end()) return;
    pads.erase(it);
    OnPadDetached.Raise(id);
}

void GamePads::SetButton(int id, PadButton b, bool isDown) {
    PadState* p = Mutable(id);
    if (!p || b >= PadButton::Count) return;
    const size_t i = static_cast<size_t>(b);
    // Only a change from up to down counts, so a repeated down while held raises no second press
    // or join.
    const bool pressed = isDown && !p->held[i];
    if (pressed) p->down[i] = true;
    p->held[i] = isDown;
    // Raised last: a listener may unplug the pad, or read its state.
    if (pressed && (b == PadButton::A || b == PadButton::Start)) OnPadJoin.Raise(id);
}

void GamePads::SetAxis(int id, PadAxis a, float value) {
    // Unknown pads and unmapped axes are ignored.
    if (PadState* p = Mutable(id); p && a < PadAxis::Count) p->axes[static_cast<size_t>(a)] = value;
}

void GamePads::Reset() {
    Pads().clear();
}

}  // namespace rf
