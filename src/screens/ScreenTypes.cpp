#include "screens/ScreenTypes.h"

#include "character/CharacterInformation.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"
#include "screens/BackpackUI.h"
#include "screens/GameUI.h"
#include "screens/IngameUI.h"
#include "screens/MatchControl.h"
#include "screens/MenuUI.h"
#include "screens/MenuVisualEffectController.h"
#include "weapons/CameraShakeController.h"
#include "screens/SelectWeaponPrefab.h"
#include "screens/ShopCoinUI.h"
#include "screens/WatchVideoContinue.h"

namespace rf {

void RegisterScreenTypes() {
    // Every button's click follows the player's sound switch.
    Button::soundGate = [] { return PersistenData::Sound(); };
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
        .Field("lbPowerUpCount", &IngameUI::lbPowerUpCount)
        .Field("x2CoinButton", &IngameUI::x2CoinButton)
        .Field("lbTime", &IngameUI::lbTime)
        .Field("grid", &IngameUI::grid)
        .Field("selectWeaponPrefab", &IngameUI::selectWeaponPrefab)
        .Field("lbMissionLevel", &IngameUI::lbMissionLevel)
        .Field("lbMissionKill", &IngameUI::lbMissionKill)
        .Field("lbMissionDamage", &IngameUI::lbMissionDamage)
        .Field("lbMissionHeadshot", &IngameUI::lbMissionHeadshot)
        .Field("lbLevelCoin", &IngameUI::lbLevelCoin)
        .Field("lbKillCoin", &IngameUI::lbKillCoin)
        .Field("lbDamageCoin", &IngameUI::lbDamageCoin)
        .Field("lbHeadShotCoin", &IngameUI::lbHeadShotCoin)
        .Field("lbWinOrLose", &IngameUI::lbWinOrLose)
        .Field("lbTotalCoin", &IngameUI::lbTotalCoin)
        .Field("lbCoinVideo", &IngameUI::lbCoinVideo)
        .Field("lbGetMulti", &IngameUI::lbGetMulti)
        .Field("RateDialog", &IngameUI::RateDialog)
        .Field("sprWeapon", &IngameUI::sprWeapon)
        .Field("panelFreeWeapon", &IngameUI::panelFreeWeapon)
        .Field("panelPause", &IngameUI::panelPause)
        .Field("startButton", &IngameUI::startButton)
        .Field("freeWeaponButton", &IngameUI::freeWeaponButton)
        .Field("x2Button", &IngameUI::x2Button)
        .Field("replayButton", &IngameUI::replayButton)
        .Field("menuButton", &IngameUI::menuButton)
        .Field("rateNowButton", &IngameUI::rateNowButton)
        .Field("noRateButton", &IngameUI::noRateButton)
        .Field("shareButton", &IngameUI::shareButton)
        .Field("pauseButton", &IngameUI::pauseButton)
        .Field("resumeButton", &IngameUI::resumeButton)
        .Field("pauseMenuButton", &IngameUI::pauseMenuButton);
    r.Register<SelectWeaponPrefab>("SelectWeaponPrefab")
        .Field("sprIcon", &SelectWeaponPrefab::sprIcon)
        .Field("sprHighlight", &SelectWeaponPrefab::sprHighlight)
        .Field("lbName", &SelectWeaponPrefab::lbName)
        .Field("lbLevel", &SelectWeaponPrefab::lbLevel)
        .Field("button", &SelectWeaponPrefab::button);
    r.Register<ShopCoinUI>("ShopCoinUI").Base<GameUI>().Field("coinTopRight", &ShopCoinUI::coinTopRight);
    r.Register<BackpackUI>("BackpackUI")
        .Field("backPackGroup", &BackpackUI::backPackGroup)
        .Field("show", &BackpackUI::show);
    r.Register<WatchVideoContinue>("WatchVideoContinue")
        .Field("ingame", &WatchVideoContinue::ingame)
        .Field("panel", &WatchVideoContinue::panel)
        .Field("nothanksbutton", &WatchVideoContinue::nothanksbutton)
        .Field("sprBar", &WatchVideoContinue::sprBar)
        .Field("lbTimeCount", &WatchVideoContinue::lbTimeCount)
        .Field("reviveButton", &WatchVideoContinue::reviveButton)
        .Field("declineButton", &WatchVideoContinue::declineButton);
    r.Register<MenuVisualEffectController>("MenuVisualEffectController")
        .Field("visualObject", &MenuVisualEffectController::visualObject)
        .Field("demoPlayers", &MenuVisualEffectController::demoPlayers)
        .Field("playerColors", &MenuVisualEffectController::playerColors)
        .Field("cameraShake", &MenuVisualEffectController::cameraShake)
        .Field("topPanel", &MenuVisualEffectController::topPanel);
}

}  // namespace rf
