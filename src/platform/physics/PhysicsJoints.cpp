// Joints of the world: building Bullet constraints from joint components, the twist spring of character
// joints and position projection.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

btTransform TransformPose(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// Joint frame in the object's local space: x along `axis`, y along `secondary` made perpendicular.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 secondary) {
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(secondary);
    y -= x * x.dot(y);
    if (y.length2() < 1e-10f) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

float Rad(float degrees) {
    return degrees * kDeg2Rad;
}

constexpr float kEdge = 1.0f * kDeg2Rad;  // radians

void SetLinear(btGeneric6DofSpring2Constraint& c, int i, JointMotion m, float limit) {
    if (m == JointMotion::Locked)
        c.setLimit(i, 0, 0);
    else if (m == JointMotion::Limited)
        c.setLimit(i, -limit, limit);
    else
        c.setLimit(i, 1, -1);  // lower above upper: free
}

void SetAngular(btGeneric6DofSpring2Constraint& c, int i, JointMotion m, float lo, float hi) {
    if (m == JointMotion::Locked)
        c.setLimit(i, 0, 0);
    else if (m == JointMotion::Limited)
        c.setLimit(i, Rad(lo), Rad(hi));
    else
        c.setLimit(i, 1, -1);
}

/// The twist (the first angle of the joint's XYZ Euler order) and its axis, worked out as the
/// constraint's calculateTransforms would, without the rest of that pass: the solver does it all again
/// before it uses any of it.
void Twist(btGeneric6DofSpring2Constraint& d, btScalar& angle, btVector3& axis) {
    if (d.getRotationOrder() != RO_XYZ) {
        d.calculateTransforms();
        angle = d.getAngle(0);
        axis = d.getAxis(0);
        return;
    }
    const btMatrix3x3 a = d.getRigidBodyA().getCenterOfMassTransform().getBasis() * d.getFrameOffsetA().getBasis();
    const btMatrix3x3 b = d.getRigidBodyB().getCenterOfMassTransform().getBasis() * d.getFrameOffsetB().getBasis();
    const btMatrix3x3 relative = a.inverse() * b;
    const btScalar fi = relative[2][0];
    if (fi < btScalar(1) && fi > btScalar(-1))
        angle = btAtan2(-relative[2][1], relative[2][2]);
    else if (fi < btScalar(1))
        angle = -btAtan2(relative[0][1], relative[1][1]);
    else
        angle = btAtan2(relative[0][1], relative[1][1]);
    const btVector3 axis0 = b.getColumn(0);
    const btVector3 axis2 = a.getColumn(2);
    axis = axis2.cross(axis0).cross(axis2);
    axis.normalize();
}

}  // namespace

void PhysicsWorldImpl::DestroyJoint(JointState& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    if (j.a) --j.a->joints;
    if (j.b) --j.b->joints;
    j.a = j.b = nullptr;
    j.twistApplied.reset();
}

void PhysicsWorldImpl::DropJointsOf(BodyState& s) {
    if (s.joints == 0) return;  // most bodies (projectiles, crates) have none: no walk over every joint
    for (auto& j : joints)
        if (j->constraint && (j->a == &s || j->b == &s)) {
            DestroyJoint(*j);
            j->dirty = structureDirty = true;
        }
}

