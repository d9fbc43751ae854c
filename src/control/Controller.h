#pragma once
// The player's controls, bound to the player's stickman whenever the match spawns one. For now it holds
// the binding and the switches the match flips; reading the stick and the buttons comes later.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class AimHelper;
class CharacterFighting;
class CharacterInformation;
class Game;

class Controller : public Component {
  public:
    /// The controlled stickman's hub. Other code recognises the player's stickman by comparing with it.
    Ref<CharacterInformation> info;
    Ref<AimHelper> aimHelper;
    Ref<CharacterFighting> fighting;
    Ref<Game> game;
    /// The attack control is held down.
    bool holdAttack = false;
    /// Input is accepted.
    bool canControl = false;

    /// Binds the controls to a (new) stickman of `game`.
    void SetControl(CharacterInformation* info, Game* game);
    /// Controls on; the controller's object is shown.
    void ShowController();
    /// Controls off; the controller's object is hidden too when selfHide.
    void HideController(bool selfHide);
    /// Listener of the stickman's weapon changes; the icon does not change.
    void ShowAttackIcon(bool hasWeapon);

    void OnDestroy() override;

  private:
    void Unbind();
};

}  // namespace rf
