/*
 * Runs a one-time hint: Start loads the saved flag and hides the hint, Update shows it while its
 * conditions hold, and Finish closes it and saves the flag.
 */
#include "control/MoveAreaHint.h"

#include "control/Controller.h"
#include "control/ControlsFade.h"
#include "control/GameJoystick.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/prefs/Prefs.h"

namespace rf {

bool MoveAreaHint::Shown() {
    return Prefs().GetInt(kShownKey, 0) == 1;
}

bool MoveAreaHint::Showing() const {
    return hint && hint->activeInHierarchy();
}

void MoveAreaHint::Start() {
    if (!controller) controller.Reset(GetComponent<Controller>());
    if (!fade) fade.Reset(GetComponent<ControlsFade>());
    done = Shown();
    if (GameObject* h = hint.Get()) h->SetActive(false);
}

void MoveAreaHint::Update() {
    GameObject* h = hint.Get();
    if (done || !h) return;
    const Controller* c = controller.Get();
    const ControlsFade* f = fade.Get();
    const bool show = c && c->canControl && (!f || f->TouchMode());
    if (h->activeSelf() != show) h->SetActive(show);
    if (!show) return;
    // Only time on display counts, and it adds up over breaks: with seconds at 6, 4 s before a
    // break leave 2 s after it.
    shownFor += Time::Get().unscaledDeltaTime;
    const GameJoystick* stick = joystick.Get();
    if ((stick && stick->isButtonDown) || shownFor >= seconds) Finish();
}

// The flag is saved here and not at the first showing, so a hint cut short before this comes up
// again after the next Start.
void MoveAreaHint::Finish() {
    done = true;
    if (GameObject* h = hint.Get()) h->SetActive(false);
    Prefs().SetInt(kShownKey, 1);
}

}  // namespace rf
