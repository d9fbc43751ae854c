#include "screens/GameUI.h"

#include "engine/Log.h"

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

}  // namespace rf
