#include "screens/IngameUI.h"

#include <string>

#include "match/Game.h"
#include "platform/ui/Text.h"
#include "progress/PersistenData.h"

namespace rf {

void IngameUI::ShowPanels(bool pregame, bool inplay, bool postgame) {
    if (GameObject* p = panelPregame.Get()) p->SetActive(pregame);
    if (GameObject* p = panelInplay.Get()) p->SetActive(inplay);
    if (GameObject* p = panelPostGame.Get()) p->SetActive(postgame);
}

void IngameUI::ShowPreGame() {
    ShowPanels(true, false, false);
    Game* g = game ? game.Get() : Game::instance.Get();
    bool ownsWeapon = g && !g->OwnedWeaponIds().empty();
    if (GameObject* p = panelSelectWeapon.Get()) p->SetActive(ownsWeapon);
}

void IngameUI::ShowInplay() {
    ShowPanels(false, true, false);
}

void IngameUI::ShowPowerUpCount() {
    PersistenData::MoveBoughtPowerUpsToStock();
    const int counts[3] = {PersistenData::HealPowerUps(), PersistenData::ImmoPowerUps(),
                           PersistenData::FreezePowerUps()};
    for (size_t i = 0; i < lbPowerUpCount.size() && i < 3; ++i) {
        Text* label = lbPowerUpCount[i].Get();
        if (!label) continue;
        if (counts[i] == 0) {
            if (Transform* button = label->transform().parent()) button->gameObject().SetActive(false);
        } else {
            label->text = "x" + std::to_string(counts[i]);
        }
    }
}

}  // namespace rf
