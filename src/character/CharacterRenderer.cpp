/*
 * Paints the stickman and runs the hit flash. FlashColorOnHit fills the lerping timer and shows
 * the peak colour; Update drains the timer and blends back to baseColor, with every repaint going
 * through SetColor.
 */
#include "character/CharacterRenderer.h"

#include "engine/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace rf {

namespace {
constexpr const char* kSortingLayer = "Default";
constexpr int kSortingOrder = 1;
}  // namespace

void CharacterRenderer::SetColor(Color c, bool init) {
    // Flash repaints pass init false; storing their colour here would make the fade drift away
    // from the stickman's own.
    if (init) baseColor = c;
    for (const Ref<LineRenderer>& ref : lines) {
        LineRenderer* l = ref.Get();
        if (!l) continue;
        l->startColor = c;
        l->endColor = c;
        l->sortingLayerName = kSortingLayer;
        l->sortingOrder = kSortingOrder;
    }
    if (SpriteRenderer* head = headRend.Get()) {
        head->sortingLayerName = kSortingLayer;
        head->sortingOrder = kSortingOrder;
        head->color = c;
    }
}

namespace {
Color Mix(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
}  // namespace

Color CharacterRenderer::FlashColor() const {
    return Mix(baseColor, hitColor, Clamp01(hitStrength));
}

void CharacterRenderer::FlashColorOnHit() {
    lerping = hitTime;
    SetColor(FlashColor(), false);
}

void CharacterRenderer::Update() {
    if (lerping <= 0) return;
    lerping -= Time::Get().deltaTime;
    // Falls from 1 to 0: with hitTime 0.5 and 0.25 seconds left it is 0.5. The clamp makes the
    // last step land on baseColor.
    const float k = hitTime > 0 ? Clamp01(lerping / hitTime) : 0;
    SetColor(Mix(baseColor, FlashColor(), k), false);
}

}  // namespace rf
