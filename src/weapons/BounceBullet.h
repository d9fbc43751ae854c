#pragma once
// A bullet that keeps its speed and rebounds off walls: it spends one bounce per contact and hurts a
// stickman it touches while it still has bounces. Bouncing bullets ignore the map's deadly borders and
// rebound off them too; their flight time still ends them.
#include "weapons/Bullet.h"

namespace rf {

class BounceBullet : public Bullet {
  public:
    /// Contacts left; the contact that spends the last one does nothing else.
    int bounceCount = 3;

    /// Sweeps ahead; it flies straight by its velocity, turned only by its rebounds.
    void FixedUpdate() override;
    /// Its speed back to `speed` in whatever direction it now flies.
    void LateUpdate() override;

  protected:
    void HandleTouch(const Touch& t) override;

  private:
    /// Mirrors its flight off the touched surface, from the point of touch.
    void Rebound(const Touch& t);
};

}  // namespace rf
