#pragma once
// Plays the game unattended (`--autoplay`, `--simulate`): the player's stickman is driven by its own
// AIController whenever the player's controls would be on, and the screens' controls are pressed for the
// player: start on the pre-game panel, revive on the continue panel when a rewarded advert is ready
// (decline otherwise, once the decline control shows), and replay on the post-game panel.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class Game;

class AutoPlayer : public Component {
  public:
    /// Seconds (unscaled) a panel is up before its control is pressed, as a player would take.
    float pressDelay = 0.5f;

    /// Adds an AutoPlayer to the match controller's object; null when there is no match controller.
    static AutoPlayer* AttachTo(Game* game);

    void Update() override;

  private:
    void Drive(Game& game);
    void PressControls(Game& game);

    Ref<CharacterInformation> registeredFor;
    bool driving = false;
    bool reviveAsked = false;
    float pregameShown = 0, postgameShown = 0;
};

}  // namespace rf
