#pragma once
// The player's controls, bound to the player's stickman whenever the match spawns one. Every physics step
// it aims at the nearest living stickman, walks with the stick's horizontal value past a 0.1 dead zone and
// attacks while the attack control is held; the jump control gives a ground or wall jump and one air jump
// after each; three power-ups (heal, five seconds of immortality, a three-second freeze of every other
// stickman) are spent from the saved stocks. Touch controls and, on desktops, the keyboard and a game pad
// both reach it; the controls panel shows only while the player can act. Given a seat, it reads that
// seat's device instead, and nothing else.
#include "control/ControlTuning.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace rf {

class AimHelper;
class Button;
class CharacterFighting;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class GameJoystick;
class HoldButton;
class MatchView;
class SeatInput;
class Text;

class Controller : public Component {
  public:
    // Set by SetControl.
    Ref<CharacterMovement> movement;
    /// The controlled stickman's hub; its isPlayer is set while it is bound here.
    Ref<CharacterInformation> info;
    /// Run animation.
    Ref<CharacterStep> step;
    /// Facing.
    Ref<CharacterRotation> rotation;
    /// The first AimHelper in the stickman's hierarchy.
    Ref<AimHelper> aimHelper;
    Ref<CharacterFighting> fighting;
    /// The attack control is held down.
    bool holdAttack = false;
    /// The on-screen stick (scene data).
    Ref<GameJoystick> joystick;
    /// The running world-freeze routine, if any.
    RoutineId worldFreezeCoro;
    /// The match the stickman plays in.
    Ref<MatchView> game;
    /// Input is accepted.
    bool canControl = false;
    /// The ammunition counter (scene data).
    Ref<Text> lbAmountAmmo;

    // Scene data: the on-screen controls this controller binds itself to.
    Ref<HoldButton> jumpButton, attackButton;
    Ref<Button> healButton, immoButton, freezeButton;
    /// Shown while the player can act (bound, alive, controls on), hidden otherwise.
    Ref<GameObject> controlsPanel;
    /// Reads the keyboard and the game pad as well.
    bool useKeys = true;
    /// When set, the only input: that seat's pad, keyboard half or touch half (the shared stick, keys and
    /// pad are left to the others).
    Ref<SeatInput> seat;

    /// After a power-up is spent, so the counters can be redrawn.
    Event<> OnPowerUpUsed;
    /// The seat's power-up control was pressed while the stickman can act; what it grants is the mode's
    /// choice, since a seat has no saved stocks of its own.
    Event<> OnSeatPowerUp;

    /// Binds the controls to a (new) stickman of `game`; that stickman becomes the player's, unless a seat plays it.
    void SetControl(CharacterInformation* info, MatchView* game);
    /// Controls on; the controller's object is shown.
    void ShowController();
    /// Controls off; the controller's object is hidden too when selfHide.
    void HideController(bool selfHide);
    /// After a continue: alive with full health, five seconds of immortality, controls on.
    void Revive();
    /// The held weapon's ammunition, or "∞" for fists.
    void ShowAmmo();
    /// Aims at the nearest living other stickman, or ahead on the facing side when there is none.
    void AimAtNearestTarget();
    /// One attack request (shoot or punch).
    void Attack();
    /// Spends power-up `id` (0 heal, 1 immortal, 2 freeze) when its stock allows.
    void UsePowerUp(int id);
    /// Listener of the stickman's weapon changes; the icon does not change.
    void ShowAttackIcon(bool hasWeapon);

    // Bound to the on-screen controls and the keys.
    void Jump();
    void SimpleCallAttack() { Attack(); }
    void OnHoldButtonAttack() {
        holdAttack = true;
        attackPressed = true;
    }
    void OnReleaseButtonAttack() { holdAttack = false; }
    void UseHealthPowerUp();
    void UseImmoPowerUp();
    void UseFreezePowerUp();

    /// The stick's direction this step: the on-screen stick while touched, else the keys and pad.
    Vec2 StickDirection() const;
    /// Bound to a stickman that is alive, and input is on.
    bool CanAct() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Unbind();
    void BindControls();
    void UnbindControls();
    void ReadKeys();
    void ReadSeat(const SeatInput& s);
    /// Turns a held attack control into the hold and release calls.
    void FollowAttack(bool held);
    Routine WorldFreeze(float duration, Ref<CharacterInformation> caster);

    bool keyAttackHeld = false;
    /// A press since the last physics step: a tap let go before any step still attacks once.
    bool attackPressed = false;
};

}  // namespace rf
