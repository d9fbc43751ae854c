#include "screens/MenuVisualEffectController.h"

#include "character/CharacterInformation.h"

namespace rf {

void MenuVisualEffectController::Show(bool) {
    if (visualObject) visualObject->SetActive(true);
}

void MenuVisualEffectController::Hide() {
    for (const Ref<CharacterInformation>& p : demoPlayers)
        if (p) p->Freeze(false);
    if (visualObject) visualObject->SetActive(false);
}

bool MenuVisualEffectController::CanPlaySound() const {
    for (const Ref<GameObject>& p : topPanel)
        if (p && p->activeInHierarchy()) return false;
    return true;
}

bool MenuVisualEffectController::IsDemoShowing() const {
    return visualObject && visualObject->activeInHierarchy();
}

}  // namespace rf
