/*
 * Builds a dark cover with a countdown over a control and shows it while rewarded adverts cool
 * down. Awake creates the cover and its text as children, and Refresh, run there and on each
 * Update, switches the cover and rewrites the seconds. Until Awake has stored the cover, Refresh
 * does nothing.
 */
#include "screens/RewardCoolDown.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rf {

namespace {
constexpr Color kShade{0.05f, 0.05f, 0.08f, 0.86f};
constexpr const char* kShape = "ui/button.png";  // the buttons' own rounded shape
constexpr Color kInk{1, 1, 1, 1};

RectTransform* Stretch(GameObject& o) {
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {0, 0};
    return rt;
}
}  // namespace

void RewardCoolDown::Awake() {
    Scene* scene = gameObject().scene();
    if (!scene) return;
    // Last child, so it draws over the control's own look.
    GameObject* s = scene->CreateObject("CoolDown", &transform());
    Stretch(*s);
    Image* back = s->AddComponent<Image>();
    back->color = kShade;
    // Without a current runtime or the picture, the cover stays a plain shaded image.
    if (Runtime::HasCurrent() && Runtime::Current().assets().Exists(kShape) &&
        back->SetSpriteByName(kShape)) {
        back->type = ImageType::Sliced;
        back->border = 24;
    }
    back->raycastTarget = false;  // taps reach the control, which says why it cannot play
    GameObject* t = scene->CreateObject("Seconds", &s->transform);
    Stretch(*t);
    Text* text = t->AddComponent<Text>();
    text->fontSize = fontSize;
    text->color = kInk;
    text->raycastTarget = false;
    shade = s;
    label = text;
    Refresh();
}

void RewardCoolDown::Update() {
    Refresh();
}

bool RewardCoolDown::Cooling() const {
    const AdsManager* a = ads ? ads.Get() : AdsManager::Instance.Get();
    // A positive time left is not enough: once canShowReward is set, the cover goes.
    return a && !a->canShowReward && a->CoolDownLeft() > 0;
}

void RewardCoolDown::Refresh() {
    GameObject* s = shade.Get();
    if (!s) return;
    const bool cooling = Cooling();
    // Calls SetActive only on a change, not on every frame.
    if (s->activeSelf() != cooling) s->SetActive(cooling);
    if (!cooling) return;
    // Not null here: Cooling made the same choice and returned true. 23 seconds read "23 s".
    const AdsManager* a = ads ? ads.Get() : AdsManager::Instance.Get();
    if (Text* t = label.Get()) t->text = Label(a->CoolDownLeft());
}

}  // namespace rf
