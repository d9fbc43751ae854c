#pragma once
// The main menu screen. Its play control starts a quick-play match.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Button;
class MatchControl;

class MenuUI : public GameUI {
  public:
    /// The match controller; the current one when left empty.
    Ref<MatchControl> game;
    /// The group of main-menu buttons.
    Ref<GameObject> outmenu;

    /// The play control; clicking it runs PlayGame.
    Ref<Button> playButton;

    /// Starts a quick-play match.
    void PlayGame();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
