/*
 * Kicks the camera rig's rigid body and lets a rotational spring turn it back towards +x. A blast
 * raised on OnExplode reaches AddShake through the handler that Follow adds; AddShake changes the
 * body's velocity, and FixedUpdate then applies the spring and, in slow motion, damping. Awake
 * registers a single instance, which OnDestroy clears.
 */
#include "weapons/CameraShakeController.h"

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponTuning.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

Ref<CameraShakeController> CameraShakeController::_instance;

CameraShakeController* CameraShakeController::Instance() {
    return _instance.Get();
}

void CameraShakeController::Awake() {
    if (CameraShakeController* other = _instance.Get(); other && other != this) {
        Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void CameraShakeController::OnDestroy() {
    // A duplicate turned away in Awake must not unregister the instance in use.
    if (_instance.Get() == this) _instance.Reset();
}

void CameraShakeController::Start() {
    rig = GetComponent<Rigidbody>();
    if (Rigidbody* r = rig.Get()) r->SetMaxAngularVelocity(tune::weapons::kShakeRigMaxAngularVelocity);
}

void CameraShakeController::FixedUpdate() {
    Rigidbody* r = rig.Get();
    if (!r) return;
    const Time& time = Time::Get();
    if (time.timeScale < 1) {
        r->SetVelocity(r->velocity() * tune::weapons::kShakeSlowMotionDamping);
        r->SetAngularVelocity(r->angularVelocity() * tune::weapons::kShakeSlowMotionDamping);
    }
    // A rotational spring back to the side view, looking along +x.
    const Vec3 forward = transform().forward();
    const float angle = Angle(forward, Vec3::Right());
    // Both the cross product and the angle shrink as the view nears +x, so the torque fades out
    // there.
    r->AddTorque(
        Cross(forward, Vec3::Right()) * angle * tune::weapons::kShakeReturnStiffness * time.fixedDeltaTime,
        ForceMode::Acceleration);
}

void CameraShakeController::Follow(WeaponEvents& events) {
    // The handler keeps a Ref, so a blast raised after the controller has gone does nothing.
    events.OnExplode.Add(this, [self = Ref<CameraShakeController>(this)](Explosion&) {
        if (CameraShakeController* s = self.Get()) s->AddShake(Vec3{0, tune::weapons::kBlastShakeUp, 0});
    });
}

void CameraShakeController::AddShake(Vec3 direction) {
    if (shakeSuppressed) return;
    if (!rig) rig = GetComponent<Rigidbody>();  // a kick in the rig's first frame, before Start
    Rigidbody* r = rig.Get();
    if (!r) return;
    const Vec3 d = direction * tune::weapons::kShakeScale;
    const Vec3 inPlane{0, d.y, d.z};
    const float len = inPlane.Magnitude();
    // A direction purely along x has no part in the plane and gives no kick, instead of a division
    // by zero.
    const Vec3 n = len > 1e-5f ? inPlane / len : Vec3{};
    // A camera already on the move is kicked less, so stacked shakes stay bounded.
    float e = 1;
    const float s = r->velocity().Magnitude();
    // At speed 0.5 the kick is scaled by 1 / 5 = 0.2; up to 0.1 it stays whole.
    if (s > 0 && 10 * s > 1) e = 1 / (10 * s);
    r->AddForce(n * d.Magnitude() * e * tune::weapons::kShakeKick, ForceMode::VelocityChange);
}

}  // namespace rf
