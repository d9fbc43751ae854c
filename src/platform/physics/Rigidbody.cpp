/*
 * Passes a component's settings and calls on to its Bullet body. Enabling registers it with the
 * current world, and from then until removal the setters store their value here and push it to the
 * live body through `state`. Direct velocity writes reach Bullet at once, while forces and torques
 * only add to queues in the body's state that the next step consumes. Calls that depend on mass,
 * inertia or the centre of mass first bring the world's pending structural changes up to date.
 */
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rf {

namespace {
// Forces and impulses are divided by the mass, so it must stay above zero.
constexpr float kMinMass = 1e-7f;

// The live body, with the world's structure brought up to date so mass, inertia and the centre of mass
// are current; null when the body is not simulated.
BodyState* Live(const Rigidbody& rb, PhysicsWorld* w) {
    if (!rb.IsSimulated() || !w) return nullptr;
    // A sync can rebuild the shape and shift the centre of mass, so callers read body values only
    // after this returns.
    if (w->impl().NeedsSync()) w->impl().Sync();
    return w->impl().Find(&rb);
}
}  // namespace

Rigidbody::~Rigidbody() {
    // `OnDisable` and `OnDestroy` clear `world`, so a body already taken out is not removed a
    // second time here.
    if (world && state) world->impl().RemoveBody(this);
}

void Rigidbody::OnEnable() {
    world = PhysicsWorld::Current();
    if (world) world->impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world) world->impl().RemoveBody(this);
    world = nullptr;
}

void Rigidbody::OnDestroy() {
    if (world) world->impl().RemoveBody(this);
    world = nullptr;
}

void Rigidbody::SetMass(float kg) {
    // The negated test also catches NaN, which fails every comparison: 0, -2 and NaN all become
    // 1e-7.
    if (!(kg >= kMinMass)) {
        log::Warning("mass {} of '{}' is not positive; using {}", kg, gameObject().name, kMinMass);
        kg = kMinMass;
    }
    massKg = kg;
    if (state) world->impl().ApplyMass(*state);
}

void Rigidbody::SetUseGravity(bool on) {
    gravityOn = on;
    // A sleeping body has to wake before gravity can pull it again; switching gravity off can
    // leave it asleep.
    if (state && on) state->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool on) {
    kinematic = on;
    if (state) world->impl().ApplyKinematic(*state);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (on == collides) return;
    collides = on;
    if (state) world->impl().ApplyCollisions(*state);
}

void Rigidbody::SetConstraints(int flags) {
    freezeFlags = flags & kFreezeAll;
    if (state) world->impl().ApplyConstraints(*state);
}

void Rigidbody::SetHeldOnPlane(bool on) {
    planeHeld = on;
    if (state) world->impl().ApplyConstraints(*state);
}

