/*
 * Builds the advert panel and the banner strip once in Awake, then copies the service's overlay
 * state onto them in every LateUpdate. State flows from Overlay() through Refresh to the objects;
 * the one thing sent back is a press on the close button, which calls CloseOverlay. Nothing about
 * the advert is remembered here, so swapping the service takes effect at the next refresh.
 */
#include "platform/ads/AdvertOverlay.h"

#include "engine/Runtime.h"
#include "platform/ads/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rf {

namespace {

GameObject* Rect(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                 Vec2 position) {
    GameObject* o = parent.scene()->CreateObject(name, &parent.transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return o;
}

Text* Label(GameObject& parent, const char* name, const std::string& text, int fontSize, Color color) {
    // Stretched anchors with zero size make the label fill its parent, so the parent's box alone
    // decides where the text sits.
    GameObject* o = Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

constexpr Color kPanel{0.06f, 0.06f, 0.09f, 1};
constexpr Color kInk{0.95f, 0.95f, 0.95f, 1};
constexpr Color kDim{0.65f, 0.65f, 0.7f, 1};
constexpr Color kCloseBack{0.25f, 0.25f, 0.3f, 1};
constexpr Color kBannerBack{0.85f, 0.85f, 0.8f, 1};
constexpr Color kBannerInk{0.2f, 0.2f, 0.2f, 1};

}  // namespace

std::string AdvertOverlay::CountDownText(bool rewarded, int secondsLeft) {
    std::string n = std::to_string(secondsLeft);
    return rewarded ? "Reward in " + n + " s" : n;
}

IAdService& AdvertOverlay::Service() const {
    return service ? *service : AdService();
}

void AdvertOverlay::Awake() {
    GameObject& root = gameObject();
    // A Canvas already on the object is kept as it is, and sortingOrder is then not applied.
    if (!GetComponent<Canvas>()) root.AddComponent<Canvas>()->sortingOrder = sortingOrder;

    // The full-screen advert: a panel that takes every touch.
    GameObject* p = Rect(root, "Advert", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    p->AddComponent<Image>()->color = kPanel;
    panel = p;
    GameObject* titleBox = Rect(*p, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 140}, {0, 140});
    title = Label(*titleBox, "Label", "Advertisement", 96, kInk);
    GameObject* countBox =
        Rect(*p, "CountDown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1200, 100}, {0, -40});
    countDown = Label(*countBox, "Label", "", 56, kDim);
    GameObject* c = Rect(*p, "Close", {1, 1}, {1, 1}, {1, 1}, {120, 120}, {-40, -40});
    c->AddComponent<Image>()->color = kCloseBack;
    close = c->AddComponent<Button>();
    Label(*c, "Label", "X", 64, kInk);
    Ref<AdvertOverlay> self(this);
    // The result of CloseOverlay is ignored: the panel hides when a later Refresh finds visible
    // false.
    close->onClick.Add(this, [self] {
        if (self) self->Service().CloseOverlay();
    });

    // The banner: a strip at the bottom centre, the service's standard banner shape.
    GameObject* b = Rect(root, "Banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {800, 125}, {0, 0});
    // 800 x 125 is 320 x 50 scaled by 2.5.
    b->AddComponent<Image>()->color = kBannerBack;
    Label(*b, "Label", "Advertisement", 40, kBannerInk);
    banner = b;

    // Without this call both parts would stay as built until the first LateUpdate.
    Refresh();
}

void AdvertOverlay::LateUpdate() {
    Refresh();
}

void AdvertOverlay::Refresh() {
    AdvertOverlayState s = Service().Overlay();
    if (GameObject* p = panel.Get()) {
        // SetActive is called only on a change, not every frame. While the panel is hidden its
        // labels and button keep their last values; they are rewritten in the same pass that shows
        // it again.
        if (p->activeSelf() != s.visible) p->SetActive(s.visible);
        if (s.visible) {
            if (Text* t = title.Get()) t->text = s.title;
            if (Text* t = countDown.Get())
                t->text = CountDownText(s.format == AdFormat::Rewarded, s.secondsLeft);
            if (Button* b = close.Get()) b->interactable = s.closeEnabled;
        }
    }
    if (GameObject* b = banner.Get())
        if (b->activeSelf() != s.bannerVisible) b->SetActive(s.bannerVisible);
}

}  // namespace rf
