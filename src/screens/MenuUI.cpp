#include "screens/MenuUI.h"

#include "engine/Log.h"
#include "platform/ui/Button.h"
#include "screens/MatchControl.h"

namespace rf {

void MenuUI::Awake() {
    if (Button* b = playButton.Get()) b->onClick.Add(this, [this] { PlayGame(); });
}

void MenuUI::OnDestroy() {
    if (Button* b = playButton.Get()) b->onClick.Remove(this);
}

void MenuUI::PlayGame() {
    MatchControl* g = game ? game.Get() : MatchControl::Current();
    if (!g) {
        log::Error("menu: no match controller to start a game with");
        return;
    }
    g->PlayQuickMatch();
}

}  // namespace rf
