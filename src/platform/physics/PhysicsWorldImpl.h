#pragma once
// The world's internals: Bullet objects and the records that tie them to components. Only the physics
// adapter's sources include this.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/Collision.h"
#include "engine/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace rf {

class Collider;
class ConstantForce;
class CharacterJoint;
class Joint;
class Rigidbody;
struct BodyState;

/// Which layers each layer collides with, as the project settings hold it.
using LayerMatrix = std::array<uint32_t, 32>;

// btCollisionObject user index: what the user pointer is.
enum ObjectKind : int { kKindBody = 1, kKindStatic = 2 };

struct ColliderState {
    Collider* comp = nullptr;
    uint32_t id = 0;            // registration order; keys contact pairs and orders results
    BodyState* body = nullptr;  // owning body, or null for static scenery
    int childIndex = -1;        // index in the body's compound while attached
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale{1, 1, 1};
    std::unique_ptr<btCollisionObject> staticObject;  // when static
    btTransform offset = btTransform::getIdentity();  // centre offset in the object's frame (scaled)
    uint64_t chainVersion = 0;  // static: versions up the transform chain when last placed
    int layer = -1;             // static: layer the proxy was filtered with
    uint32_t mask = 0;
    bool ownerPending = false;  // its owning body (or none) is to be found again at the next sync
};

/// A basis no body has: NaN throughout.
inline btMatrix3x3 UnwrittenBasis() {
    const btScalar n = std::numeric_limits<btScalar>::quiet_NaN();
    return btMatrix3x3(n, n, n, n, n, n, n, n, n);
}

struct BodyState {
    Rigidbody* comp = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // made for a body of several colliders
    std::vector<ColliderState*> colliders;  // compound children, in order
    BodyState* ancestor = nullptr;          // nearest body above in the transform tree, for pose writes
    int below = 0;                          // bodies that have this one as their ancestor
    int joints = 0;                         // built joints that tie this body
    int writtenStep = -1;                   // step whose pose went into the transform
    Vec3 writtenPosition{};
    Quat writtenRotation{};
    // The centre-of-mass basis writtenRotation was taken from: while the body's basis is still this one,
    // its rotation is still writtenRotation. Unset (NaN, equal to nothing) until the first write and
    // after a shape rebuild, which may move the centre-of-mass frame within the body.
    btMatrix3x3 writtenBasis = UnwrittenBasis();
    bool direct = false;  // one collider: its shape is the body's shape, centred on the centre of mass
    btTransform com = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btTransform comInverse = btTransform::getIdentity();  // its inverse, taken once per shape build
    btVector3 localInertia{1, 1, 1};
    bool shapeDirty = true;
    bool inWorld = false;  // in Bullet's world; a body without collisions is moved by PrePass alone
    bool kinematic = false;     // what Bullet was last set to
    int depth = 0;              // transform depth, for parent-first pose writes
    uint64_t parentChain = 0;   // which transforms are above it, when depth and ancestor were found
    uint64_t chainVersion = 0;  // versions up the transform chain after the last sync with the pose
    int layer = -1;
    uint32_t mask = 0;
    // Queued velocity changes (m/s, rad/s) and accelerations (m/s², rad/s²) for the next step.
    btVector3 dvLin{0, 0, 0}, dvAng{0, 0, 0}, accLin{0, 0, 0}, accAng{0, 0, 0};
    bool pending = false;
    btVector3 preStepVelocity{0, 0, 0};  // linear velocity before the solver, for impact speeds
};

/// The convex shapes of a body with their poses in its centre-of-mass frame.
int ShapeCount(const BodyState& s);
const btConvexShape* ShapeAt(const BodyState& s, int i);
btTransform ShapePose(const BodyState& s, int i);

/// The twist limit and spring last given to a character joint's constraint.
struct TwistSetting {
    float lo = 0, hi = 0;
    int side = 0;  // +1 beyond high, -1 beyond low (the spring is on), 0 within the range
    float spring = 0, damper = 0;
    bool operator==(const TwistSetting&) const = default;
};

struct JointState {
    Joint* comp = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyState* a = nullptr;
    BodyState* b = nullptr;                      // null: tied to the world
    btVector3 pivotA{0, 0, 0}, pivotB{0, 0, 0};  // anchors in the bodies' centre-of-mass frames (B: world)
    bool dirty = true;
    CharacterJoint* character = nullptr;  // comp as a character joint (twist spring), found once per build
    // Character joint: the twist limit and spring last given (its side says whether the spring is on);
    // none since the constraint was built.
    std::optional<TwistSetting> twistApplied;
};

struct ContactPair {
    uint64_t key = 0;
    ColliderState* c[2] = {nullptr, nullptr};
    BodyState* b[2] = {nullptr, nullptr};
    std::vector<ContactPoint> points;  // normals point towards side 0
    bool asleep = false;
};

/// Contact pair key to its place in the step's list: open addressing over one flat array, since the list is
/// taken afresh every step and a node-based map allocated once for every pair touching. Keys are never 0
/// (collider ids start at 1), so 0 marks a free slot.
class ContactKeyIndex {
  public:
    void clear() {
        if (used == 0) return;
        std::fill(slots.begin(), slots.end(), Slot{});
        used = 0;
    }
    /// The index stored for `key`, storing `index` first when there is none; second is whether it was.
    std::pair<size_t, bool> try_emplace(uint64_t key, size_t index) {
        auto [slot, added] = Claim(key);
        if (added) slot->index = index;
        return {slot->index, added};
    }
    void assign(uint64_t key, size_t index) { Claim(key).first->index = index; }
    bool contains(uint64_t key) const { return !slots.empty() && slots[Probe(key)].key == key; }

