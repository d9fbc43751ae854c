#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/ProjectSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

PhysicsWorld* gCurrent = nullptr;

bool IsDynamic(const btCollisionObject* o) {
    return o->getUserIndex() == kKindBody &&
           !(o->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
}

// Layer test of the collision matrix, and no pairs between two bodies that cannot move each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return IsDynamic(o0) || IsDynamic(o1);
    }
};
PairFilter gPairFilter;

// Bullet's narrow phase is not symmetric in its two shapes: a body resting on scenery gets slightly
// tilted normals when the scenery comes first, which the broadphase's order (oldest proxy first) usually
// makes it. A compound always put its own child first; keep that order for bodies that use their shape
// directly, so both collide alike. The pair keeps the proxies' order for the pair cache.
void BodyFirstNearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool swap = o0->getUserIndex() != kKindBody && o1->getUserIndex() == kKindBody;
    if (swap) std::swap(pair.m_pProxy0, pair.m_pProxy1);
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (swap) std::swap(pair.m_pProxy0, pair.m_pProxy1);
}

}  // namespace

uint64_t ChainVersion(const Transform& t) {
    uint64_t v = 0;
    for (const Transform* at = &t; at; at = at->parent()) v = v * 0x100000001b3ull + at->version() + 1;
    return v;
}

uint64_t ParentChain(const Transform& t) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const Transform* at = t.parent(); at; at = at->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(at)) * 0x100000001b3ull;
    return h;
}

static btTransform TransformPose(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

static Vec3 AbsScale(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// ---- World -----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : p(std::make_unique<PhysicsWorldImpl>(*this)) {
    previous = gCurrent;
    gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
    p.reset();
    if (gCurrent == this) gCurrent = previous;
}

PhysicsWorld* PhysicsWorld::Current() {
    return gCurrent;
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
    world.setGravity(btVector3(0, 0, 0));  // gravity is added in the pre-pass, per body
    world.getPairCache()->setOverlapFilterCallback(&gPairFilter);
    dispatcher.setNearCallback(BodyFirstNearCallback);
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (auto& j : joints) {
        DestroyJoint(*j);
        j->comp->state = nullptr;
        j->comp->world = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->comp->state = nullptr;
        b->comp->world = nullptr;
    }
    for (auto& c : colliders) {
        if (c->staticObject) world.removeCollisionObject(c->staticObject.get());
        c->comp->state = nullptr;
        c->comp->world = nullptr;
    }
    for (ConstantForce* f : constantForces) f->world = nullptr;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(p->bodies.size());
}
int PhysicsWorld::StaticColliderCount() const {
    int n = 0;
    for (auto& c : p->colliders) n += c->staticObject ? 1 : 0;
    return n;
}
int PhysicsWorld::JointCount() const {
    int n = 0;
    for (auto& j : p->joints) n += j->constraint ? 1 : 0;
    return n;
}
int PhysicsWorld::ContactPairCount() const {
    return static_cast<int>(p->contacts.size());
}
int PhysicsWorld::StepCount() const {
    return p->steps;
}
long PhysicsWorld::PlacedByHandCount() const {
    return p->placedByHand;
}

uint64_t PhysicsWorld::StateHash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    };
    for (auto& b : p->bodies) {
        const btRigidBody& rb = *b->body;
        const btTransform& t = rb.getCenterOfMassTransform();
        btQuaternion q = t.getRotation();
        for (int i = 0; i < 3; ++i) mix(t.getOrigin()[i]);
        mix(q.x()), mix(q.y()), mix(q.z()), mix(q.w());
        for (int i = 0; i < 3; ++i) mix(rb.getLinearVelocity()[i]);
        for (int i = 0; i < 3; ++i) mix(rb.getAngularVelocity()[i]);
    }
    return h;
}

void PhysicsWorld::Step(float h) {
    if (h <= 0) return;
    PhysicsWorldImpl& w = *p;
    w.ReadTransforms();
    w.Sync();
    for (ConstantForce* f : w.constantForces) f->Apply();
    w.PrePass(h);
    w.UpdateTwistSprings(h);
    w.world.stepSimulation(h, 0, h);
    w.ProjectJoints();
    w.WritePoses();
    w.GatherContacts();
    ++w.steps;
    w.DeliverContacts();
}

