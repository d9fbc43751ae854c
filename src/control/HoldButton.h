#pragma once
// An on-screen control that acts while it is held: onPress when a finger goes down on it, onRelease when
// that finger lifts (wherever it is then) or the control is hidden. Jump and attack use it, so they act on
// the touch rather than on the lift. Pointer events are handed on to the Button on the same object, which
// keeps its pressed look. Only the first pointer handler on an object hears the pointer, so it goes before
// the Button.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

class Button;

class HoldButton : public Component, public IPointerHandler {
  public:
    Event<> onPress;
    Event<> onRelease;
    /// The Button on the same object, found when created; a non-interactable one takes no press.
    Ref<Button> button;

    bool IsHeld() const { return finger != kNoFinger; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    Button* Target();
    static constexpr int kNoFinger = -1000;
    int finger = kNoFinger;
};

}  // namespace rf
