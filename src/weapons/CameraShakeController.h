#pragma once
// Physical camera shake: the camera hangs on a rigid body that gets kicked and is turned back to the side
// view by a rotational spring, so shakes add up and die out on their own.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class Rigidbody;
struct WeaponEvents;

class CameraShakeController : public Component {
  public:
    static CameraShakeController* Instance();

    /// Set by the menu while its demo fight shows: the camera then does not shake.
    bool shakeSuppressed = false;
    /// The rig's body on this object, found before the first frame.
    Ref<Rigidbody> rig;

    /// Kicks the camera along the side-view part of `direction`.
    void AddShake(Vec3 direction);
    /// Shakes the camera up at every blast of `events`' match, for as long as this controller lives.
    void Follow(WeaponEvents& events);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    static Ref<CameraShakeController> _instance;
};

}  // namespace rf
