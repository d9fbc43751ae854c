/*
 * Fills the overlay's draw list by walking the scene's canvases and letting each visited graphic
 * add itself with its layout and alpha.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"

namespace rf {

void UiRenderer::DrawOverlay(Scene& scene, DrawList& list, int width, int height) {
    CanvasWalker::Walk(scene, width, height, [&](Graphic& g, const RectLayout& layout, float alpha) {
        g.Populate(list, layout, alpha);
    });
}

}  // namespace rf
