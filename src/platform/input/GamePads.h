#pragma once
// Every game pad plugged in, each with its own state, for modes where each pad plays for its own person.
// A pad's id is the input library's instance id: it stays the same while the pad is plugged in and is
// never handed out again, so a pad plugged back in comes back under a new id. The input system fills
// this once per frame before the updates and raises the events as it goes; headless runs have no pads.
#include <array>
#include <vector>

#include "engine/Event.h"
#include "platform/input/KeyCode.h"

namespace rf {

struct PadState {
    int id = -1;
    std::array<bool, static_cast<size_t>(PadButton::Count)> held{}, down{};
    /// Sticks -1..1 with y up; triggers 0..1.
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};

    bool Button(PadButton b) const { return b < PadButton::Count && held[static_cast<size_t>(b)]; }
    /// True only in the frame the button went down.
    bool ButtonDown(PadButton b) const { return b < PadButton::Count && down[static_cast<size_t>(b)]; }
    float Axis(PadAxis a) const { return a < PadAxis::Count ? axes[static_cast<size_t>(a)] : 0; }
};

class GamePads {
  public:
    /// The pads plugged in, in the order they came.
    static const std::vector<PadState>& All();
    /// The pad with this id, or null once it is unplugged.
    static const PadState* Find(int id);

    /// A pad was plugged in (or was there at start-up); its state is already listed.
    static inline Event<int> OnPadAttached;
    /// A pad was unplugged; it is no longer listed.
    static inline Event<int> OnPadDetached;
    /// A pad's A or Start went down: its owner asks for a seat.
    static inline Event<int> OnPadJoin;

    // Written by the input system.
    static void BeginFrame();
    static void Attach(int id);
    static void Detach(int id);
    static void SetButton(int id, PadButton b, bool down);
    static void SetAxis(int id, PadAxis a, float value);
    /// Forgets every pad without raising anything (tests, the input system going away).
    static void Reset();

  private:
    static std::vector<PadState>& Pads();
    static PadState* Mutable(int id);
};

}  // namespace rf
