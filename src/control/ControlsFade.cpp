/*
 * Start adds the opacity groups, then each Update picks touch or key mode from the latest input,
 * moves one shared alpha towards that mode's target and has Apply write it to both sets of groups.
 */
#include "control/ControlsFade.h"

#include <algorithm>

#include "control/KeyControls.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "platform/input/Input.h"

namespace rf {

void ControlsFade::Start() {
    // A group of our own on each root: fades of the screens' own tweens multiply with it.
    for (const Ref<GameObject>& t : targets)
        if (GameObject* o = t.Get()) groups.push_back(o->AddComponent<AlphaGroup>());
    for (const Ref<GameObject>& t : dimTargets)
        if (GameObject* o = t.Get()) dimGroups.push_back(o->AddComponent<AlphaGroup>());
    alpha = touchMode ? shownAlpha : 0;
    Apply();
}

void ControlsFade::Update() {
    // Touch wins when both arrive in one frame; with neither, the mode stays.
    if (!Input::touches().empty())
        touchMode = true;
    else if (KeyControls::AnyUsed())
        touchMode = false;
    const float target = touchMode ? shownAlpha : 0;
    // Unscaled time, so slowed game time does not slow the fade: a 0.07 s frame at 0.35 s moves
    // alpha by 0.2.
    const float step = fadeSeconds > 0 ? Time::Get().unscaledDeltaTime / fadeSeconds : 1;
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    Apply();
}

void ControlsFade::Apply() {
    for (const Ref<AlphaGroup>& g : groups)
        if (AlphaGroup* a = g.Get()) a->alpha = alpha;
    // The same fade, stopping at dimAlpha.
    const float share = shownAlpha > 0 ? std::clamp(alpha / shownAlpha, 0.0f, 1.0f) : 0;
    // With the defaults, alpha 0.5 gives 0.6 + 0.4 * 0.5 = 0.8.
    const float dim = dimAlpha + (shownAlpha - dimAlpha) * share;
    for (const Ref<AlphaGroup>& g : dimGroups)
        if (AlphaGroup* a = g.Get()) a->alpha = dim;
}

}  // namespace rf
