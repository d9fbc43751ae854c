/*
 * Ties type and field names, given as strings, to the C++ classes and member pointers of the
 * controls, so that objects can be built and filled from data by name. One call fills the shared
 * Registry, and it has to run before anything looks these names up. A string does not follow a
 * renamed member: data written with the old name needs the string kept as it is. Members without
 * an entry here start from their C++ initialisers and are set by code.
 */
#include "control/ControlTypes.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStep.h"
#include "control/AIController.h"
#include "control/ButtonLongPressListener.h"
#include "control/ControlsFade.h"
#include "control/Controller.h"
#include "control/GameJoystick.h"
#include "control/HoldButton.h"
#include "control/MoveAreaHint.h"
#include "control/SeatInput.h"
#include "engine/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rf {

void RegisterControlTypes() {
    auto& r = Registry::Get();
    r.Register<MoveAreaHint>("MoveAreaHint")
        .Field("hint", &MoveAreaHint::hint)
        .Field("joystick", &MoveAreaHint::joystick)
        .Field("controller", &MoveAreaHint::controller)
        .Field("fade", &MoveAreaHint::fade)
        .Field("seconds", &MoveAreaHint::seconds);
    r.Register<ControlsFade>("ControlsFade")
        .Field("targets", &ControlsFade::targets)
        .Field("dimTargets", &ControlsFade::dimTargets)
        .Field("dimAlpha", &ControlsFade::dimAlpha)
        .Field("shownAlpha", &ControlsFade::shownAlpha)
        .Field("fadeSeconds", &ControlsFade::fadeSeconds);
    // The buttons listed here have to be filled in before Awake, which hooks the handlers to them
    // once; one assigned later gets no handler. The stickman and the match are absent because
    // SetControl supplies them.
    r.Register<Controller>("Controller")
        .Field("holdAttack", &Controller::holdAttack)
        .Field("joystick", &Controller::joystick)
        .Field("canControl", &Controller::canControl)
        .Field("lbAmountAmmo", &Controller::lbAmountAmmo)
        .Field("jumpButton", &Controller::jumpButton)
        .Field("attackButton", &Controller::attackButton)
        .Field("healButton", &Controller::healButton)
        .Field("immoButton", &Controller::immoButton)
        .Field("freezeButton", &Controller::freezeButton)
        .Field("controlsPanel", &Controller::controlsPanel)
        .Field("useKeys", &Controller::useKeys)
        .Field("seat", &Controller::seat);
    r.Register<SeatInput>("SeatInput")
        .Field("device", &SeatInput::device)
        .Field("padId", &SeatInput::padId)
        .Field("stick", &SeatInput::stick)
        .Field("jumpButton", &SeatInput::jumpButton)
        .Field("attackButton", &SeatInput::attackButton)
        .Field("powerUpButton", &SeatInput::powerUpButton)
        .Field("pauseButton", &SeatInput::pauseButton);
    r.Register<GameJoystick>("GameJoystick")
        .Field("joyBackground", &GameJoystick::joyBackground)
        .Field("joyButton", &GameJoystick::joyButton)
        .Field("joyBase", &GameJoystick::joyBase)
        .Field("radius", &GameJoystick::radius);
    // Just the threshold is data: the flags and press time belong to the press under way, and the
    // button is looked up on the same object.
    r.Register<ButtonLongPressListener>("ButtonLongPressListener")
        .Field("holdDuration", &ButtonLongPressListener::holdDuration);
    r.Register<HoldButton>("HoldButton");
    // rangeDelta has no entry since RegisterEnemies draws it afresh, and the enemy list, damage
    // records and targets are likewise filled during the match.
    r.Register<AIController>("AIController")
        .Field("info", &AIController::info)
        .Field("aimHelper", &AIController::aimHelper)
        .Field("fighting", &AIController::fighting)
        .Field("health", &AIController::health)
        .Field("movement", &AIController::movement)
        .Field("step", &AIController::step)
        .Field("rotation", &AIController::rotation)
        .Field("punchRange", &AIController::punchRange)
        .Field("gunRange", &AIController::gunRange)
        .Field("startDelay", &AIController::startDelay)
        .Field("delayCheck", &AIController::delayCheck)
        .Field("specialTarget", &AIController::specialTarget);
}

}  // namespace rf