Vec3 Rigidbody::velocity() const {
    return state ? FromBt(state->body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 v) {
    // Nothing is remembered for later: a velocity given while unsimulated or kinematic is dropped.
    if (!state || state->kinematic) return;
    state->body->setLinearVelocity(ToBt(v));
    state->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state ? FromBt(state->body->getAngularVelocity()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!state || state->kinematic) return;
    state->body->setAngularVelocity(ToBt(w));
    state->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
    BodyState* s = Live(*this, world);
    if (!s) return {};
    // The lever arm starts at the centre of mass: spinning at (0, 0, 2) rad/s, a point 3 m along x
    // gains 6 m/s along y.
    btVector3 r = ToBt(p) - s->body->getCenterOfMassPosition();
    return FromBt(s->body->getLinearVelocity() + s->body->getAngularVelocity().cross(r));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    BodyState* s = Live(*this, world);
    return s ? FromBt(s->body->getCenterOfMassPosition()) : transform().position();
}

Vec3 Rigidbody::steppedPosition() const {
    const BodyState* s = Live(*this, world);
    // The stored pose serves only once a step has written it and while no transform in the chain
    // has changed since.
    if (!s || s->kinematic || s->writtenStep < 0 || MovedByHand()) return transform().position();
    return s->writtenPosition;
}

bool Rigidbody::MovedByHand() const {
    return state && ChainVersion(transform()) != state->chainVersion;
}

Vec3 Rigidbody::centerOfMassByTransform() const {
    BodyState* s = Live(*this, world);
    if (!s) return transform().position();
    // The centre's own point through the transform's pose: the origin of pose × com without the basis product.
    return FromBt(ToBt(transform().position(), transform().rotation())(s->com.getOrigin()));
}

bool Rigidbody::IsSleeping() const {
    return state && !state->kinematic && !state->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state) state->body->activate(true);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    BodyState* s = Live(*this, world);
    if (!s || s->kinematic) return;
    btVector3 v = ToBt(f);
    switch (mode) {
        case ForceMode::Force:
            // The mass is applied at the time of the call: 10 N on 2 kg queues 5 m/s², and a later
            // `SetMass` does not rescale it. Repeated calls add up.
            s->accLin += v / massKg;
            break;
        case ForceMode::Acceleration:
            s->accLin += v;
            break;
        case ForceMode::Impulse:
            s->dvLin += v / massKg;
            break;
        case ForceMode::VelocityChange:
            s->dvLin += v;
            break;
    }
    s->pending = true;
    s->body->activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    BodyState* s = Live(*this, world);
    if (!s || s->kinematic) return;
    btVector3 v = ToBt(t);
    // The inverse inertia is in world axes, matching the torque, so the same torque can turn the
    // body at different rates about different axes.
    const btMatrix3x3& invI = s->body->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            s->accAng += invI * v;
            break;
        case ForceMode::Acceleration:
            s->accAng += v;
            break;
        case ForceMode::Impulse:
            s->dvAng += invI * v;
            break;
        case ForceMode::VelocityChange:
            s->dvAng += v;
            break;
    }
    s->pending = true;
    s->body->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) {
    AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) {
    AddTorque(transform().rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    BodyState* s = Live(*this, world);
    if (!s || s->kinematic) return;
    Vec3 r = p - FromBt(s->body->getCenterOfMassPosition());
    AddForce(f, mode);
    // A force through the centre of mass gives no torque; (0, 10, 0) applied 2 m along x gives (0,
    // 0, 20). In the mass-independent modes this product is queued directly as angular
    // acceleration or velocity change.
    AddTorque(Cross(r, f), mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    BodyState* s = Live(*this, world);
    if (!s || s->kinematic) return;
    // Nearest point of the colliders; the centre of mass when the blast is inside one or there is none.
    btVector3 c = ToBt(centre);
    btVector3 com = s->body->getCenterOfMassPosition();
    btVector3 nearest = com;
    float best = SIMD_INFINITY;
    for (int i = 0; i < ShapeCount(*s); ++i) {
        const btConvexShape* convex = ShapeAt(*s, i);
        btGjkEpaSolver2::sResults r;
        btTransform t = s->body->getCenterOfMassTransform() * ShapePose(*s, i);
        // With a zero margin the blast is a point, and a negative distance means it lies inside
        // the shape.
        float d = btGjkEpaSolver2::SignedDistance(c, 0, convex, t, r);
        if (d < 0) {
            nearest = com;
            best = -1;
            break;
        }
        if (d < best) {
            best = d;
            nearest = r.witnesses[0];
        }
    }
    Vec3 p = FromBt(nearest);
    float d = Distance(p, centre);
    float scale = 1;
    if (radius > 0) {
        // With radius 10, a point 2.5 m away gets 0.75 of the force. Radius 0 skips the division
        // and keeps full force.
        if (d > radius) return;
        scale = 1 - d / radius;
    }
    // Only the aim uses the lowered centre; the falloff above uses the real one. A point 1 m to
    // the side with a modifier of 1 is pushed 45 degrees upwards.
    Vec3 dir = (p - (centre - Vec3{0, upwardsModifier, 0})).Normalized();
    AddForceAtPosition(dir * (force * scale), p, mode);
}

}  // namespace rf
