#pragma once
// Sends pointer events to UI controls. A finger that goes down is given to the topmost graphic under it
// that takes hits, and from there to the nearest pointer handler on that object or above it; its drags
// and its lift go to the same handler. Each finger is routed on its own, so a stick under one thumb and
// a held button under the other work together.
#include <map>

#include "engine/Object.h"
#include "platform/input/PointerEvent.h"

namespace rf {

class Component;
class Graphic;
class Scene;

class PointerRouter {
  public:
    void Handle(Scene& scene, const PointerEvent& e);
    /// Forgets every finger (scene change); their handlers get no lift.
    void Reset() { captured.clear(); }
    /// The handler a finger is captured by, or null.
    Component* Target(int pointerId) const;

    /// The topmost graphic that takes hits at a screen point, on the current Screen.
    static Graphic* Raycast(Scene& scene, Vec2 screen);

  private:
    std::map<int, Ref<Component>> captured;
};

}  // namespace rf
