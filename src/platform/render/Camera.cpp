/*
 * Chooses the camera to render with and turns its transform into a ViewMapping. Both point
 * conversions build a fresh mapping through View with the current Screen size, so they follow the
 * camera as it moves.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/Screen.h"

namespace rf {

// A disabled camera is skipped even when tagged. On equal depth the first one found stays, and the
// result is null without a runtime or an enabled camera.
Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Runtime::Current().scene().FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!best || c->depth > best->depth) best = c;
    }
    return best;
}

ViewMapping Camera::View(int width, int height) const {
    ViewMapping v;
    v.eye = transform().position() + viewOffset;
    Quat r = transform().rotation();
    v.right = r * Vec3::Right();
    v.up = r * Vec3::Up();
    v.forward = r * Vec3::Forward();
    v.halfHeight = size;
    v.width = width > 0 ? width : Screen::width;
    v.height = height > 0 ? height : Screen::height;
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    ViewMapping v = View();
    Vec2 s = v.WorldToScreen(world);
    return {s.x, s.y, v.Depth(world)};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return View().ScreenToWorld({screen.x, screen.y}, screen.z);
}

void Camera::Start() {
    Vec3 f = transform().forward();
    // Warns when forward is more than 60 degrees off the x axis; looking along -x passes as well.
    if (std::fabs(f.x) < 0.5f)
        log::Warning(
            "camera '{}' looks along ({:.2f}, {:.2f}, {:.2f}); a side view needs rotation [0, 90, 0]", name(),
            f.x, f.y, f.z);
}

}  // namespace rf
