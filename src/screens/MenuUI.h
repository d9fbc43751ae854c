#pragma once
// The main menu: play, versus, shop, options and the daily missions (with a badge while one waits to be
// collected). A sub-screen hides the menu's buttons while it is open; showing the menu brings them back.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Button;
class DailyMissionUI;
class DailyRewardUI;
class MatchControl;
class OptionsUI;
class ShopItemUI;
class VersusUI;

class MenuUI : public GameUI {
  public:
    /// The match controller: scene data, else the controller of the scene hands itself over when it wakes.
    Ref<MatchControl> game;
    Ref<ShopItemUI> shopItem;
    Ref<OptionsUI> options;
    Ref<DailyMissionUI> achievements;
    /// Offered whenever the menu shows until today's gift is taken; it goes with the menu.
    Ref<DailyRewardUI> dailyReward;
    /// The group of main-menu buttons.
    Ref<GameObject> outmenu;
    /// The versus seat screen.
    Ref<VersusUI> versus;
    Ref<Button> playButton, shopButton, optionsButton, missionsButton, versusButton;

    /// Starts a quick-play match.
    void PlayGame();
    void OpenShop();
    void ShowOptions();
    void ShowDailyMission();
    void ShowVersus();
    /// The menu with its buttons (and the daily gift when it is due).
    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
