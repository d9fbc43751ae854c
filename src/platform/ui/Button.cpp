#include "platform/ui/Button.h"

#include "platform/ui/RectTransform.h"

namespace rf {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::OnDisable() {
    pressedBy = kNone;
    ApplyTint();
}

void Button::LateUpdate() {
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get())
        g->tint = !interactable ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!interactable || IsPressed()) return;
    pressedBy = e.pointerId;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != pressedBy) return;
    pressedBy = kNone;
    ApplyTint();
    if (!interactable || !isActiveAndEnabled()) return;
    if (!RectTransform::Of(gameObject()).Contains(e.position)) return;  // slid off: no click
    onClick.Raise();
}

}  // namespace rf
