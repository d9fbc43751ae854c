#include "screens/MenuVisualEffectController.h"

#include "character/CharacterInformation.h"
#include "weapons/CameraShakeController.h"

namespace rf {

void MenuVisualEffectController::Show(bool) {
    if (visualObject) visualObject->SetActive(true);
    HoldCamera();
}

void MenuVisualEffectController::Hide() {
    for (const Ref<CharacterInformation>& p : demoPlayers)
        if (p) p->Freeze(false);
    if (visualObject) visualObject->SetActive(false);
    HoldCamera();
}

bool MenuVisualEffectController::CanPlaySound() const {
    for (const Ref<GameObject>& p : topPanel)
        if (p && p->activeInHierarchy()) return false;
    return true;
}

bool MenuVisualEffectController::IsDemoShowing() const {
    return visualObject && visualObject->activeInHierarchy();
}

void MenuVisualEffectController::Start() {
    HoldCamera();
}

void MenuVisualEffectController::Update() {
    const bool muted = !CanPlaySound();
    for (const Ref<CharacterInformation>& p : demoPlayers)
        if (CharacterInformation* c = p.Get()) c->muted = muted;
}

void MenuVisualEffectController::HoldCamera() {
    if (CameraShakeController* s = cameraShake.Get()) s->shakeSuppressed = IsDemoShowing();
}

}  // namespace rf
