#include "screens/ScreenTypes.h"

#include "character/CharacterInformation.h"
#include "engine/Registry.h"
#include "match/Game.h"
#include "match/Map.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/BackpackUI.h"
#include "screens/GameUI.h"
#include "screens/IngameUI.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "screens/ShopCoinUI.h"
#include "screens/WatchVideoContinue.h"

namespace rf {

void RegisterScreenTypes() {
    auto& r = Registry::Get();
    r.Register<GameUI>("GameUI").Field("Panel", &GameUI::Panel);
    r.Register<MenuUI>("MenuUI")
        .Base<GameUI>()
        .Field("game", &MenuUI::game)
        .Field("outmenu", &MenuUI::outmenu)
        .Field("playButton", &MenuUI::playButton);
    r.Register<IngameUI>("IngameUI")
        .Base<GameUI>()
        .Field("game", &IngameUI::game)
        .Field("panelPregame", &IngameUI::panelPregame)
        .Field("panelInplay", &IngameUI::panelInplay)
        .Field("panelPostGame", &IngameUI::panelPostGame)
        .Field("panelSelectWeapon", &IngameUI::panelSelectWeapon)
        .Field("sprHealthBar", &IngameUI::sprHealthBar)
        .Field("lbPowerUpCount", &IngameUI::lbPowerUpCount);
    r.Register<ShopCoinUI>("ShopCoinUI").Base<GameUI>().Field("coinTopRight", &ShopCoinUI::coinTopRight);
    r.Register<BackpackUI>("BackpackUI")
        .Field("backPackGroup", &BackpackUI::backPackGroup)
        .Field("show", &BackpackUI::show);
    r.Register<WatchVideoContinue>("WatchVideoContinue").Field("panel", &WatchVideoContinue::panel);
    r.Register<MenuVisualEffectController>("MenuVisualEffectController")
        .Field("visualObject", &MenuVisualEffectController::visualObject)
        .Field("demoPlayers", &MenuVisualEffectController::demoPlayers)
        .Field("demoMap", &MenuVisualEffectController::demoMap)
        .Field("playerColors", &MenuVisualEffectController::playerColors)
        .Field("game", &MenuVisualEffectController::game)
        .Field("topPanel", &MenuVisualEffectController::topPanel);
}

}  // namespace rf
