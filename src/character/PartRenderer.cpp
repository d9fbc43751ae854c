#include "character/PartRenderer.h"

#include "platform/render/LineRenderer.h"

namespace rf {

void PartRenderer::Start() {
    line = GetComponent<LineRenderer>();
    LineRenderer* l = line.Get();
    if (!l) return;
    l->useWorldSpace = true;
    l->SetPositionCount(static_cast<int>(transforms.size()));
    // A disabled renderer leaves its line where it last was, as if its updates had stopped.
    l->pointSource = [self = Ref<PartRenderer>(this)](LineRenderer&) {
        if (PartRenderer* r = self.Get(); r && r->isActiveAndEnabled()) r->Refresh();
    };
    Refresh();
    l->SetEnabled(true);
}

void PartRenderer::Update() {
    if (LineRenderer* l = line.Get()) l->SetEnabled(true);
}

void PartRenderer::OnDestroy() {
    if (LineRenderer* l = line.Get()) l->pointSource = nullptr;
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
        l->positions[i] = {0, p.y, p.z};  // drawn on the play plane whatever the depth
    }
}

}  // namespace rf
