#include "screens/MenuUI.h"

#include "engine/Log.h"
#include "match/Game.h"

namespace rf {

void MenuUI::PlayGame() {
    Game* g = game ? game.Get() : Game::instance.Get();
    if (!g) {
        log::Error("menu: no match controller to start a game with");
        return;
    }
    g->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
}

}  // namespace rf
