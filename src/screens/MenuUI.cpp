/*
 * Connects the main menu's buttons to the match controller and to the sub-screens. Shop, options
 * and missions first switch off the button group and then open their panel; Show switches the
 * group on again and has the daily reward checked. References that are not set are skipped, so a
 * menu without some of its screens still works.
 */
#include "screens/MenuUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/ui/Button.h"
#include "screens/DailyMissionUI.h"
#include "screens/DailyRewardUI.h"
#include "match/MatchControl.h"
#include "screens/OptionsUI.h"
#include "screens/ShopItemUI.h"
#include "screens/VersusUI.h"

namespace rf {

void MenuUI::Awake() {
    // Listeners are registered with this object as their owner, which is the key OnDestroy removes
    // them by.
    if (Button* b = playButton.Get()) b->onClick.Add(this, [this] { PlayGame(); });
    if (Button* b = shopButton.Get()) b->onClick.Add(this, [this] { OpenShop(); });
    if (Button* b = optionsButton.Get()) b->onClick.Add(this, [this] { ShowOptions(); });
    if (Button* b = missionsButton.Get()) b->onClick.Add(this, [this] { ShowDailyMission(); });
    if (Button* b = versusButton.Get()) b->onClick.Add(this, [this] { ShowVersus(); });
}

void MenuUI::OnDestroy() {
    for (const Ref<Button>& r : {playButton, shopButton, optionsButton, missionsButton, versusButton})
        if (Button* b = r.Get()) b->onClick.Remove(this);
}

void MenuUI::Show() {
    GameUI::Show();
    if (GameObject* o = outmenu.Get()) o->SetActive(true);
    if (DailyRewardUI* d = dailyReward.Get()) d->CheckToShowDailyReward();
}

void MenuUI::Hide() {
    GameUI::Hide();
    // The button group keeps its state here; Show activates it in any case.
    if (DailyRewardUI* d = dailyReward.Get()) d->Hide();
}

void MenuUI::PlayGame() {
    MatchControl* g = game.Get();
    // Without a controller the tap is logged as an error and the menu stays up.
    if (!g) {
        log::Error("menu: no match controller to start a game with");
        return;
    }
    g->PlayQuickMatch();
}

void MenuUI::OpenShop() {
    if (GameObject* o = outmenu.Get()) o->SetActive(false);
    if (ShopItemUI* s = shopItem.Get()) s->ShowShop();
}

void MenuUI::ShowOptions() {
    if (GameObject* o = outmenu.Get()) o->SetActive(false);
    if (OptionsUI* o = options.Get()) o->ClickShow();
}

void MenuUI::ShowDailyMission() {
    if (GameObject* o = outmenu.Get()) o->SetActive(false);
    if (DailyMissionUI* d = achievements.Get()) d->ShowPanel();
}

void MenuUI::ShowVersus() {
    // Leaves the button group active, unlike the other sub-screens.
    if (VersusUI* v = versus.Get()) v->Open();
}

}  // namespace rf
