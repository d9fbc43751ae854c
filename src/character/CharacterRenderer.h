#pragma once
// Colours every limb line and the head sprite with the stickman's colour, and flashes them on a hit.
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
    /// Length of the flash fade in seconds.
    float hitTime = 0.5f;
    float hitColorReduce = 0.5f;

    /// Colours lines and head (sorting layer "Default", order 1); init makes c the base colour.
    void SetColor(Color c, bool init);
    /// Starts the flash from pure hit colour.
    void FlashColorOnHit();

    void Update() override;
};

}  // namespace rf
