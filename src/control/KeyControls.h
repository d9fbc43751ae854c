#pragma once
// The desktop's controls, read from this frame's keyboard and game-pad state: arrows or A/D (or the pad's
// left stick and cross) move, W, up or space (pad A) jump, J or left ctrl (pad X or right trigger) attack
// while held, 1/2/3 (pad Y, left and right shoulder) spend the heal, immortality and freeze power-ups.
#include "control/ControlTuning.h"
#include "engine/Math.h"

namespace rf {

class KeyControls {
  public:
    /// Stick-like direction: x right positive, y up positive, each in [-1, 1].
    static Vec2 Stick();
    /// A jump key went down this frame.
    static bool JumpPressed();
    /// An attack key is held.
    static bool AttackHeld();
    /// The power-up whose key went down this frame: 0 heal, 1 immortal, 2 freeze; -1 for none.
    static int PowerUpPressed();
    /// Any of the above is in use this frame: the player is on keys or a pad, not the screen.
    static bool AnyUsed();
};

}  // namespace rf
