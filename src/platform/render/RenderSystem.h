#pragma once
// Draws a scene through a render device: the camera's background colour, full-screen background
// sprites, every renderer sorted by layer and order, the debug lines, then overlay passes (the UI).
#include <functional>
#include <string>
#include <vector>

#include "engine/Systems.h"
#include "engine/DebugLine.h"
#include "platform/render/DrawList.h"

namespace rf {

class RenderDevice;
class Scene;
struct ViewMapping;

/// Something drawn on top of the world in screen space, such as the canvases.
class IOverlayPass {
  public:
    virtual ~IOverlayPass() = default;
    virtual void DrawOverlay(Scene& scene, DrawList& list, int width, int height) = 0;
};

class RenderSystem : public IRenderSystem {
  public:
    explicit RenderSystem(RenderDevice* device = nullptr) : device(device) {}

    /// Draws the scene; with no device, or while drawing is off (headless frames), nothing happens.
    void Render(Scene& scene) override;
    /// Builds the frame's draw lists without drawing (also what Render uses).
    void Build(Scene& scene, int width, int height);

    void SetDevice(RenderDevice* d) { device = d; }
    RenderDevice* Device() const { return device; }
    /// Headless runs draw only the frame they screenshot.
    void SetDrawing(bool on) { drawing = on; }
    bool Drawing() const { return drawing; }
    /// Render into an offscreen target this frame even in a window (for a screenshot).
    void SetToTarget(bool on) { toTarget = on; }
    /// False: Render leaves the frame unpresented, so it can be read back first.
    void SetPresent(bool on) { present = on; }
    void AddOverlay(IOverlayPass* pass) { overlays.push_back(pass); }

    /// Collider outlines, joint anchors, contact normals: drawn on top while debug drawing is on.
    bool debugDraw = false;
    /// Asked for the frame's lines while debug drawing is on.
    std::function<void(std::vector<DebugLine>&)> debugLineSource;
    /// Lines for the next drawn frame only.
    void AddDebugLines(const std::vector<DebugLine>& lines);
    /// World units; the debug lines' width.
    float debugLineWidth = 0.03f;

    const DrawList& WorldList() const { return world; }
    const DrawList& OverlayList() const { return overlay; }

  private:
    void AddDebug(const ViewMapping& view);

    RenderDevice* device = nullptr;
    bool drawing = true;
    bool toTarget = false;
    bool present = true;
    std::vector<IOverlayPass*> overlays;
    std::vector<DebugLine> frameLines;
    DrawList world, overlay;
    Color clearColor = Color::Black();
};

}  // namespace rf
