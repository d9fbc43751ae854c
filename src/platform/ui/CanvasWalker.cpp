/*
 * Walks the user interface and calls a visitor for each shown graphic. Walk gathers the enabled
 * root canvases, sorts them and starts each with its root layout; VisitObject then handles an
 * object's own graphics before its children, passing layout and alpha down. An inactive object
 * cuts off its whole subtree.
 */
#include "platform/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace rf {

static void VisitObject(GameObject& o, const RectLayout& layout, float alpha,
                        const CanvasWalker::Visit& visit) {
    if (!o.activeSelf()) return;
    // `alpha` is a by-value copy, so the product reaches this object's graphics and descendants
    // but not its siblings. Groups at 0.5 and 0.5 on one path give 0.25.
    for (auto* g : o.GetComponents<AlphaGroup>())
        if (g->enabled()) alpha *= g->alpha;
    // Must come before the child loop, which asks for each child's layout.
    if (auto* grid = o.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) grid->Layout();
    for (auto* g : o.GetComponents<Graphic>())
        if (g->enabled()) visit(*g, layout, alpha);
    for (Transform* child : o.transform.children()) {
        GameObject& c = child->gameObject();
        VisitObject(c, RectTransform::Child(c, layout), alpha, visit);
    }
}

void CanvasWalker::Walk(Scene& scene, int width, int height, const Visit& visit) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->IsRoot()) canvases.push_back(c);
    // Stable, so canvases with equal orders keep the order the scene returned them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        GameObject& o = c->gameObject();
        float above = 1;
        // Starts from the parent because VisitObject applies the canvas object's own groups;
        // starting at the canvas would count them twice.
        if (Transform* p = o.transform.parent()) above = AlphaGroup::Effective(p->gameObject());
        VisitObject(o, c->RootLayout(width, height), above, visit);
    }
}

}  // namespace rf
