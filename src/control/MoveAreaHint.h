#pragma once
// Shows a touch player, once, where the moving area is: the first time the fight is on with touch
// controls, the stick's area lights up with a line of text until the stick is used or a few seconds have
// passed. That it was shown is saved, so it never comes again.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Controller;
class ControlsFade;
class GameJoystick;

class MoveAreaHint : public Component {
  public:
    /// The lit area with its text; lets touches through to the stick under it.
    Ref<GameObject> hint;
    Ref<GameJoystick> joystick;
    /// The controller whose fight turns the hint on; the one on this object when empty.
    Ref<Controller> controller;
    /// Touch play or keys; the one on this object when empty. Without one, play counts as touch.
    Ref<ControlsFade> fade;
    /// Seconds (real time) the hint stays when the stick is not touched.
    float seconds = 6;

    /// Saved flag: 1 once the hint has been shown.
    static constexpr const char* kShownKey = "MoveHintShown";
    static bool Shown();

    /// The hint is up now.
    bool Showing() const;

    void Start() override;
    void Update() override;

  private:
    void Finish();
    bool done = false;
    float shownFor = 0;
};

}  // namespace rf
