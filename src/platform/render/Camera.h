#pragma once
// An orthographic camera. It looks along its transform's forward with its transform's up, so the side
// view of the game is a camera with rotation [0, 90, 0]: looking along +x, y up, world -z to the right.
#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/render/ViewMapping.h"

namespace rf {

class Camera : public Component {
  public:
    /// Half the visible height in world units.
    float size = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Among several enabled cameras the highest depth renders the scene.
    float depth = 0;
    /// World offset of the view from the transform, set by framing so a shaken rig keeps its own rest.
    Vec3 viewOffset{0, 0, 0};

    /// The camera that renders: tagged "MainCamera" first, else the enabled one with the highest depth.
    static Camera* main();

    /// The view mapping for a screen of the given size (the current Screen by default).
    ViewMapping View(int width = 0, int height = 0) const;
    /// Screen point (pixels, origin bottom-left, y up; z = depth along the view) of a world point.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// World point under a screen point; z of the argument is the depth along the view.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void Start() override;
};

}  // namespace rf
