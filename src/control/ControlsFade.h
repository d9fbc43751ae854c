#pragma once
// Fades the on-screen controls out while the player uses keys or a pad, and back in as soon as a finger
// (or the mouse) touches the screen. Faded controls still take touches, so the first tap works. What the
// player still needs to read on keys (the power-up counts, the backpack) only dims.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class AlphaGroup;

class ControlsFade : public Component {
  public:
    /// Roots of the controls; each gets an AlphaGroup of this fade's own.
    std::vector<Ref<GameObject>> targets;
    /// Roots that dim to `dimAlpha` instead of vanishing.
    std::vector<Ref<GameObject>> dimTargets;
    /// Opacity of `dimTargets` in key play.
    float dimAlpha = 0.6f;
    /// Opacity of the controls in touch play.
    float shownAlpha = 1;
    /// Seconds (real time) of a full fade either way.
    float fadeSeconds = 0.35f;

    /// True until keys or a pad are used, and again after every touch.
    bool TouchMode() const { return touchMode; }
    /// The opacity the controls are drawn at now.
    float Alpha() const { return alpha; }

    void Start() override;
    void Update() override;

  private:
    void Apply();
    std::vector<Ref<AlphaGroup>> groups, dimGroups;
    bool touchMode = true;
    float alpha = 1;
};

}  // namespace rf
