#pragma once
// A tappable control: a finger that goes down on it and lifts over it clicks it. While pressed its
// target graphic takes the pressed tint; while not interactable the disabled tint, and taps do nothing.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

class Button : public Component, public IPointerHandler {
  public:
    bool interactable = true;
    /// The graphic that shows the pressed look; the Graphic on this object when empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    Event<> onClick;

    bool IsPressed() const { return pressedBy != kNone; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    static constexpr int kNone = -1000;
    void ApplyTint();
    int pressedBy = kNone;
};

}  // namespace rf
