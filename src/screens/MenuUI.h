#pragma once
// The main menu: play, shop, options and the daily missions (with a badge while one waits to be
// collected). A sub-screen hides the menu's buttons while it is open; showing the menu brings them back.
#include "engine/Object.h"
#include "screens/GameUI.h"

namespace rf {

class Button;
class DailyMissionUI;
class OptionsUI;
class ShopItemUI;

class MenuUI : public GameUI {
  public:
    Ref<ShopItemUI> shopItem;
    Ref<OptionsUI> options;
    Ref<DailyMissionUI> achievements;
    /// The group of main-menu buttons.
    Ref<GameObject> outmenu;
    Ref<Button> playButton, shopButton, optionsButton, missionsButton;

    /// Starts a quick-play match.
    void PlayGame();
    void OpenShop();
    void ShowOptions();
    void ShowDailyMission();
    /// The menu with its buttons.
    void Show() override;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace rf