  private:
    struct Slot {
        uint64_t key = 0;
        size_t index = 0;
    };
    static size_t Hash(uint64_t k) { return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> 32); }
    /// The slot holding `key`, or the free one where it would go.
    size_t Probe(uint64_t key) const {
        const size_t mask = slots.size() - 1;
        size_t i = Hash(key) & mask;
        while (slots[i].key != 0 && slots[i].key != key) i = (i + 1) & mask;
        return i;
    }
    /// The slot for `key`, taken for it when it had none (second: it was).
    std::pair<Slot*, bool> Claim(uint64_t key) {
        if (2 * (used + 1) > slots.size()) Grow();
        Slot& s = slots[Probe(key)];
        if (s.key == key) return {&s, false};
        s.key = key;
        ++used;
        return {&s, true};
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used = 0;
        for (const Slot& s : old)
            if (s.key != 0) {
                slots[Probe(s.key)] = s;
                ++used;
            }
    }
    std::vector<Slot> slots;  // a power of two long, at most half full
    size_t used = 0;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    btCompoundShape noShape{true, 0};                       // the shape of every body without colliders
    std::vector<std::unique_ptr<BodyState>> bodies;         // registration order
    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
    std::vector<std::unique_ptr<JointState>> joints;
    std::vector<ConstantForce*> constantForces;
    std::vector<BodyState*> writeOrder;  // bodies parent first
    // Colliders whose owner may have changed: new ones, those of a body that came or went.
    std::vector<ColliderState*> ownerPending;
    bool topologyDirty = false;
    // What the filters were last refreshed against; ray casts refresh them only when one has changed.
    uint64_t filteredLayerChanges = ~0ull;
    LayerMatrix filteredMatrix{};
    bool structureDirty = false;  // some body's shape or some joint waits for the next Sync
    bool writeOrderDirty = true;
    uint32_t nextId = 1;
    int steps = 0;
    long placedByHand = 0;

    std::vector<ContactPair> contacts;  // touching after the last step
    ContactKeyIndex contactIndex;
    std::vector<ContactPair> previousContacts;
    std::vector<std::vector<ContactPoint>> sparePoints;
    ContactKeyIndex previousIndex;

    // Registration, called by the components.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void AddConstantForce(ConstantForce* f);
    void RemoveConstantForce(ConstantForce* f);

    /// Resolves collider ownership, rebuilds shapes and joints that changed. Cheap when nothing did.
    void Sync();
    bool NeedsSync() const;

    // Body plumbing.
    void ApplyKinematic(BodyState& s);
    /// Puts the body into Bullet's world or takes it out, as its detectCollisions asks.
    void ApplyCollisions(BodyState& s);
    void ApplyConstraints(BodyState& s);
    void ApplyMass(BodyState& s);
    void RebuildShape(BodyState& s);
    void PlaceBodyFromTransform(BodyState& s);
    void RebuildWriteOrder();
    /// Puts a new body with no bodies below it into a write order that is up to date.
    void InsertInWriteOrder(BodyState& s);
    void EraseFromWriteOrder(const BodyState& s);
    /// Finds the body's depth and nearest body above.
    void PlaceInTree(BodyState& s);
    /// Sets the proxy's group and mask from the object's layer and the matrix (force: even when unchanged).
    void UpdateFilter(BodyState& s, bool force, const LayerMatrix& matrix);
    void UpdateFilter(ColliderState& c, bool force, const LayerMatrix& matrix);
    void DetachCollider(ColliderState& c);
    /// The collider's owner is found again at the next sync.
    void MarkOwnerPending(ColliderState& c);
    void DropJointsOf(BodyState& s);
    void BuildJoint(JointState& j);
    void DestroyJoint(JointState& j);
    void UpdateTwistSprings(float h);
    void ProjectJoints();

    // Step phases.
    void ReadTransforms();
    /// Layer or collision-matrix changes reach the broadphase.
    void RefreshLayers();
    /// Layer changes reach the broadphase groups, all a query reads (a changed matrix, which only
    /// decides which pairs collide, waits for the next step).
    void RefreshGroups();
    void RefreshFilters(const LayerMatrix& matrix);
    void PrePass(float h);
    void WritePoses();
    void GatherContacts();
    void DeliverContacts();

    /// Drops the contacts `gone` picks; the index is rebuilt only when one went (a bullet that touched
    /// nothing is removed every frame of a fight).
    template <class Pred>
    void DropContacts(Pred gone) {
        if (std::erase_if(contacts, gone) == 0) return;
        contactIndex.clear();
        for (size_t i = 0; i < contacts.size(); ++i) contactIndex.assign(contacts[i].key, i);
    }

    BodyState* Find(const Rigidbody* rb) const;
    /// World transform of the object a body belongs to (its centre-of-mass frame undone).
    btTransform ObjectPose(const BodyState& s) const;
};

/// Combined version of a transform and its ancestors: changes whenever any of their local poses changes.
uint64_t ChainVersion(const Transform& t);
/// Identity of the chain of transforms above one: changes when it, or anything above it, is re-parented.
uint64_t ParentChain(const Transform& t);

}  // namespace rf
