// Physics adapter overhead: four 12-body ragdolls (capsules joined by character joints) on a small map
// with ground, walls and platforms, stepped with contacts collected, once through the adapter and once as
// the same scene in plain Bullet calls. Prints microseconds per step and the ratio of the means.
//
//   build/bench/bench_physics [steps]
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
// Seconds per physics step, handed as is to both versions.
constexpr float kStep = 0.02f;
// Steps run before timing starts, so building the first contacts and the fall from the spawn
// points stay out of the figures.
constexpr int kWarmup = 100;
constexpr float kPi = 3.14159265f;

// One body of the ragdoll. Both builders look the parent up in the list of parts made so far, so a
// parent must stand before its children in kParts.
struct Part {
    const char* name;
    int parent;  // index of the part it hangs from, -1 for the hip
    // Measured from the hip even for parts deeper in the chain: ForearmL at 0.35 sits below its
    // parent ArmL at 0.7.
    float y, z;  // centre relative to the hip
    // Height is the full length with both round ends, so it must be at least twice the radius.
    float radius, height;
    float mass;
};

// A stickman in the y-z plane: capsules along y, hip at the origin.
const Part kParts[12] = {
    {"Hip", -1, 0, 0, 0.12f, 0.35f, 3},
    {"Belly", 0, 0.35f, 0, 0.12f, 0.35f, 2},
    {"Chest", 1, 0.7f, 0, 0.13f, 0.35f, 2},
    {"Head", 2, 1.1f, 0, 0.15f, 0.3f, 1},
    {"ArmL", 2, 0.7f, 0.3f, 0.06f, 0.35f, 0.5f},
    {"ForearmL", 4, 0.35f, 0.3f, 0.05f, 0.35f, 0.4f},
    {"ArmR", 2, 0.7f, -0.3f, 0.06f, 0.35f, 0.5f},
    {"ForearmR", 6, 0.35f, -0.3f, 0.05f, 0.35f, 0.4f},
    {"ThighL", 0, -0.4f, 0.12f, 0.07f, 0.45f, 1},
    {"ShinL", 8, -0.85f, 0.12f, 0.06f, 0.45f, 0.8f},
    {"ThighR", 0, -0.4f, -0.12f, 0.07f, 0.45f, 1},
    {"ShinR", 10, -0.85f, -0.12f, 0.06f, 0.45f, 0.8f},
};

// Sizes are full extents: the ground, centred at -0.5 and 1 high, has its top at y = 0.
struct Block {
    float y, z, sy, sz;  // centre and size in the play plane; 2 m deep along x
};
// Ground, two walls and three platforms.
const Block kMap[6] = {{-0.5f, 0, 1, 30}, {4, -14, 10, 1}, {4, 14, 10, 1},
                       {3, -7, 0.4f, 4},  {3, 7, 0.4f, 4}, {5.5f, 0, 0.4f, 5}};

// Hip positions, indexed by doll together with kSpawnY.
const float kSpawnZ[4] = {-9, -3, 3, 9};
const float kSpawnY[4] = {5, 2, 6, 3};

// Joint point in the part's own frame: its end towards the parent.
float AnchorY(const Part& p) {
    // Needs a part with a parent, since -1 would index before the table. Belly (0.35 above the
    // hip) gets its lower end, -0.175; ThighL (0.4 below) its upper end, 0.225. An arm level with
    // the chest counts as not above it and hangs from its upper end.
    return p.y > kParts[p.parent].y ? -p.height / 2 : p.height / 2;
}

// The kick both versions give every hip now and then, so the ragdolls keep tumbling: (y, z) impulse.
bool Kick(int step, int doll, float& y, float& z) {
    // Doll 0 is kicked at steps 0, 50, 100 and so on, doll 3 at 30, 80, 130. On false, y and z
    // stay unset and must not be read.
    if (step % 50 != doll * 10) return false;
    y = 25;
    // The side flips from one kick to the next: doll 1 gets +15 at step 10 and -15 at step 60.
    z = (step / 50 + doll) % 2 ? 15.0f : -15.0f;
    return true;
}

// Both values are microseconds per step.
struct Stats {
    double mean = 0, p99 = 0;
};

// Sorts the caller's vector in place and needs at least one timing: with none, the mean divides by
// zero and size() - 1 wraps around.
Stats Summarise(std::vector<double>& us) {
    Stats s;
    for (double v : us) s.mean += v;
    s.mean /= static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    // With 3000 timings this reads index 2970 of the sorted list, so about 1% of the steps took
    // longer.
    s.p99 = us[std::min(us.size() - 1, static_cast<size_t>(us.size() * 0.99))];
    return s;
}

// ---- Through the adapter ---------------------------------------------------------------------------

struct ContactCounter : rf::Component {
    // Points at the caller's total, which all the parts share; it must be set before the first
    // step, as the callbacks write through it unchecked.
    long* count = nullptr;
    void OnCollisionEnter(const rf::Collision& c) override { *count += static_cast<long>(c.contacts.size()); }
    void OnCollisionStay(const rf::Collision& c) override { *count += static_cast<long>(c.contacts.size()); }
};

