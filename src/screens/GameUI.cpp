/*
 * Switches a screen's panel on and off and turns the back key into a click, but only while panel
 * and button are both active in the hierarchy. A missing panel is logged and otherwise ignored.
 */
#include "screens/GameUI.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/ui/Button.h"

namespace rf {

void GameUI::Show() {
    if (GameObject* p = Panel.Get())
        p->SetActive(true);
    else
        log::Warning("screen '{}' has no panel to show", name());
}

void GameUI::Hide() {
    if (GameObject* p = Panel.Get())
        p->SetActive(false);
    else
        log::Warning("screen '{}' has no panel to hide", name());
}

bool GameUI::Back() {
    GameObject* p = Panel.Get();
    Button* b = backButton.Get();
    if (!p || !p->activeInHierarchy() || !b || !b->gameObject().activeInHierarchy()) return false;
    return b->Click();
}

}  // namespace rf
