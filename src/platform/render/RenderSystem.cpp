/*
 * Builds and draws one frame of a scene. Render passes the output size to Screen, has Build fill
 * two draw lists, then draws `world` followed by `overlay`, so overlays lie on top. Debug lines
 * collect in `frameLines` between frames and are used up or dropped by the next Render.
 */
#include "platform/render/RenderSystem.h"

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "platform/render/BackgroundSprite.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ViewMapping.h"

namespace rf {

void RenderSystem::AddDebugLines(const std::vector<DebugLine>& lines) {
    frameLines.insert(frameLines.end(), lines.begin(), lines.end());
}

void RenderSystem::AddDebug(const ViewMapping& view) {
    if (debugDraw && debugLineSource) debugLineSource(frameLines);
    if (frameLines.empty()) return;
    // Half the line's thickness in pixels, at least 1: a width of 0.04 at 100 pixels per unit
    // gives 2.
    float r = std::max(1.0f, debugLineWidth * view.PixelsPerUnit() * 0.5f);
    world.Begin(1000, 0, 0, nullptr);  // above every sorting layer
    for (const DebugLine& l : frameLines) {
        Vec2 a = view.WorldToScreen(l.a), b = view.WorldToScreen(l.b);
        Vec2 d = b - a;
        float len = d.Magnitude();
        // Too short to have a direction; dividing by `len` below could divide by zero.
        if (len < 1e-3f) {
            world.Disc(a, r * 1.5f, l.color);
            continue;
        }
        Vec2 n = Vec2{-d.y, d.x} * (r / len);
        world.Quad(a - n, b - n, b + n, a + n, l.color);
    }
    frameLines.clear();
}

void RenderSystem::Build(Scene& scene, int width, int height) {
    world.Clear();
    overlay.Clear();
    Camera* cam = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) {
            cam = c;
            break;
        }
        // Without an enabled MainCamera the greatest depth wins, and the first found on a tie.
        if (!cam || c->depth > cam->depth) cam = c;
    }
    clearColor = cam ? cam->backgroundColor : Color::Black();

    for (BackgroundSprite* b : scene.FindObjectsOfType<BackgroundSprite>())
        if (b->enabled()) b->Draw(world, width, height, AlphaGroup::Effective(b->gameObject()));

    if (cam) {
        ViewMapping view = cam->View(width, height);
        for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
            if (!r->enabled()) continue;
            float a = AlphaGroup::Effective(r->gameObject());
            if (a > 0) r->Draw(world, view, a);
        }
        world.Sort();
        // Added after the sort, so the lines stay at the end of the list.
        if (debugDraw || !frameLines.empty()) AddDebug(view);
    } else {
        // Without a view the lines can't be placed; dropping them keeps them from piling up.
        frameLines.clear();
    }
    for (IOverlayPass* p : overlays) p->DrawOverlay(scene, overlay, width, height);
}

void RenderSystem::Render(Scene& scene) {
    if (!device || !drawing) {
        frameLines.clear();
        return;
    }
    int w = device->Width(), h = device->Height();
    Screen::Set(w, h);
    Build(scene, w, h);
    device->BeginFrame(clearColor, toTarget);
    device->Draw(world);
    device->Draw(overlay);
    if (present) device->Present();
}

}  // namespace rf