// Builds a fresh scene on each call, so no round inherits poses or contacts from the one before.
// The total in contacts grows through the ContactCounter on every part.
Stats RunAdapter(int steps, long& contacts) {
    rf::Runtime runtime;
    rf::PhysicsWorld world;
    runtime.SetPhysics(&world);
    rf::Scene& scene = runtime.scene();
    for (const Block& b : kMap) {
        rf::GameObject* o = scene.CreateObject("Block");
        o->transform.SetPosition({0, b.y, b.z});
        o->AddComponent<rf::BoxCollider>()->size = {2, b.sy, b.sz};
    }
    std::vector<rf::Rigidbody*> hips;
    for (int d = 0; d < 4; ++d) {
        rf::GameObject* root = scene.CreateObject("Stickman");
        root->transform.SetPosition({0, kSpawnY[d], kSpawnZ[d]});
        root->SetLayer(9 + d);
        std::vector<rf::GameObject*> objects;
        std::vector<rf::Rigidbody*> bodies;
        for (const Part& p : kParts) {
            // Each part adds one entry to objects and bodies, so an index in kParts is also an
            // index into them.
            rf::Transform* parent = p.parent < 0 ? &root->transform : &objects[p.parent]->transform;
            rf::GameObject* o = scene.CreateObject(p.name, parent);
            // Placed from the root and not from the parent transform, because the table's offsets
            // are already relative to the hip.
            o->transform.SetPosition(root->transform.position() + rf::Vec3{0, p.y, p.z});
            o->SetLayer(9 + d);
            auto* cap = o->AddComponent<rf::CapsuleCollider>();
            cap->radius = p.radius;
            cap->height = p.height;
            rf::Rigidbody* rb = o->AddComponent<rf::Rigidbody>();
            rb->SetMass(p.mass);
            o->AddComponent<ContactCounter>()->count = &contacts;
            // The hip hangs from nothing, which leaves 11 joints per doll, 44 in all.
            if (p.parent >= 0) {
                auto* j = o->AddComponent<rf::CharacterJoint>();
                j->connectedBody = bodies[p.parent];
                j->anchor = {0, AnchorY(p), 0};
                // Twist runs along the limb and swing across it. The limits are in degrees here;
                // RunPlain converts the same numbers to radians.
                j->axis = {0, 1, 0};
                j->swingAxis = {1, 0, 0};
                j->lowTwistLimit = -20;
                j->highTwistLimit = 20;
                j->swing1Limit = j->swing2Limit = 40;
            }
            objects.push_back(o);
            bodies.push_back(rb);
        }
        hips.push_back(bodies[0]);
    }
    std::vector<double> us;
    for (int i = 0; i < kWarmup + steps; ++i) {
        for (int d = 0; d < 4; ++d) {
            float y, z;
            if (Kick(i, d, y, z)) hips[d]->AddForce({0, y, z}, rf::ForceMode::Impulse);
        }
        // Drops the warm-up's points and whatever an earlier round left in the total, so it covers
        // this run's measured steps only.
        if (i == kWarmup) contacts = 0;
        auto t0 = Clock::now();
        // The world is stepped directly, without a runtime frame, so the timing holds the adapter
        // and not the rest of the engine's frame.
        world.Step(kStep);
        auto t1 = Clock::now();
        if (i >= kWarmup) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::printf("adapter: %d bodies, %d joints, %d touching pairs at the end\n", world.BodyCount(),
                world.JointCount(), world.ContactPairCount());
    return Summarise(us);
}

// ---- The same scene in plain Bullet ----------------------------------------------------------------

Stats RunPlain(int steps, long& contacts) {
    // Bullet keeps plain pointers to these parts, so they are declared before the world and
    // outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Solves friction along two tangent directions per contact, which is more solver work than
    // one.
    world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // These vectors own what the world only points to. Being declared after it they are destroyed
    // first, hence the removals at the end of the function.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    for (const Block& b : kMap) {
        // btBoxShape takes half extents; the 1 is half of the 2 m depth.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, b.sy / 2, b.sz / 2)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, b.y, b.z)));
        o->setFriction(0.6f);
        // Blocks meet everything except other static objects.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    std::vector<btRigidBody*> hips;
    // Twist about the limb (y), swing about x and z.
    btMatrix3x3 basis(0, 1, 0, 1, 0, 0, 0, 0, -1);
    for (int d = 0; d < 4; ++d) {
        std::vector<btRigidBody*> parts;
        for (const Part& p : kParts) {
            // btCapsuleShape wants only the straight middle: the hip gives 0.35 - 0.24 = 0.11, and
            // the head 0.3 - 0.3 = 0, a plain sphere.
            shapes.push_back(std::make_unique<btCapsuleShape>(p.radius, p.height - 2 * p.radius));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(p.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shapes.back().get(), inertia);
            info.m_angularDamping = 0.05f;
            info.m_friction = 0.6f;
            info.m_startWorldTransform.setOrigin(btVector3(0, kSpawnY[d] + p.y, kSpawnZ[d] + p.z));
            auto rb = std::make_unique<btRigidBody>(info);
            world.addRigidBody(rb.get());
            parts.push_back(rb.get());
            if (p.parent >= 0) {
                btRigidBody* parent = parts[p.parent];
                // The joint frame in world space: its x axis lies along the limb's y, its y along
                // world x, and its z along -z, which keeps the basis a proper rotation and not a
                // mirror image.
                btTransform frame(basis, btVector3(0, kSpawnY[d] + p.y + AnchorY(p), kSpawnZ[d] + p.z));
                // One world frame expressed in each body's own space, so the joint starts with no
                // error to correct.
                btTransform inA = rb->getCenterOfMassTransform().inverse() * frame;
                btTransform inB = parent->getCenterOfMassTransform().inverse() * frame;
                auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*rb, *parent, inA, inB);
                // Equal lower and upper limits lock an axis; this pins the two anchor points
                // together.
                for (int i = 0; i < 3; ++i) c->setLimit(i, 0, 0);
                // Axes 3 to 5 are the rotations about the frame's x, y and z, so 3 is the twist
                // and the other two are swing.
                c->setLimit(3, -20 * kPi / 180, 20 * kPi / 180);
                c->setLimit(4, -40 * kPi / 180, 40 * kPi / 180);
                c->setLimit(5, -40 * kPi / 180, 40 * kPi / 180);
                // Asks the solver to correct the whole overshoot of an angular limit in one step.
                for (int axis = 3; axis < 6; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 1, axis);
                // The true turns off collision between the two joined bodies, whose capsules can
                // overlap at the joint.
                world.addConstraint(c.get(), true);
                joints.push_back(std::move(c));
            }
            bodies.push_back(std::move(rb));
        }
        hips.push_back(parts[0]);
    }
    struct Point {
        btVector3 at, normal;
        float distance;
        const btCollisionObject *a, *b;
    };
    std::vector<Point> points;
    std::vector<double> us;
    for (int i = 0; i < kWarmup + steps; ++i) {
        for (int d = 0; d < 4; ++d) {
            float y, z;
            if (Kick(i, d, y, z)) {
                hips[d]->applyCentralImpulse(btVector3(0, y, z));
                // An impulse alone does not wake a sleeping body, so without this a doll at rest
                // would ignore its kick.
                hips[d]->activate(true);
            }
        }
        if (i == kWarmup) contacts = 0;
        auto t0 = Clock::now();
        // Zero substeps makes Bullet advance once by exactly the given time, with no accumulator
        // or interpolation.
        world.stepSimulation(kStep, 0, kStep);
        // Gathering is part of the timed span, to match an adapter step that also reports
        // contacts. Clearing keeps the capacity, so later steps seldom allocate.
        points.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            for (int k = 0; k < man->getNumContacts(); ++k) {
                const btManifoldPoint& pt = man->getContactPoint(k);
                // Manifolds also hold points that are near but apart: a gap of 0.005 counts as
                // touching, one of 0.03 does not.
                if (pt.getDistance() <= 0.01f)
                    points.push_back({pt.getPositionWorldOnB(), pt.m_normalWorldOnB, pt.getDistance(),
                                      man->getBody0(), man->getBody1()});
            }
        }
        auto t1 = Clock::now();
        contacts += 2 * static_cast<long>(points.size());  // both sides hear each point in the adapter
        if (i >= kWarmup) us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Joints go first because they refer to the bodies, and everything leaves the world before its
    // owner frees it.
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
    return Summarise(us);
}

}  // namespace

