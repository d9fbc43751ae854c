#pragma once
// The one place where world points become screen points. Screen points are pixels with the origin at the
// bottom-left and y up; only the render device flips them for the graphics library.
//
// A side-view camera looks along +x with up +y, so its right is cross(up, forward) = (0, 0, -1): world -z
// is screen right. The mapping takes the camera's axes from its transform, so a camera with rotation
// [0, 90, 0] is that side view, and a shaken camera rig tilts the picture.
#include "engine/Math.h"

namespace rf {

struct ViewMapping {
    Vec3 eye{0, 0, 0};
    Vec3 right{0, 0, -1}, up{0, 1, 0}, forward{1, 0, 0};
    float halfHeight = 5;  ///< world units from the centre to the top edge
    int width = 1920, height = 1080;

    float PixelsPerUnit() const { return halfHeight > 0 ? height / (2 * halfHeight) : 0; }
    Vec2 WorldToScreen(Vec3 p) const {
        Vec3 d = p - eye;
        float k = PixelsPerUnit();
        return {width * 0.5f + Dot(d, right) * k, height * 0.5f + Dot(d, up) * k};
    }
    /// A world direction as a screen direction in pixels per world unit of the direction.
    Vec2 DirectionToScreen(Vec3 d) const {
        float k = PixelsPerUnit();
        return {Dot(d, right) * k, Dot(d, up) * k};
    }
    /// The world point under a screen point, at `depth` along the view direction from the eye.
    Vec3 ScreenToWorld(Vec2 s, float depth = 0) const {
        float k = PixelsPerUnit();
        if (k <= 0) return eye;
        return eye + right * ((s.x - width * 0.5f) / k) + up * ((s.y - height * 0.5f) / k) + forward * depth;
    }
    /// Distance along the view direction; farther things are drawn first when sorting ties.
    float Depth(Vec3 p) const { return Dot(p - eye, forward); }
};

}  // namespace rf
