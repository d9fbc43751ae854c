#include "screens/LegendFade.h"

#include <algorithm>

#include "character/CharacterInformation.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectTransform.h"

namespace rf {

void LegendFade::Start() {
    // A group of our own: the screens' own fades multiply with it.
    group = gameObject().AddComponent<AlphaGroup>();
}

bool LegendFade::Covering(const Camera& camera) const {
    // The legend: the union of its shown rows on screen.
    Vec2 lo{0, 0}, hi{0, 0};
    bool any = false;
    for (const Transform* row : transform().children()) {
        if (!row->gameObject().activeInHierarchy()) continue;
        const RectLayout l = RectTransform::Of(row->gameObject());
        if (!l.valid) continue;
        Vec2 a, b;
        l.ScreenBounds(a, b);
        lo = any ? Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
        hi = any ? Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
        any = true;
    }
    const Scene* scene = gameObject().scene();
    if (!any || !scene) return false;
    const Vec3 reach{0, bodyMargin, bodyMargin};
    for (const CharacterInformation* c : scene->FindObjectsOfType<CharacterInformation>()) {
        if (!c->isAlive || c->isDemo) continue;
        for (const Rigidbody* part : c->GetComponentsInChildren<Rigidbody>()) {
            // The part's box on screen (screen right is world -z, so the corners come in either order).
            const Vec3 p = part->position();
            const Vec3 s0 = camera.WorldToScreenPoint(p - reach), s1 = camera.WorldToScreenPoint(p + reach);
            const float x0 = std::min(s0.x, s1.x), x1 = std::max(s0.x, s1.x);
            const float y0 = std::min(s0.y, s1.y), y1 = std::max(s0.y, s1.y);
            if (x1 >= lo.x && x0 <= hi.x && y1 >= lo.y && y0 <= hi.y) return true;
        }
    }
    return false;
}

void LegendFade::LateUpdate() {
    // After the camera has framed this frame, so the test sees what is drawn.
    const Camera* camera = Camera::main();
    const float target = camera && Covering(*camera) ? hiddenAlpha : 1;
    const float step = fadeSeconds > 0 ? Time::Get().unscaledDeltaTime / fadeSeconds : 1;
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    if (AlphaGroup* g = group.Get()) g->alpha = alpha;
}

}  // namespace rf
