#include "control/HoldButton.h"

#include "platform/ui/Button.h"

namespace rf {

void HoldButton::Awake() {
    button = GetComponent<Button>();
}

Button* HoldButton::Target() {
    // Added in code before its button, the lookup at creation found nothing yet.
    if (!button) button = GetComponent<Button>();
    return button.Get();
}

void HoldButton::OnDisable() {
    // The lift of a finger on a hidden control is never reported.
    if (!IsHeld()) return;
    finger = kNoFinger;
    onRelease.Raise();
}

void HoldButton::OnPointerDown(const PointerEvent& e) {
    Button* b = Target();
    if (b) b->OnPointerDown(e);
    if (IsHeld() || (b && !b->interactable)) return;
    finger = e.pointerId;
    onPress.Raise();
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
    if (Button* b = Target()) b->OnPointerUp(e);
    if (e.pointerId != finger) return;
    finger = kNoFinger;
    onRelease.Raise();
}

}  // namespace rf
