#include "control/Controller.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterInformation.h"
#include "match/Game.h"

namespace rf {

void Controller::SetControl(CharacterInformation* target, Game* owner) {
    Unbind();
    game = owner;
    info = target;
    aimHelper.Reset(target ? target->GetComponentInChildren<AimHelper>(true) : nullptr);
    fighting.Reset(target ? target->GetComponent<CharacterFighting>() : nullptr);
    if (CharacterFighting* f = fighting.Get())
        f->OnWeaponChange.Add(this, [this](bool w) { ShowAttackIcon(w); });
}

void Controller::ShowController() {
    canControl = true;
    gameObject().SetActive(true);
}

void Controller::HideController(bool selfHide) {
    if (selfHide) gameObject().SetActive(false);
    holdAttack = false;
    canControl = false;
}

void Controller::ShowAttackIcon(bool) {}

void Controller::OnDestroy() {
    Unbind();
}

void Controller::Unbind() {
    if (CharacterFighting* f = fighting.Get()) f->OnWeaponChange.Remove(this);
}

}  // namespace rf
