#pragma once
// The seams through which the frame loop reaches physics, input and rendering.
namespace rf {

class Scene;

class IPhysicsSystem {
  public:
    virtual ~IPhysicsSystem() = default;
    /// One step of length h: constant forces and the velocity pre-pass, the world step, contact callbacks.
    virtual void Step(float h) = 0;
};

class IInputSystem {
  public:
    virtual ~IInputSystem() = default;
    /// Takes the frame's input events; false when the player asked to quit.
    virtual bool Poll() = 0;
};

class IRenderSystem {
  public:
    virtual ~IRenderSystem() = default;
    virtual void Render(Scene& scene) = 0;
};

}  // namespace rf
