#pragma once
// The main menu screen. Its play control starts a quick-play match.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Game;

class MenuUI : public GameUI {
  public:
    Ref<Game> game;
    /// The group of main-menu buttons.
    Ref<GameObject> outmenu;

    /// Bound to the play control.
    void PlayGame();
};

}  // namespace rf
