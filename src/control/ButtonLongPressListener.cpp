/*
 * Pointer down stamps the clock and starts a polling routine; the routine and pointer up share two
 * flags, so a release ends the polling at its next check and readies the listener for another
 * press.
 */
#include "control/ButtonLongPressListener.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/ui/Button.h"

namespace rf {

namespace {
double Now() {
    return Time::Get().realtimeSinceStartup;
}
}  // namespace

void ButtonLongPressListener::Awake() {
    button = GetComponent<Button>();
    delay = WaitSeconds{tune::control::kLongPressPoll};
}

void ButtonLongPressListener::Start() {
    // Added in code before its button, the lookup at creation found nothing yet.
    if (!button) button = GetComponent<Button>();
    if (!button) log::Warning("long-press listener '{}' has no button beside it; it never fires", name());
}

void ButtonLongPressListener::OnPointerDown(const PointerEvent& e) {
    isPointerDown = true;
    pressTime = Now();
    StartRoutine(TimePress());
    if (Button* b = button.Get()) b->OnPointerDown(e);
}

void ButtonLongPressListener::OnPointerUp(const PointerEvent& e) {
    isPointerDown = false;
    isLongPressed = false;
    if (Button* b = button.Get()) b->OnPointerUp(e);
}

Routine ButtonLongPressListener::TimePress() {
    while (isPointerDown && !isLongPressed) {
        if (Now() - pressTime >= holdDuration) {
            // Set before the button is asked, so a hold that matures while the button is not
            // interactable is spent: enabling the button later in the same hold raises nothing.
            isLongPressed = true;
            if (Button* b = button.Get(); b && b->interactable) onLongPress.Raise();
            co_return;
        }
        co_await delay;
    }
}

}  // namespace rf
