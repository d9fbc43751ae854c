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
    /// One colour per demo stickman.
    std::vector<Color> playerColors;
    /// Held still while the demo shows.
    Ref<CameraShakeController> cameraShake;
    /// Panels that can cover the menu.
    std::vector<Ref<GameObject>> topPanel;

    /// Shows the demo scene; start is true for the first showing of a run. The demo fight comes later.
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
