/*
 * Writes colours through SetColor alone, for the lasting colour as well as the flash.
 * FlashColorOnHit starts a countdown in lerping, and Update blends from hitColor back to baseColor
 * as it runs out.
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

// Passes init as false so the base colour survives for the fade; a hit during a flash starts it
// over.
void CharacterRenderer::FlashColorOnHit() {
    lerping = hitTime;
    SetColor(hitColor, false);
}

void CharacterRenderer::Update() {
    if (lerping <= 0) return;
    lerping -= Time::Get().deltaTime;
    // With hitTime 0.5 and lerping 0.2, k is 0.4: 40% hit colour, 60% base. The last step clamps
    // to 0, which leaves exactly the base colour.
    const float k = hitTime > 0 ? Clamp01(lerping / hitTime) : 0;
    const Color c{baseColor.r + (hitColor.r - baseColor.r) * k, baseColor.g + (hitColor.g - baseColor.g) * k,
                  baseColor.b + (hitColor.b - baseColor.b) * k, baseColor.a + (hitColor.a - baseColor.a) * k};
    SetColor(c, false);
}

}  // namespace rf
