#include "character/CharacterStayInDimension.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {
// How far off the plane (m) a held body's centre of mass may be before it is put back; far above the
// rounding of a pose written back from the simulation.
constexpr float kPlaneTolerance = 1e-3f;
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
        // The solver keeps a held body's x; only a move by hand (a respawn, a teleport) takes it off the
        // plane, and then it is put back as anything else is. Parents come first, so a part moved back
        // with its parent reads as moved and is checked by its transform.
        const Rigidbody* rb = held.Get();
        bool solverHolds = rb && rb->IsSimulated() && !rb->isKinematic() && !rb->MovedByHand() &&
                           std::fabs(rb->worldCenterOfMass().x) <= kPlaneTolerance;
        if (!solverHolds) {
            Vec3 p = t.position();
            if (p.x != 0) t.SetPosition({0, p.y, p.z});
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
