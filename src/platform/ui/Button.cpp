/*
 * Turns pointer events into clicks and shows the button's state. `pressedBy` holds the id of the
 * finger that owns the press; down sets it and shrinks the control, and that finger's up, or
 * disabling, clears it and restores the scale. Click is the shared end of both the pointer path
 * and direct calls: sound first, then onClick.
 */
#include "platform/ui/Button.h"

#include "engine/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/RectTransform.h"

namespace rf {

std::function<bool()> Button::soundGate;

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

// Drops the press as well, so a button disabled under a finger does not come back pressed or
// shrunken.
void Button::OnDisable() {
    pressedBy = kNone;
    Rise();
    ApplyTint();
}

// `interactable` and the colours are public fields that change without a call, so the tint is
// worked out again every frame.
void Button::LateUpdate() {
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = targetGraphic.Get())
        g->tint = !interactable ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Button::Sink() {
    // Without the `sunk` test a second call would take the shrunken scale as the rest scale: 0.94
    // would become 0.8836, and Rise would restore 0.94 instead of 1.
    if (sunk || pressedScale == 1) return;
    restScale = transform().localScale();
    sunkScale = restScale * pressedScale;
    transform().SetLocalScale(sunkScale);
    sunk = true;
}

void Button::Rise() {
    if (!sunk) return;
    sunk = false;
    // A tween that took the scale over while the finger was down keeps it.
    if (transform().localScale() == sunkScale) transform().SetLocalScale(restScale);
}

void Button::PlayClick() {
    if (!playClickSound) return;
    if (soundGate && !soundGate()) return;
    // The default clip is stored in `clickSound`, so once loaded it is reused by later clicks.
    if (!clickSound && Runtime::HasCurrent() && Runtime::Current().assets().Exists("sounds/click.wav"))
        clickSound = Runtime::Current().assets().Load<AudioClip>("sounds/click.wav");
    if (clickSound) clickVoice = AudioSystem::Get().Play(clickSound, clickVolume).id;
}

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    PlayClick();
    onClick.Raise();
    return true;
}

bool Button::ClickSounding() const {
    return clickVoice != 0 && AudioSystem::Get().IsPlaying(Voice{clickVoice});
}

void Button::OnPointerDown(const PointerEvent& e) {
    // While one finger holds the button, others are ignored and cannot take the press over.
    if (!interactable || IsPressed()) return;
    pressedBy = e.pointerId;
    Sink();
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent& e) {
    // Only the finger that started the press can end it.
    if (e.pointerId != pressedBy) return;
    pressedBy = kNone;
    Rise();  // before the hit test, so the release is judged against the full-size control
    ApplyTint();
    // Checked after the look is restored, so a button switched off during the press still rises
    // but does not click.
    if (!interactable || !isActiveAndEnabled()) return;
    if (!RectTransform::Of(gameObject()).Contains(e.position)) return;  // slid off: no click
    Click();
}

}  // namespace rf
