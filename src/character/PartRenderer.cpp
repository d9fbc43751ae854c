#include "character/PartRenderer.h"

#include "platform/render/LineRenderer.h"

namespace rf {

void PartRenderer::Start() {
    line = GetComponent<LineRenderer>();
    if (LineRenderer* l = line.Get()) {
        l->useWorldSpace = true;
        l->SetPositionCount(static_cast<int>(transforms.size()));
    }
    Refresh();
}

void PartRenderer::Update() {
    Refresh();
}

void PartRenderer::Refresh() {
    LineRenderer* l = line.Get();
    if (!l) return;
    if (l->positionCount() != static_cast<int>(transforms.size()))
        l->SetPositionCount(static_cast<int>(transforms.size()));
    for (size_t i = 0; i < transforms.size(); ++i) {
        const Transform* t = transforms[i].Get();
        if (!t) continue;
        const Vec3 p = t->position();
        l->SetPosition(static_cast<int>(i), {0, p.y, p.z});  // drawn on the play plane whatever the depth
    }
    l->SetEnabled(true);
}

}  // namespace rf
