#include "character/CharacterStayInDimension.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {
// How far off the plane (m) a held body's centre of mass may be before it is put back; far above the
// rounding of a pose written back from the simulation.
constexpr float kPlaneTolerance = 1e-3f;
// The same for anything moved only by its transform: a child's world x rebuilt from its parent is rarely
// exactly 0, and putting it back every frame would move a kinematic body by hand every step.
constexpr float kRoundingTolerance = 1e-5f;
}  // namespace

void CharacterStayInDimension::OnEnable() {
    held.Reset();
    if (!HoldsPosition()) return;
    if (Rigidbody* rb = GetComponent<Rigidbody>()) {
        rb->SetHeldOnPlane(true);
        held.Reset(rb);
    }
    Vec3 p = transform().position();
    if (p.x != 0) transform().SetPosition({0, p.y, p.z});
}

void CharacterStayInDimension::OnDisable() {
    if (Rigidbody* rb = held.Get()) rb->SetHeldOnPlane(false);
    held.Reset();
}

void CharacterStayInDimension::LateUpdate() {
    Transform& t = transform();
    if (HoldsPosition()) {
        const Rigidbody* rb = held.Get();
        if (rb && rb->IsSimulated() && !rb->isKinematic()) {
            // The solver keeps a held body's x; only a move by hand (a respawn, a teleport) takes its centre
            // of mass off the plane. That is read from the transform, so a part its parent already moved
            // back is seen as back. A body untouched since the step, and on the plane there, is where the
            // transform says, and is passed without rebuilding its pose from the chain above.
            if (rb->MovedByHand() || std::fabs(rb->worldCenterOfMass().x) > kPlaneTolerance) {
                float x = rb->centerOfMassByTransform().x;
                if (std::fabs(x) > kPlaneTolerance) t.SetPosition(t.position() - Vec3{x, 0, 0});
            }
        } else {
            Vec3 p = t.position();
            if (std::fabs(p.x) > kRoundingTolerance) t.SetPosition({0, p.y, p.z});
        }
    }
    if (type == Type::rotation || type == Type::positionAndRotation) {
        if (const Transform* parent = t.parent()) {
            Vec3 f = parent->forward();
            f.x = 0;
            if (!IsZero(f)) t.SetRotation(Quat::LookRotation(f, Vec3::Up()));
        }
    }
}

}  // namespace rf
