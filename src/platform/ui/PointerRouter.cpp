/*
 * Keeps a map from pointer id to the component that took the finger down, and routes later events
 * by that map instead of hit testing again. Down runs Raycast, climbs from the hit graphic with
 * HandlerFor and stores the result; Move and Up look it up through Target. A Down that finds no
 * handler leaves no entry, so the rest of that gesture is ignored.
 */
#include "platform/ui/PointerRouter.h"

#include "engine/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"

namespace rf {

Graphic* PointerRouter::Raycast(Scene& scene, Vec2 screen) {
    Graphic* top = nullptr;
    CanvasWalker::Walk(scene, Screen::width, Screen::height,
                       [&](Graphic& g, const RectLayout& layout, float) {
                           if (g.raycastTarget && layout.Contains(screen))
                               top = &g;  // later visits lie on top
                       });
    return top;
}

static Component* HandlerFor(Graphic& hit) {
    for (const Transform* t = &hit.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().Components())
            if (c->enabled() && dynamic_cast<IPointerHandler*>(c.get())) return c.get();
    return nullptr;
}

Component* PointerRouter::Target(int pointerId) const {
    auto it = captured.find(pointerId);
    return it == captured.end() ? nullptr : it->second.Get();
}

void PointerRouter::Handle(Scene& scene, const PointerEvent& e) {
    if (e.phase == PointerPhase::Down) {
        // Drops a capture left by an earlier touch with the same id, so a Down that misses cannot
        // feed the old handler.
        captured.erase(e.pointerId);
        Graphic* hit = Raycast(scene, e.position);
        Component* handler = hit ? HandlerFor(*hit) : nullptr;
        if (!handler) return;
        captured[e.pointerId] = Ref<Component>(handler);
        dynamic_cast<IPointerHandler*>(handler)->OnPointerDown(e);
        return;
    }
    // Looked up before the erase, which would lose it. An Up frees the finger even when the
    // handler has since been disabled and gets no call.
    Component* target = Target(e.pointerId);
    if (e.phase == PointerPhase::Up) captured.erase(e.pointerId);
    if (!target || !target->isActiveAndEnabled()) return;
    auto* h = dynamic_cast<IPointerHandler*>(target);
    if (e.phase == PointerPhase::Move)
        h->OnDrag(e);
    else
        h->OnPointerUp(e);
}

}  // namespace rf
