#pragma once
// Raises onLongPress once when the button on the same object is held for holdDuration. The hold is timed
// on the real-time clock and checked every 0.1 s of game time, so a paused game never fires it.
// It takes the button's pointer events and hands them on, so the button keeps its pressed look and its
// click. Only the first pointer handler on an object hears the pointer, so it goes before the Button.
#include "control/ControlTuning.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

class Button;

class ButtonLongPressListener : public Component, public IPointerHandler {
  public:
    /// Seconds of holding that count as a long press.
    float holdDuration = 0.5f;
    Event<> onLongPress;
    bool isPointerDown = false;
    /// The current press has already fired.
    bool isLongPressed = false;
    /// Real time of the last press, seconds.
    double pressTime = 0;
    /// The Button on the same object, found when created.
    Ref<Button> button;

    void Awake() override;
    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    Routine TimePress();
    WaitSeconds delay{tune::control::kLongPressPoll};
};

}  // namespace rf
