#pragma once
// The overlay pass that draws the canvases on top of the world.
#include "platform/render/RenderSystem.h"

namespace rf {

class UiRenderer : public IOverlayPass {
  public:
    void DrawOverlay(Scene& scene, DrawList& list, int width, int height) override;
};

}  // namespace rf
