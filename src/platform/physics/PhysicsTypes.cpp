/*
 * Binds the string keys of template data to C++ data members, so a component can be filled in by
 * key. Each type gets a chain of Field calls on what the Registry returns for it, and two local
 * lambdas add the keys that colliders and joints share before the type's own keys follow. The keys
 * are the data format: renaming a member is harmless to existing data, while renaming a string is
 * not.
 */
#include "platform/physics/PhysicsTypes.h"

#include "engine/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rf {

void RegisterPhysicsTypes() {
    auto& r = Registry::Get();
    // Several keys differ from their members, such as "mass" for massKg. AddBody reads mass,
    // bounciness and the flags when it creates the body, whereas PrePass reads drag, the spin
    // limit and gravity on each step. With drag 0.5 and a step of 0.02 s, velocity is scaled by 1
    // - 0.5 * 0.02 = 0.99.
    r.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::massKg)
        .Field("drag", &Rigidbody::linearDrag)
        .Field("angularDrag", &Rigidbody::rotationalDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxOmega)
        .Field("bounciness", &Rigidbody::bounce)
        .Field("useGravity", &Rigidbody::gravityOn)
        .Field("isKinematic", &Rigidbody::kinematic)
        .Field("detectCollisions", &Rigidbody::collides)
        .Field("constraints", &Rigidbody::freezeFlags);

    // Generic because Register is instantiated per type; returning b lets the caller chain that
    // type's own fields.
    auto collider = [](auto b) {
        // The first Sync that builds the shape multiplies center by the transform's scale: 0.3 at
        // scale 2 gives an offset of 0.6. The shape is then kept, so values must be in place
        // before it.
        b.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
        return b;
    };
    collider(r.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
    collider(r.Register<SphereCollider>("SphereCollider")).Field("radius", &SphereCollider::radius);
    collider(r.Register<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);

    // A record rather than a component: it appears as a nested object inside a joint, as in
    // twistLimitSpring.
    r.RegisterRecord<SoftJointLimitSpring>("SoftJointLimitSpring")
        .Field("spring", &SoftJointLimitSpring::spring)
        .Field("damper", &SoftJointLimitSpring::damper);
    auto joint = [](auto b) {
        b.Field("connectedBody", &Joint::connectedBody)
            .Field("anchor", &Joint::anchor)
            .Field("axis", &Joint::axis)
            .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
            .Field("connectedAnchor", &Joint::connectedAnchor)
            .Field("enableCollision", &Joint::enableCollision)
            .Field("enableProjection", &Joint::enableProjection)
            .Field("projectionDistance", &Joint::projectionDistance);
        return b;
    };
    joint(r.Register<CharacterJoint>("CharacterJoint"))
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("twistLimitSpring", &CharacterJoint::twistLimitSpring);
    joint(r.Register<ConfigurableJoint>("ConfigurableJoint"))
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("positionSpring", &ConfigurableJoint::positionSpring)
        .Field("positionDamper", &ConfigurableJoint::positionDamper);

    // Step applies these forces before PrePass turns pending changes into velocity, so they count
    // in the same step.
    r.Register<ConstantForce>("ConstantForce")
        .Field("force", &ConstantForce::force)
        .Field("relativeForce", &ConstantForce::relativeForce)
        .Field("torque", &ConstantForce::torque)
        .Field("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace rf
