#pragma once
// Colours every limb line and the head sprite with the stickman's colour, and flashes them on a hit. The
// flash goes only part of the way to the hit colour, so a hit stickman still shows whose it is.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class LineRenderer;
class SpriteRenderer;

class CharacterRenderer : public Component {
  public:
    /// The stickman's own colour; set by SetColor with init true.
    Color baseColor{1, 1, 1, 1};
    std::vector<Ref<LineRenderer>> lines;
    Ref<SpriteRenderer> headRend;
    /// Seconds left in the current hit flash.
    float lerping = 0;
    Color hitColor{1, 1, 1, 1};
    /// Share of the way from the stickman's colour to hitColor at the flash's peak (1: pure hitColor).
    float hitStrength = 1;
    /// Length of the flash fade in seconds.
    float hitTime = 0.5f;
    float hitColorReduce = 0.5f;

    /// Colours lines and head (sorting layer "Default", order 1); init makes c the base colour.
    void SetColor(Color c, bool init);
    /// Starts the flash from its peak colour.
    void FlashColorOnHit();
    /// The flash's peak: the base colour taken hitStrength of the way to hitColor.
    Color FlashColor() const;

    void Update() override;
};

}  // namespace rf