int main(int argc, char** argv) {
    rf::log::SetQuiet(true);
    rf::RegisterPhysicsTypes();
    // Text that is not a number reads as 0 and becomes 100, so Summarise gets at least 100
    // timings.
    int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    // Each run resets its total after warm-up, so the printed counts come from the last round, not
    // from the fastest.
    long adapterContacts = 0, plainContacts = 0;
    // Alternate a few rounds so both see the same machine state; keep the best mean of each.
    Stats adapter{1e30, 0}, plain{1e30, 0};
    for (int round = 0; round < 3; ++round) {
        Stats p = RunPlain(steps, plainContacts);
        Stats a = RunAdapter(steps, adapterContacts);
        // The whole Stats is taken, so p99 belongs to the round with the best mean and need not be
        // the lowest p99 seen. The starting 1e30 lets the first round win.
        if (p.mean < plain.mean) plain = p;
        if (a.mean < adapter.mean) adapter = a;
    }
    std::printf("plain bullet: mean %.1f us/step, p99 %.1f us/step, %ld contact points heard\n", plain.mean,
                plain.p99, plainContacts);
    std::printf("adapter:      mean %.1f us/step, p99 %.1f us/step, %ld contact points heard\n", adapter.mean,
                adapter.p99, adapterContacts);
    // A ratio of 1.2 means an adapter step takes 20% longer than the plain one.
    std::printf("overhead ratio %.3f\n", adapter.mean / plain.mean);
    return 0;
}
