#pragma once
// Keeps the stickmen's colour legend from hiding a fighter: while any part of a living stickman is behind
// the legend on screen, the legend fades down to a ghost of itself, and it comes back once the spot is
// clear. The legend's rows (the children of this object) are what counts as the legend.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class AlphaGroup;
class Camera;

class LegendFade : public Component {
  public:
    /// Opacity while a stickman is behind the legend.
    float hiddenAlpha = 0.15f;
    /// Seconds (real time) of a full fade either way.
    float fadeSeconds = 0.2f;
    /// World units around each body part that must not be covered (a limb's thickness, a head's size).
    float bodyMargin = 0.45f;

    /// Some part of a living stickman is behind the legend on this screen, seen through `camera`.
    bool Covering(const Camera& camera) const;
    /// The opacity the legend is drawn at now.
    float Alpha() const { return alpha; }

    void Start() override;
    void LateUpdate() override;

  private:
    Ref<AlphaGroup> group;
    float alpha = 1;
};

}  // namespace rf