// ---- Registration ----------------------------------------------------------------------------------

BodyState* PhysicsWorldImpl::Find(const Rigidbody* rb) const {
    return rb ? rb->state : nullptr;
}

btTransform PhysicsWorldImpl::ObjectPose(const BodyState& s) const {
    return s.body->getCenterOfMassTransform() * s.comInverse;
}

/// Takes one record out of a registration list, keeping the order of the rest. The newest records
/// (short-lived projectiles) are at the end, so the search starts there.
template <class State>
static void EraseState(std::vector<std::unique_ptr<State>>& list, const State* s) {
    auto at = std::find_if(list.rbegin(), list.rend(),
                           [s](const std::unique_ptr<State>& p) { return p.get() == s; });
    if (at != list.rend()) list.erase(std::next(at).base());
}

void PhysicsWorldImpl::AddBody(Rigidbody* rb) {
    if (rb->state) return;
    auto s = std::make_unique<BodyState>();
    s->comp = rb;
    s->id = nextId++;
    btRigidBody::btRigidBodyConstructionInfo info(rb->massKg, nullptr, &noShape, btVector3(1, 1, 1));
    info.m_linearDamping = info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    info.m_restitution = rb->bounce;
    s->body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *s->body;
    b.setFlags((b.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.setGravity(btVector3(0, 0, 0));
    b.setUserPointer(s.get());
    b.setUserIndex(kKindBody);
    b.setCenterOfMassTransform(TransformPose(rb->transform()));
    s->localInertia = btVector3(0.1f, 0.1f, 0.1f);
    s->chainVersion = ChainVersion(rb->transform());
    rb->state = s.get();
    s->kinematic = false;
    ApplyMass(*s);
    ApplyKinematic(*s);
    ApplyConstraints(*s);
    s->layer = rb->gameObject().layer();
    ApplyCollisions(*s);
    BodyState* added = s.get();
    bodies.push_back(std::move(s));
    topologyDirty = structureDirty = true;
    // Colliders on it and below it may belong to it now rather than to a body higher up or to the scenery.
    bool bodiesBelow = false;
    std::vector<const GameObject*> under{&rb->gameObject()};
    while (!under.empty()) {
        const GameObject* o = under.back();
        under.pop_back();
        for (auto& comp : o->Components()) {
            if (auto* c = ComponentCast<Collider>(comp.get()); c && c->state && c->world == &owner)
                MarkOwnerPending(*c->state);
            else if (auto* b = ComponentCast<Rigidbody>(comp.get()); b && b != rb && b->state && b->world == &owner)
                bodiesBelow = true;
        }
        for (const Transform* k : o->transform.children()) under.push_back(&k->gameObject());
    }
    // A body with other bodies below it changes their nearest body above: that takes the whole walk.
    if (bodiesBelow) writeOrderDirty = true;
    if (!writeOrderDirty) InsertInWriteOrder(*added);
}

void PhysicsWorldImpl::EraseFromWriteOrder(const BodyState& s) {
    // Sorted by depth, the order has the body among those of its depth, the newest last.
    if (!writeOrderDirty) {
        auto [from, to] =
            std::equal_range(writeOrder.begin(), writeOrder.end(), &s,
                             [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
        for (auto at = to; at != from; --at)
            if (*(at - 1) == &s) {
                writeOrder.erase(at - 1);
                return;
            }
    }
    std::erase(writeOrder, &s);
}

void PhysicsWorldImpl::InsertInWriteOrder(BodyState& s) {
    // A body with no bodies below it (most new ones: projectiles, crates) goes in at its depth, after the
    // bodies registered before them, where the walk would put it.
    PlaceInTree(s);
    auto at = std::upper_bound(writeOrder.begin(), writeOrder.end(), s.depth,
                               [](int depth, const BodyState* b) { return depth < b->depth; });
    writeOrder.insert(at, &s);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* rb) {
    BodyState* s = rb->state;
    if (!s) return;
    DropJointsOf(*s);
    for (ColliderState* c : s->colliders) {
        c->body = nullptr;
        c->childIndex = -1;
        MarkOwnerPending(*c);
    }
    s->colliders.clear();
    if (s->inWorld) {
        world.removeRigidBody(s->body.get());
        // Contacts come from Bullet's world alone: a body outside it has none to drop.
        DropContacts([s](const ContactPair& c) { return c.b[0] == s || c.b[1] == s; });
    }
    EraseFromWriteOrder(*s);
    if (s->ancestor) --s->ancestor->below;
    // Bodies that had this one as their nearest body above need the walk to find their next one; the
    // others keep their order without it.
    if (s->below > 0) {
        for (BodyState* b : writeOrder)
            if (b->ancestor == s) b->ancestor = nullptr;
        writeOrderDirty = true;
    }
    rb->state = nullptr;
    EraseState(bodies, s);
    topologyDirty = true;
}

void PhysicsWorldImpl::AddCollider(Collider* c) {
    if (c->state) return;
    auto s = std::make_unique<ColliderState>();
    s->comp = c;
    s->id = nextId++;
    c->state = s.get();  // the shape is built at the next sync, once the caller has set its fields
    MarkOwnerPending(*s);
    colliders.push_back(std::move(s));
}

void PhysicsWorldImpl::MarkOwnerPending(ColliderState& c) {
    topologyDirty = true;
    if (c.ownerPending) return;
    c.ownerPending = true;
    ownerPending.push_back(&c);
}

void PhysicsWorldImpl::DetachCollider(ColliderState& c) {
    if (c.body) {
        std::erase(c.body->colliders, &c);
        c.body->shapeDirty = structureDirty = true;
        c.body = nullptr;
        c.childIndex = -1;
    }
    if (c.staticObject) {
        world.removeCollisionObject(c.staticObject.get());
        c.staticObject.reset();
    }
}

void PhysicsWorldImpl::RemoveCollider(Collider* c) {
    ColliderState* s = c->state;
    if (!s) return;
    // The owning body keeps simulating with its other colliders; rebuild its shape now so that
    // contacts and queries stop seeing this one at once.
    BodyState* body = s->body;
    // Only scenery and the colliders of a body in Bullet's world touch anything (a projectile's body goes
    // first, and out of the world).
    const bool mayTouch = s->staticObject || (body && body->inWorld);
    DetachCollider(*s);
    if (body) RebuildShape(*body);
    if (mayTouch) DropContacts([s](const ContactPair& p) { return p.c[0] == s || p.c[1] == s; });
    if (s->ownerPending) std::erase(ownerPending, s);
    c->state = nullptr;
    EraseState(colliders, s);
}

void PhysicsWorldImpl::AddJoint(Joint* j) {
    if (j->state) return;
    auto s = std::make_unique<JointState>();
    s->comp = j;
    s->id = nextId++;
    j->state = s.get();
    joints.push_back(std::move(s));
    structureDirty = true;
}

void PhysicsWorldImpl::RemoveJoint(Joint* j) {
    JointState* s = j->state;
    if (!s) return;
    DestroyJoint(*s);
    j->state = nullptr;
    std::erase_if(joints, [s](const std::unique_ptr<JointState>& p) { return p.get() == s; });
}

void PhysicsWorldImpl::AddConstantForce(ConstantForce* f) {
    if (std::find(constantForces.begin(), constantForces.end(), f) == constantForces.end())
        constantForces.push_back(f);
}

void PhysicsWorldImpl::RemoveConstantForce(ConstantForce* f) {
    std::erase(constantForces, f);
}

// ---- Structure ------------------------------------------------------------------------------------

bool PhysicsWorldImpl::NeedsSync() const {
    return topologyDirty || structureDirty;
}

static Rigidbody* OwnerOf(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().Components())
            if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->IsSimulated()) return rb;
    return nullptr;
}

void PhysicsWorldImpl::Sync() {
    if (topologyDirty) {
        topologyDirty = false;
        // Only colliders that came, or whose body came or went, can have a new owner; taken in
        // registration order, as a pass over every collider would meet them.
        std::vector<ColliderState*> pending = std::move(ownerPending);
        ownerPending.clear();
        std::sort(pending.begin(), pending.end(),
                  [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
        for (ColliderState* c : pending) {
            c->ownerPending = false;
            if (!c->shape) {
                Vec3 scale = c->comp->transform().lossyScale();
                c->shapeScale = AbsScale(scale);
                c->shape.reset(c->comp->CreateShape(c->shapeScale));
                c->offset = btTransform(btQuaternion::getIdentity(), ToBt(Scale(c->comp->center, scale)));
            }
            BodyState* want = Find(OwnerOf(*c->comp));
            if (want && want == c->body) continue;
            if (!want && c->staticObject) continue;
            DetachCollider(*c);
            if (want) {
                c->body = want;
                want->colliders.push_back(c);
                want->shapeDirty = true;
            } else {
                c->staticObject = std::make_unique<btCollisionObject>();
                btCollisionObject& o = *c->staticObject;
                o.setCollisionShape(c->shape.get());
                o.setWorldTransform(TransformPose(c->comp->transform()) * c->offset);
                o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                o.setActivationState(ISLAND_SLEEPING);
                o.setFriction(0.6f);
                // Bullet multiplies the two sides' restitution: scenery at 1 lets the body's own value rule.
                o.setRestitution(1);
                o.setUserPointer(c);
                o.setUserIndex(kKindStatic);
                c->chainVersion = ChainVersion(c->comp->transform());
                c->layer = c->comp->gameObject().layer();
                world.addCollisionObject(&o, 0, 0);
                UpdateFilter(*c, true, ProjectSettings::Current().collisionMatrix);
            }
        }
    }
    for (auto& b : bodies)
        if (b->shapeDirty) RebuildShape(*b);
    for (auto& j : joints)
        if (j->dirty) BuildJoint(*j);
    structureDirty = false;
    if (writeOrderDirty) RebuildWriteOrder();
}

void PhysicsWorldImpl::RebuildWriteOrder() {
    writeOrderDirty = false;
    writeOrder.clear();
    for (auto& b : bodies) b->below = 0;
    for (auto& b : bodies) {
        PlaceInTree(*b);
        writeOrder.push_back(b.get());
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
}

void PhysicsWorldImpl::PlaceInTree(BodyState& s) {
    // The nearest body above, found on the way up; most bodies (projectiles, crates) have no parent at all.
    s.depth = 0;
    s.ancestor = nullptr;
    const Transform& own = s.comp->transform();
    for (const Transform* t = own.parent(); t; t = t->parent()) {
        ++s.depth;
        if (s.ancestor) continue;
        if (const Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state && rb->world == &owner)
            s.ancestor = rb->state;
    }
    s.parentChain = ParentChain(own);
    if (s.ancestor) ++s.ancestor->below;
}

void PhysicsWorldImpl::RebuildShape(BodyState& s) {
    s.shapeDirty = false;
    // Collider poses relative to the body come from the transforms alone. The body goes where its
    // transforms are when they moved since the last step (a new body, or a move before this call, which
    // the next step would otherwise apply on top), else it stays where the simulation has it.
    const Transform& t = s.comp->transform();
    btTransform transformPose = TransformPose(t);
    btTransform objectPose = ChainVersion(t) != s.chainVersion ? transformPose : ObjectPose(s);
    if (s.inWorld) world.removeRigidBody(s.body.get());
    // Only a body of several colliders has a compound of its own; one collider is the body's shape.
    if (s.colliders.size() > 1 && !s.compound) s.compound = std::make_unique<btCompoundShape>(true, 0);
    if (s.compound) {
        btCompoundShape& cs = *s.compound;
        while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    }
    std::sort(s.colliders.begin(), s.colliders.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    btTransform toObject = transformPose.inverse();
    auto localPose = [&](const ColliderState& c) {
        return toObject * TransformPose(c.comp->transform()) * c.offset;
    };
    s.direct = s.colliders.size() == 1;
    if (s.direct) {
        // A single convex shape collides much faster on its own than as a compound of one.
        ColliderState* c = s.colliders.front();
        c->childIndex = 0;
        s.com = localPose(*c);
        c->shape->calculateLocalInertia(1, s.localInertia);
    } else if (!s.colliders.empty()) {
        btCompoundShape& cs = *s.compound;
        std::vector<btScalar> masses;
        float totalVolume = 0;
        for (ColliderState* c : s.colliders) totalVolume += c->comp->Volume(c->shapeScale);
        for (size_t i = 0; i < s.colliders.size(); ++i) {
            ColliderState* c = s.colliders[i];
            c->childIndex = static_cast<int>(i);
            cs.addChildShape(localPose(*c), c->shape.get());
            float v = c->comp->Volume(c->shapeScale);
            masses.push_back(totalVolume > 0 ? v / totalVolume
                                             : 1.0f / static_cast<float>(s.colliders.size()));
        }
        btTransform principal;
        btVector3 inertia;
        cs.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        btTransform toPrincipal = principal.inverse();
        for (int i = 0; i < cs.getNumChildShapes(); ++i)
            cs.updateChildTransform(i, toPrincipal * cs.getChildTransform(i), false);
        cs.recalculateLocalAabb();
        s.com = principal;
        s.localInertia = inertia;  // per kilogram: the masses above sum to 1
    } else {
        s.com.setIdentity();
        s.localInertia = btVector3(0.1f, 0.1f, 0.1f);  // a solid ball of 0.5 m radius
    }
    s.comInverse = s.com.inverse();
    btCollisionShape* shape = &noShape;
    if (s.direct)
        shape = s.colliders.front()->shape.get();
    else if (!s.colliders.empty())
        shape = s.compound.get();
    s.body->setCollisionShape(shape);
    ApplyMass(s);
    btVector3 v = s.body->getLinearVelocity(), w = s.body->getAngularVelocity();
    s.body->setCenterOfMassTransform(objectPose * s.com);
    s.writtenBasis = UnwrittenBasis();  // the centre-of-mass frame may have turned under the same basis
    s.body->setLinearVelocity(v);
    s.body->setAngularVelocity(w);
    s.inWorld = false;
    ApplyCollisions(s);
    DropJointsOf(s);  // anchors are kept in the centre-of-mass frame, which may have moved
}

void PhysicsWorldImpl::ApplyCollisions(BodyState& s) {
    const bool want = s.comp->collides;
    if (want == s.inWorld) return;
    if (want) {
        world.addRigidBody(s.body.get(), 0, 0);
        s.inWorld = true;
        UpdateFilter(s, true, ProjectSettings::Current().collisionMatrix);
        return;
    }
    world.removeRigidBody(s.body.get());
    s.inWorld = false;
    DropContacts([&s](const ContactPair& c) { return c.b[0] == &s || c.b[1] == &s; });
}

void PhysicsWorldImpl::ApplyMass(BodyState& s) {
    if (s.kinematic) return;
    float m = s.comp->massKg;
    s.body->setMassProps(m, s.localInertia * m);
    s.body->updateInertiaTensor();
}

void PhysicsWorldImpl::ApplyKinematic(BodyState& s) {
    btRigidBody& b = *s.body;
    bool want = s.comp->kinematic;
    if (want == s.kinematic) return;
    s.kinematic = want;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    s.dvLin = s.dvAng = s.accLin = s.accAng = btVector3(0, 0, 0);
    s.pending = false;
    if (want) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0, btVector3(0, 0, 0));
        b.updateInertiaTensor();
        b.forceActivationState(DISABLE_DEACTIVATION);
        b.setInterpolationWorldTransform(b.getWorldTransform());
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        ApplyMass(s);
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // Pairs were filtered by whether the body moves.
    if (s.inWorld) UpdateFilter(s, true, ProjectSettings::Current().collisionMatrix);
}

void PhysicsWorldImpl::ApplyConstraints(BodyState& s) {
    int f = s.comp->freezeFlags;
    if (s.comp->planeHeld) {
        f |= kFreezePositionX;
        btVector3 v = s.body->getLinearVelocity();
        s.body->setLinearVelocity(btVector3(0, v.y(), v.z()));
    }
    s.body->setLinearFactor(
        btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
    s.body->setAngularFactor(
        btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
}

void PhysicsWorldImpl::UpdateFilter(BodyState& s, bool force, const LayerMatrix& matrix) {
    int layer = s.comp->gameObject().layer();
    uint32_t mask = s.colliders.empty() ? 0u : matrix[layer];
    if (!force && layer == s.layer && mask == s.mask) return;
    s.layer = layer;
    s.mask = mask;
    btBroadphaseProxy* proxy = s.body->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = s.colliders.empty() ? 0 : static_cast<int>(1u << layer);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    world.refreshBroadphaseProxy(s.body.get());
}

void PhysicsWorldImpl::UpdateFilter(ColliderState& c, bool force, const LayerMatrix& matrix) {
    int layer = c.comp->gameObject().layer();
    uint32_t mask = matrix[layer];
    if (!force && layer == c.layer && mask == c.mask) return;
    c.layer = layer;
    c.mask = mask;
    btBroadphaseProxy* proxy = c.staticObject->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(1u << layer);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    world.refreshBroadphaseProxy(c.staticObject.get());
}

int ShapeCount(const BodyState& s) {
    return s.direct ? 1 : s.colliders.empty() ? 0 : s.compound->getNumChildShapes();
}

const btConvexShape* ShapeAt(const BodyState& s, int i) {
    const btCollisionShape* shape =
        s.direct ? s.colliders.front()->shape.get() : s.compound->getChildShape(i);
    return static_cast<const btConvexShape*>(shape);
}

btTransform ShapePose(const BodyState& s, int i) {
    return s.direct ? btTransform::getIdentity() : s.compound->getChildTransform(i);
}

// ---- Step phases -----------------------------------------------------------------------------------

static bool SameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (a[r][c] != b[r][c]) return false;
    return true;
}

static bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    return std::fabs(a.getRotation().dot(b.getRotation())) > 1 - 1e-7f;
}

void PhysicsWorldImpl::ReadTransforms() {
    for (auto& sp : bodies) {
        BodyState& s = *sp;
        const Transform& t = s.comp->transform();
        uint64_t v = ChainVersion(t);
        if (v != s.chainVersion) {
            s.chainVersion = v;
            if (ParentChain(t) != s.parentChain) writeOrderDirty = true;  // re-parented, here or above
            PlaceBodyFromTransform(s);
        }
    }
    for (auto& cp : colliders) {
        ColliderState& c = *cp;
        if (!c.staticObject) continue;
        uint64_t v = ChainVersion(c.comp->transform());
        if (v != c.chainVersion) {
            c.chainVersion = v;
            btTransform pose = TransformPose(c.comp->transform()) * c.offset;
            if (!SamePose(pose, c.staticObject->getWorldTransform())) {
                c.staticObject->setWorldTransform(pose);
                world.updateSingleAabb(c.staticObject.get());
            }
        }
    }
    RefreshLayers();
}

void PhysicsWorldImpl::RefreshLayers() {
    // Nothing to do when no layer and no matrix entry changed since the last pass. Bodies and colliders that
    // come, go or are rebuilt need no pass: whatever puts a proxy into Bullet's world filters it there and
    // then.
    const LayerMatrix& matrix = ProjectSettings::Current().collisionMatrix;
    if (filteredLayerChanges == GameObject::LayerChanges() && filteredMatrix == matrix) return;
    RefreshFilters(matrix);
}

void PhysicsWorldImpl::RefreshGroups() {
    // Every ray cast asks, a hundred projectiles' rays a step: the layer counter is all it compares.
    if (filteredLayerChanges != GameObject::LayerChanges())
        RefreshFilters(ProjectSettings::Current().collisionMatrix);
}

void PhysicsWorldImpl::RefreshFilters(const LayerMatrix& matrix) {
    filteredLayerChanges = GameObject::LayerChanges();
    filteredMatrix = matrix;
    for (auto& s : bodies) UpdateFilter(*s, false, matrix);
    for (auto& c : colliders)
        if (c->staticObject) UpdateFilter(*c, false, matrix);
}

void PhysicsWorldImpl::PlaceBodyFromTransform(BodyState& s) {
    btTransform objectPose = TransformPose(s.comp->transform());
    if (SamePose(objectPose, ObjectPose(s))) return;
    ++placedByHand;
    s.writtenStep = -1;  // the written pose is out of date until the next write
    btTransform target = objectPose * s.com;
    btRigidBody& b = *s.body;
    if (s.kinematic) {
        b.setWorldTransform(target);  // Bullet turns the move into a velocity that pushes
    } else {
        b.setCenterOfMassTransform(target);
        b.activate(true);
    }
    if (b.getBroadphaseHandle()) world.updateSingleAabb(&b);
}

void PhysicsWorldImpl::PrePass(float h) {
    btVector3 g = ToBt(ProjectSettings::Current().gravity);
    for (auto& sp : bodies) {
        BodyState& s = *sp;
        btRigidBody& b = *s.body;
        if (s.kinematic) {
            s.preStepVelocity =
                (b.getWorldTransform().getOrigin() - b.getInterpolationWorldTransform().getOrigin()) / h;
            continue;
        }
        if (!b.isActive()) {
            if (!s.pending) {
                s.preStepVelocity.setZero();
                continue;
            }
            b.activate(true);
        }
        const Rigidbody& rb = *s.comp;
        btVector3 v = b.getLinearVelocity() + s.dvLin + s.accLin * h;
        btVector3 w = b.getAngularVelocity() + s.dvAng + s.accAng * h;
        if (rb.gravityOn) v += g * h;
        v *= std::max(0.0f, 1 - rb.linearDrag * h);
        w *= std::max(0.0f, 1 - rb.rotationalDrag * h);
        float speed = w.length();
        if (speed > rb.maxOmega && speed > 0) w *= std::max(0.0f, rb.maxOmega) / speed;
        v *= b.getLinearFactor();
        w *= b.getAngularFactor();
        b.setLinearVelocity(v);
        b.setAngularVelocity(w);
        s.preStepVelocity = v;
        if (!s.inWorld) {
            // Outside Bullet's world nothing else moves it: the step is its velocity alone (most such
            // bodies fly without turning).
            if (w.isZero()) {
                // What proceedToTransform does, less the inertia tensor: a move that does not turn the
                // body leaves it as it was.
                btTransform& pose = b.getWorldTransform();
                const btTransform next(pose.getBasis(), pose.getOrigin() + v * h);
                b.setInterpolationWorldTransform(next);
                b.setInterpolationLinearVelocity(v);
                b.setInterpolationAngularVelocity(w);
                pose.setOrigin(next.getOrigin());
            } else {
                btTransform next = b.getCenterOfMassTransform();
                b.predictIntegratedTransform(h, next);
                b.proceedToTransform(next);
            }
        }
        if (s.pending) {
            s.dvLin = s.dvAng = s.accLin = s.accAng = btVector3(0, 0, 0);
            s.pending = false;
        }
    }
}

void PhysicsWorldImpl::WritePoses() {
    if (writeOrderDirty) RebuildWriteOrder();
    // Parent first, so that a child's local pose is taken against its parent's new pose. A body that did
    // not move still gets written when a body above it did, since its transform moved with that one.
    for (BodyState* s : writeOrder) {
        if (s->kinematic) continue;
        if (!s->body->isActive() && !(s->ancestor && s->ancestor->writtenStep == steps)) continue;
        Transform& t = s->comp->transform();
        Transform* parent = t.parent();
        const btTransform& centre = s->body->getCenterOfMassTransform();
        if (!parent && SameBasis(centre.getBasis(), s->writtenBasis) &&
            t.localRotation() == s->writtenRotation) {
            // Not turned since its last write (a projectile): its rotation is the one written then, which
            // its transform still holds.
            const Vec3 p = FromBt(centre(s->comInverse.getOrigin()));
            s->writtenStep = steps;
            s->writtenPosition = p;
            t.SetLocalPosition(p);
            continue;
        }
        btTransform pose = ObjectPose(*s);
        Vec3 p = FromBt(pose.getOrigin());
        Quat q = FromBt(pose.getRotation());
        s->writtenStep = steps;
        s->writtenPosition = p;
        s->writtenRotation = q;
        s->writtenBasis = centre.getBasis();
        if (!parent) {
            t.SetLocalPosition(p);
            t.SetLocalRotation(q);
            continue;
        }
        if (parent->lossyScale() != Vec3::One()) {
            t.SetPositionAndRotation(p, q);  // scaled chains take the general inverse
            continue;
        }
        // Unscaled parent: local = parent⁻¹ · world, with the parent's pose from this step when it is a body.
        bool fromBody =
            s->ancestor && s->ancestor->writtenStep == steps && &s->ancestor->comp->transform() == parent;
        Vec3 pp = fromBody ? s->ancestor->writtenPosition : parent->position();
        Quat inv = (fromBody ? s->ancestor->writtenRotation : parent->rotation()).Inverse();
        t.SetLocalPosition(inv * (p - pp));
        t.SetLocalRotation(inv * q);
    }
    for (auto& s : bodies) s->chainVersion = ChainVersion(s->comp->transform());
}

}  // namespace rf