void PhysicsWorldImpl::BuildJoint(JointState& j) {
    DestroyJoint(j);
    Joint& jc = *j.comp;
    Rigidbody* own = jc.GetComponent<Rigidbody>();
    if (!own || !own->state || own->state->shapeDirty) return;  // retried at the next sync
    BodyState* a = own->state;
    BodyState* b = nullptr;
    if (jc.connectedBody.Raw()) {
        Rigidbody* other = jc.connectedBody.Get();
        if (!other || !other->state || other->state->shapeDirty) return;
        b = other->state;
        if (b == a) {
            log::Warning("joint on '{}' connects its body to itself; ignored", jc.gameObject().name);
            j.dirty = false;
            return;
        }
    }
    const Transform& ta = jc.transform();
    btTransform poseA = TransformPose(ta) * a->com;
    btTransform poseB = b ? TransformPose(b->comp->transform()) * b->com : btTransform::getIdentity();
    Vec3 worldAnchor = ta.TransformPoint(jc.anchor);
    Vec3 worldConnected;
    if (jc.autoConfigureConnectedAnchor) {
        worldConnected = worldAnchor;
        jc.connectedAnchor = b ? b->comp->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = b ? b->comp->transform().TransformPoint(jc.connectedAnchor) : jc.connectedAnchor;
    }

    auto* character = dynamic_cast<CharacterJoint*>(&jc);
    j.character = character;
    auto* configurable = dynamic_cast<ConfigurableJoint*>(&jc);
    Vec3 secondary = character      ? character->swingAxis
                     : configurable ? configurable->secondaryAxis
                                    : Vec3{0, 1, 0};
    btMatrix3x3 basis = btMatrix3x3(ToBt(ta.rotation())) * JointBasis(jc.axis, secondary);
    btTransform frameA = poseA.inverse() * btTransform(basis, ToBt(worldAnchor));
    btTransform frameB = poseB.inverse() * btTransform(basis, ToBt(worldConnected));
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();

    if (configurable) {
        const ConfigurableJoint& c = *configurable;
        bool ball = c.xMotion == JointMotion::Locked && c.yMotion == JointMotion::Locked &&
                    c.zMotion == JointMotion::Locked && c.angularXMotion == JointMotion::Free &&
                    c.angularYMotion == JointMotion::Free && c.angularZMotion == JointMotion::Free;
        if (ball) {
            j.constraint = std::make_unique<btPoint2PointConstraint>(*a->body, bodyB, frameA.getOrigin(),
                                                                     frameB.getOrigin());
        } else {
            auto d = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, frameA, frameB);
            SetLinear(*d, 0, c.xMotion, c.linearLimit);
            SetLinear(*d, 1, c.yMotion, c.linearLimit);
            SetLinear(*d, 2, c.zMotion, c.linearLimit);
            SetAngular(*d, 3, c.angularXMotion, c.lowAngularXLimit, c.highAngularXLimit);
            SetAngular(*d, 4, c.angularYMotion, -c.angularYLimit, c.angularYLimit);
            SetAngular(*d, 5, c.angularZMotion, -c.angularZLimit, c.angularZLimit);
            JointMotion lin[3] = {c.xMotion, c.yMotion, c.zMotion};
            for (int i = 0; i < 3; ++i)
                if (c.positionSpring > 0 && lin[i] != JointMotion::Locked) {
                    d->enableSpring(i, true);
                    d->setStiffness(i, c.positionSpring);
                    d->setDamping(i, c.positionDamper);
                    d->setEquilibriumPoint(i, 0);
                }
            j.constraint = std::move(d);
        }
    } else if (character) {
        const CharacterJoint& c = *character;
        auto d = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, bodyB, frameA, frameB);
        for (int i = 0; i < 3; ++i) d->setLimit(i, 0, 0);
        d->setLimit(3, Rad(c.lowTwistLimit), Rad(c.highTwistLimit));
        d->setLimit(4, -Rad(c.swing1Limit), Rad(c.swing1Limit));
        d->setLimit(5, -Rad(c.swing2Limit), Rad(c.swing2Limit));
        // Bullet's default stop ERP of 0.2 also caps the speed towards a limit at a fifth of the gap per
        // step, which brakes limbs well before they reach it.
        for (int axis = 3; axis < 6; ++axis) d->setParam(BT_CONSTRAINT_STOP_ERP, 1, axis);
        j.constraint = std::move(d);
    } else {
        return;
    }
    j.a = a;
    j.b = b;
    ++a->joints;
    if (b) ++b->joints;
    j.pivotA = frameA.getOrigin();
    j.pivotB = b ? frameB.getOrigin() : ToBt(worldConnected);
    j.dirty = false;
    world.addConstraint(j.constraint.get(), !jc.enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorldImpl::UpdateTwistSprings(float h) {
    for (auto& jp : joints) {
        JointState& j = *jp;
        if (!j.constraint) continue;
        CharacterJoint* cj = j.character;
        if (!cj) continue;
        auto& d = static_cast<btGeneric6DofSpring2Constraint&>(*j.constraint);
        float lo = Rad(cj->lowTwistLimit), hi = Rad(cj->highTwistLimit);
        const SoftJointLimitSpring& s = cj->twistLimitSpring;
        int side = 0;
        if (s.spring > 0) {
            // Bullet's limit stops a limb dead when this step would carry it past the edge, so a limb
            // pushed against the range never gets beyond it: switch on from the angle this step would reach.
            btScalar twist;
            btVector3 axis;
            Twist(d, twist, axis);
            float rate = (j.a->body->getAngularVelocity() -
                          (j.b ? j.b->body->getAngularVelocity() : btVector3(0, 0, 0)))
                             .dot(axis);
            float angle = twist + rate * h;
            side = angle > hi - kEdge ? 1 : angle < lo + kEdge ? -1 : 0;
        }
        // The setters only store what they are given: a joint whose twist settings are as last step's
        // (nearly all of them, nearly always) is left alone.
        const TwistSetting want{lo, hi, side, side != 0 ? s.spring : 0, side != 0 ? s.damper : 0};
        if (j.twistApplied && *j.twistApplied == want) continue;
        if (side != 0) {
            // Beyond the range: the limit steps aside and the spring pulls back to the crossed edge.
            d.setLimit(3, side > 0 ? lo : -SIMD_PI, side > 0 ? SIMD_PI : hi);
            d.enableSpring(3, true);
            d.setEquilibriumPoint(3, side > 0 ? hi : lo);
            d.setStiffness(3, s.spring, false);
            d.setDamping(3, s.damper, false);
        } else {
            if (j.twistApplied && j.twistApplied->side != 0) d.enableSpring(3, false);
            d.setLimit(3, lo, hi);
        }
        j.twistApplied = want;
    }
}

void PhysicsWorldImpl::ProjectJoints() {
    for (auto& jp : joints) {
        JointState& j = *jp;
        if (!j.constraint || !j.comp->enableProjection || j.a->kinematic) continue;
        btVector3 wa = j.a->body->getCenterOfMassTransform() * j.pivotA;
        btVector3 wb = j.b ? j.b->body->getCenterOfMassTransform() * j.pivotB : j.pivotB;
        btVector3 gap = (wb - wa) * j.a->body->getLinearFactor();  // a body held on an axis stays on it
        if (gap.length() <= j.comp->projectionDistance) continue;
        btTransform t = j.a->body->getCenterOfMassTransform();
        t.setOrigin(t.getOrigin() + gap);
        j.a->body->setCenterOfMassTransform(t);
    }
}

}  // namespace rf
