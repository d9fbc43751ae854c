#pragma once
// The demo fight behind the main menu. Demo stickmen stay silent while a covering panel is open, and the
// camera does not shake while the demo is showing.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class CameraShakeController;
class CharacterInformation;

class MenuVisualEffectController : public Component {
  public:
    /// Root of the demo scene (map and stickmen).
    Ref<GameObject> visualObject;
    /// The demo stickmen, driven by computer opponents and marked isDemo in scene data.
    std::vector<Ref<CharacterInformation>> demoPlayers;
    /// Where the demo stickmen stand, one point each (the demo map's start points).
    std::vector<Ref<Transform>> demoSpawns;
    /// One colour per demo stickman.
    std::vector<Color> playerColors;
    /// Held still while the demo shows.
    Ref<CameraShakeController> cameraShake;
    /// Panels that can cover the menu.
    std::vector<Ref<GameObject>> topPanel;

    /// Shows the demo scene and starts the fight: every demo stickman on its spot, coloured, dressed at
    /// random, on its own layer, unhurtable and without a health bar, its computer opponent on; start is
    /// true for the first showing of a run.
    void Show(bool start);
    /// Freezes every demo stickman (colliders off) and hides the demo scene.
    void Hide();
    /// True while no covering panel is shown (true for none at all).
    bool CanPlaySound() const;
    /// True while the demo scene is shown.
    bool IsDemoShowing() const;

    void Start() override;
    /// Mutes the demo stickmen while a panel covers them.
    void Update() override;

  private:
    void HoldCamera();
};

}  // namespace rf
