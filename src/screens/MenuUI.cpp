#include "screens/MenuUI.h"

#include "engine/Log.h"
#include "match/Game.h"
#include "platform/ui/Button.h"

namespace rf {

void MenuUI::Awake() {
    if (Button* b = playButton.Get()) b->onClick.Add(this, [this] { PlayGame(); });
}

void MenuUI::OnDestroy() {
    if (Button* b = playButton.Get()) b->onClick.Remove(this);
}

void MenuUI::PlayGame() {
    Game* g = game ? game.Get() : Game::instance.Get();
    if (!g) {
        log::Error("menu: no match controller to start a game with");
        return;
    }
    g->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
}

}  // namespace rf
