// Joints, the twist spring, ray casts and sphere overlaps, ragdolls from template data, the debug view and
// replaying a seeded run.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorldImpl.h"

using namespace rf;
using namespace rf::test;

namespace {

class Joints : public PhysicsTest {};

TEST_F(Joints, BallJointHoldsTwoBodiesTogetherUnderLoad) {
    Rigidbody* anchor = Box({0, 5, 0}, {1, 1, 1}, 1, "Anchor");
    anchor->SetIsKinematic(true);
    Rigidbody* load = Box({0, 3.5f, 0}, {1, 1, 1}, 10, "Load");
    auto* joint = load->gameObject().AddComponent<ConfigurableJoint>();
    joint->connectedBody = anchor;
    joint->anchor = {0, 1, 0};
    joint->SetMotions(JointMotion::Locked, JointMotion::Free);
    joint->enableProjection = true;
    for (int i = 0; i < 150; ++i) {
        load->AddForce({0, -500, 0});
        load->AddForceAtPosition({0, 0, 50}, load->position() + Vec3{0, -0.5f, 0});
        Steps(1);
        ASSERT_LT(Distance(joint->WorldAnchor(), joint->WorldConnectedAnchor()), 0.1f) << "step " << i;
    }
    EXPECT_EQ(world.JointCount(), 1);
    EXPECT_NEAR(Distance(joint->WorldConnectedAnchor(), {0, 4.5f, 0}), 0, 0.02f);
    EXPECT_GT(load->transform().position().z, 0.1f) << "the sideways push swings it about the joint";
    // Removing the joint lets the load fall.
    Destroy(static_cast<Component*>(joint));
    Steps(40);
    EXPECT_EQ(world.JointCount(), 0);
    EXPECT_LT(load->position().y, 1.0f);
}

TEST_F(Joints, CharacterJointChainHangsTogether) {
    Rigidbody* top = Box({0, 10, 0}, {0.2f, 0.2f, 0.2f}, 1, "Top");
    top->SetIsKinematic(true);
    Rigidbody* above = top;
    std::vector<CharacterJoint*> chain;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = scene().CreateObject("Link" + std::to_string(i));
        o->transform.SetPosition({0, 9.5f - i * 0.6f, 0});
        auto* cap = o->AddComponent<CapsuleCollider>();
        cap->radius = 0.1f;
        cap->height = 0.5f;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        auto* j = o->AddComponent<CharacterJoint>();
        j->connectedBody = above;
        j->anchor = {0, 0.3f, 0};
        j->axis = {0, 1, 0};
        j->swingAxis = {1, 0, 0};
        chain.push_back(j);
        above = rb;
    }
    above->AddForce({0, 0, 5}, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        for (CharacterJoint* j : chain)
            ASSERT_LT(Distance(j->WorldAnchor(), j->WorldConnectedAnchor()), 0.05f) << "step " << i;
    }
}

TEST_F(Joints, TwistSpringActsOnlyBeyondTheRangeAndChangesAtRunTime) {
    Rigidbody* base = Box({0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1, "Base");
    base->SetIsKinematic(true);
    GameObject* limb = scene().CreateObject("Limb");
    limb->transform.SetPosition({0.6f, 5, 0});
    auto* cap = limb->AddComponent<CapsuleCollider>();
    cap->direction = 0;
    cap->radius = 0.1f;
    cap->height = 1;
    Rigidbody* rb = limb->AddComponent<Rigidbody>();
    Free(rb);
    auto* knee = limb->AddComponent<CharacterJoint>();
    knee->connectedBody = base;
    knee->anchor = {-0.5f, 0, 0};
    knee->lowTwistLimit = -10;
    knee->highTwistLimit = 10;

    // Twist against the limit with a steady torque and see where it settles. The limb's inertia about
    // its axis is about 0.005 kg·m², so 0.03 N·m turns it at 6 rad/s².
    auto settle = [&](float spring, float damper, float torque, int steps) {
        knee->SetTwistLimitSpring(spring, damper);
        for (int i = 0; i < steps; ++i) {
            rb->AddTorque({torque, 0, 0});
            Steps(1);
        }
        return std::fabs(knee->TwistAngle());
    };
    float inside = settle(4, 2, 0.0002f, 50);
    EXPECT_LT(inside, 10.0f) << "no spring force inside the range";
    float soft = settle(4, 2, 0.03f, 300);
    float stiff = settle(40, 5, 0.03f, 300);
    float hard = settle(0, 0, 0.03f, 300);
    EXPECT_GT(soft, 18.0f);
    EXPECT_GT(stiff, 10.5f);
    EXPECT_LT(stiff, soft - 5);
    EXPECT_LT(hard, 10.5f) << "spring 0 is a hard limit";
    // Released beyond the range, the spring pulls it back to the edge and no further.
    settle(4, 2, 0.03f, 300);
    float released = settle(4, 2, 0, 300);
    EXPECT_LT(released, 10.5f);
    EXPECT_GT(released, 8.0f);
}

class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastFindsTheClosestHitInTheMask) {
    Ground();
    Rigidbody* box = Box({0, 1, 0});
    box->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -2, 0}, hit, 10));
    ExpectNear(hit.point, {0, 1.5f, 0}, 1e-3f, "point");
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f, "normal");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, box);
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform(), &box->transform());

    box->gameObject().SetLayer(8);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, ~(1u << 8)));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");

    box->gameObject().SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr) << "layer 2 is left out by default";
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody, box);

    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers));
    EXPECT_EQ(hit.rigidbody, nullptr) << "a ray starting inside the box does not hit it";
    EXPECT_NEAR(hit.distance, 1, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 3.4f, Physics::kAllLayers)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit)) << "no direction";
}

// The cast walks the broadphase itself and leaves out spheres and capsules it clearly passes by; over
// many rays through every kind of shape it must answer exactly as Bullet's own ray test does.
TEST_F(Queries, RaycastAnswersExactlyAsBulletsOwnRayTest) {
    Ground();
    Random random(3);
    auto place = [&](GameObject* o) {
        o->transform.SetPosition({random.Range(-0.3f, 0.3f), random.Range(0.5f, 6.0f), random.Range(-6.0f, 6.0f)});
        o->transform.SetRotation(Quat::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0));
    };
    for (int i = 0; i < 24; ++i) {
        GameObject* o = scene().CreateObject("Shape");
        place(o);
        switch (i % 6) {
            case 0: o->AddComponent<SphereCollider>()->radius = random.Range(0.1f, 0.6f); break;
            case 1:
            case 2: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius = random.Range(0.05f, 0.3f);
                c->height = random.Range(0.7f, 2.0f);
                c->direction = i % 3;
                break;
            }
            case 3: o->AddComponent<BoxCollider>()->size = {random.Range(0.1f, 1.0f), random.Range(0.1f, 1.0f), 0.5f}; break;
            case 4: {  // two shapes on one body
                o->AddComponent<SphereCollider>()->radius = 0.3f;
                GameObject* k = scene().CreateObject("Part", &o->transform);
                k->transform.SetLocalPosition({0, 0.6f, 0});
                k->AddComponent<CapsuleCollider>()->radius = 0.15f;
                break;
            }
            default: o->AddComponent<BoxCollider>()->size = {0.3f, 2, 0.2f}; break;  // scenery
        }
        if (i % 6 != 5) o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (i % 4 == 0) o->SetLayer(8);
    }
    Steps(1);
    btCollisionWorld& bullet = world.impl().world;
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vec3 from{random.Range(-0.2f, 0.2f), random.Range(-0.5f, 7.0f), random.Range(-7.0f, 7.0f)};
        const float a = random.Range(0.0f, 360.0f) * kDeg2Rad;
        const Vec3 dir{i % 7 == 0 ? 0.3f : 0.0f, std::sin(a), std::cos(a)};
        const float length = i % 5 == 0 ? 20.0f : random.Range(0.05f, 3.0f);
        const uint32_t mask = i % 3 == 0 ? ~(1u << 8) : Physics::kAllLayers;
        RaycastHit got;
        const bool hit = Physics::Raycast(from, dir, got, length, mask);
        const Vec3 unit = dir.Normalized();
        const btVector3 a0 = ToBt(from), a1 = ToBt(from + unit * length);
        struct Want : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            uint32_t mask = 0;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return (static_cast<uint32_t>(p->m_collisionFilterGroup) & mask) != 0;
            }
        } want(a0, a1);
        want.mask = mask;
        bullet.rayTest(a0, a1, want);
        ASSERT_EQ(hit, want.hasHit()) << "ray " << i;
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(got.point, FromBt(want.m_hitPointWorld)) << "ray " << i;
        EXPECT_EQ(got.distance, want.m_closestHitFraction * length) << "ray " << i;
        const auto* o = want.m_collisionObject;
        const bool onBody = o->getUserIndex() == kKindBody;
        if (onBody)
            EXPECT_EQ(got.rigidbody, static_cast<const BodyState*>(o->getUserPointer())->comp) << "ray " << i;
        else
            EXPECT_EQ(got.collider, static_cast<const ColliderState*>(o->getUserPointer())->comp) << "ray " << i;
    }
    EXPECT_GT(hits, 300) << "the rays must meet things often enough to compare";
}

TEST_F(Queries, RaycastPassesOverEveryColliderOfTheIgnoredBody) {
    Ground();
    // Two colliders on one body, stacked on the ray's way down, and a box below them.
    GameObject* pair = scene().CreateObject("Pair");
    pair->transform.SetPosition({0, 4, 0});
    Rigidbody* near = pair->AddComponent<Rigidbody>();
    near->SetIsKinematic(true);
    pair->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* low = pair->AddComponent<BoxCollider>();
    low->size = {1, 1, 1};
    low->center = {0, -1, 0};
    Rigidbody* below = Box({0, 1, 0});
    below->SetIsKinematic(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, nullptr));
    EXPECT_EQ(hit.rigidbody, near);
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, below));
    EXPECT_EQ(hit.rigidbody, near) << "ignoring another body changes nothing";
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, near));
    EXPECT_EQ(hit.rigidbody, below) << "both of its colliders are passed over";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    near->SetDetectCollisions(false);  // out of the world: nothing to pass over, and nothing breaks
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, {0, -1, 0}, hit, 10, Physics::kAllLayers, near));
    EXPECT_EQ(hit.rigidbody, below);
}

TEST_F(Queries, OverlapSphereReturnsEveryColliderOnce) {
    std::vector<Collider*> want;
    for (float x : {0.0f, 1.0f, 5.0f}) {
        Rigidbody* b = Ball({x, 10, 0});
        if (x < 2) want.push_back(b->GetComponent<Collider>());
    }
    GameObject* pair = scene().CreateObject("Pair");
    pair->transform.SetPosition({0, 10, -1});
    pair->AddComponent<Rigidbody>();
    auto* c1 = pair->AddComponent<SphereCollider>();
    auto* c2 = pair->AddComponent<BoxCollider>();
    c1->radius = 0.3f;
    c2->size = {0.5f, 0.5f, 0.5f};
    want.push_back(c1);
    want.push_back(c2);
    GameObject* wall = Ground({0, 10.2f, 0}, {0.1f, 0.1f, 0.1f});

    std::vector<Collider*> got = Physics::OverlapSphere({0, 10, 0}, 1.2f);
    want.push_back(wall->GetComponent<Collider>());
    EXPECT_EQ(got, want);

    pair->SetLayer(4);
    got = Physics::OverlapSphere({0, 10, 0}, 1.2f, ~(1u << 4));
    EXPECT_EQ(got.size(), want.size() - 2);
    EXPECT_TRUE(Physics::OverlapSphere({20, 10, 0}, 1).empty());
}

const char* kRagdoll = R"({
  "name": "Ragdoll",
  "children": [
    {"name": "Hip", "position": [0, 0, 0],
     "components": [{"type": "Rigidbody", "mass": 3, "angularDrag": 0.5, "maxAngularVelocity": 20},
                    {"type": "CapsuleCollider", "radius": 0.15, "height": 0.5}],
     "children": [
       {"name": "Torso", "position": [0, 0.55, 0],
        "components": [{"type": "Rigidbody", "mass": 2},
                       {"type": "CapsuleCollider", "radius": 0.15, "height": 0.6, "center": [0, 0.05, 0]},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, -0.3, 0],
                        "axis": [0, 1, 0], "swingAxis": [1, 0, 0], "lowTwistLimit": -20, "highTwistLimit": 20,
                        "swing1Limit": 30, "swing2Limit": 30}],
        "children": [{"name": "Head", "position": [0, 0.55, 0],
                      "components": [{"type": "SphereCollider", "radius": 0.2}]}]},
       {"name": "LeftLeg", "position": [0, -0.55, 0.2],
        "components": [{"type": "Rigidbody", "mass": 1},
                       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, 0.3, 0],
                        "twistLimitSpring": {"spring": 4, "damper": 0}},
                       {"type": "ConstantForce", "force": [0, 2, 0]}]},
       {"name": "RightLeg", "position": [0, -0.55, -0.2],
        "components": [{"type": "Rigidbody", "mass": 1, "constraints": 112},
                       {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6},
                       {"type": "CharacterJoint", "connectedBody": "Hip", "anchor": [0, 0.3, 0]}]}
     ]}
  ]
})";

class Templates : public PhysicsTest {};

TEST_F(Templates, RagdollLoadsFromDataAndHoldsTogetherOnLanding) {
    Ground();
    auto t = Template::FromJson(Json::parse(kRagdoll), "ragdoll.json", &runtime.assets());
    GameObject* doll = Instantiate(*t, {0, 2, 0}, Quat::Euler(0, 0, 30));
    Transform* hip = doll->transform.Find("Hip");
    ASSERT_NE(hip, nullptr);
    auto* hipBody = hip->gameObject().GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(hipBody->mass(), 3);
    EXPECT_FLOAT_EQ(hipBody->angularDrag(), 0.5f);
    EXPECT_FLOAT_EQ(hipBody->maxAngularVelocity(), 20);
    Transform* left = doll->transform.Find("Hip/LeftLeg");
    EXPECT_FLOAT_EQ(left->gameObject().GetComponent<CharacterJoint>()->twistLimitSpring.spring, 4);
    EXPECT_EQ(left->gameObject().GetComponent<CharacterJoint>()->connectedBody, hipBody);
    EXPECT_EQ(doll->transform.Find("Hip/RightLeg")->gameObject().GetComponent<Rigidbody>()->constraints(),
              kFreezeRotation);
    auto* head = doll->transform.Find("Hip/Torso/Head")->gameObject().GetComponent<SphereCollider>();
    auto* torso = doll->transform.Find("Hip/Torso")->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(head->attachedRigidbody(), torso) << "a collider without its own body joins the nearest above";

    Steps(150);
    EXPECT_EQ(world.BodyCount(), 4);
    EXPECT_EQ(world.JointCount(), 3);
    for (CharacterJoint* j : doll->GetComponentsInChildren<CharacterJoint>())
        EXPECT_LT(Distance(j->WorldAnchor(), j->WorldConnectedAnchor()), 0.05f) << j->name();
    for (Rigidbody* rb : doll->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_GT(rb->position().y, -0.05f) << rb->name() << " stays above the ground";
        EXPECT_LT(rb->position().y, 2.0f) << rb->name() << " has fallen";
    }
}

TEST_F(Templates, BadPhysicsDataIsALoadErrorNamingTheField) {
    const char* bad = R"({"name": "X", "components": [{"type": "Rigidbody", "mas": 3}]})";
    try {
        Template::FromJson(Json::parse(bad), "bad.json", &runtime.assets());
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("mas"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
}

TEST_F(Joints, DebugViewHasShapesJointsAndContacts) {
    Ground();
    Rigidbody* box = Box({0, 0.5f, 0});
    Rigidbody* ball = Ball({3, 3, 0});
    auto* j = ball->gameObject().AddComponent<ConfigurableJoint>();
    j->SetMotions(JointMotion::Locked, JointMotion::Free);
    Steps(10);
    std::vector<DebugLine> lines;
    world.DebugLines(lines);
    int onBox = 0, contactNormals = 0;
    for (const DebugLine& l : lines) {
        auto inBox = [](Vec3 p) {
            return std::fabs(p.x) <= 0.51f && std::fabs(p.z) <= 0.51f && p.y > -0.01f && p.y < 1.01f;
        };
        if (inBox(l.a) && inBox(l.b) && std::fabs(Distance(l.a, l.b) - 1) < 0.02f) ++onBox;
        if (std::fabs(std::fabs(l.b.y - l.a.y) - 0.3f) < 1e-3f) ++contactNormals;
    }
    EXPECT_EQ(onBox, 12) << "box edges";
    EXPECT_GE(contactNormals, 3) << "contact normals pointing up from the ground";
    EXPECT_GT(lines.size(), 12u + 12u + 48u);
    (void)box;
}

uint64_t SeededRun(uint64_t seed, int steps) {
    Runtime runtime;
    PhysicsWorld world;
    runtime.SetPhysics(&world);
    Random rng(seed);
    GameObject* g = runtime.scene().CreateObject("Ground");
    g->AddComponent<BoxCollider>()->size = {20, 1, 20};
    g->transform.SetPosition({0, -0.5f, 0});
    for (int i = 0; i < 20; ++i) {
        GameObject* o = runtime.scene().CreateObject("Piece");
        o->transform.SetPositionAndRotation(
            {rng.Range(-2.0f, 2.0f), rng.Range(1.0f, 6.0f), rng.Range(-2.0f, 2.0f)},
            Quat::Euler(rng.Range(0.0f, 90.0f), rng.Range(0.0f, 90.0f), 0));
        if (i % 2)
            o->AddComponent<BoxCollider>()->size = {0.5f, 0.3f, 0.8f};
        else
            o->AddComponent<CapsuleCollider>()->height = 1.2f;
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(rng.Range(0.5f, 3.0f));
        if (i % 5 == 0) rb->AddExplosionForce(50, {0, 0, 0}, 8, 1);
    }
    for (int i = 0; i < steps; ++i) runtime.Frame(0.02f);
    return world.StateHash();
}

TEST(PhysicsDeterminism, SeededRunReplaysIdenticallyInFreshWorlds) {
    uint64_t a = SeededRun(7, 150);
    EXPECT_EQ(a, SeededRun(7, 150));
    EXPECT_NE(a, SeededRun(8, 150)) << "a different seed gives a different run";
    EXPECT_NE(a, SeededRun(7, 149)) << "the hash sees one step more or less";
}

TEST(PhysicsLifetime, WorldGoingBeforeTheSceneLeavesComponentsSafe) {
    Runtime runtime;
    Rigidbody* rb = nullptr;
    {
        PhysicsWorld world;
        runtime.SetPhysics(&world);
        GameObject* o = runtime.scene().CreateObject("Box");
        o->AddComponent<BoxCollider>();
        rb = o->AddComponent<Rigidbody>();
        runtime.Frame(0.02f);
        EXPECT_TRUE(rb->IsSimulated());
        runtime.SetPhysics(nullptr);
    }
    EXPECT_FALSE(rb->IsSimulated());
    rb->AddForce({1, 0, 0});
    EXPECT_EQ(rb->velocity(), Vec3{});
    rb->gameObject().SetActive(false);
    rb->gameObject().SetActive(true);  // no world now: the body simply stays out
    runtime.Frame(0.02f);
}

TEST_F(Joints, ProjectionKeepsABodyOnTheAxisItIsHeldOn) {
    Rigidbody* anchor = Box({0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1, "Anchor");
    anchor->SetIsKinematic(true);
    Rigidbody* load = Box({0, 3.5f, 0}, {0.2f, 0.2f, 0.2f}, 10, "Load");
    load->SetHeldOnPlane(true);
    auto* joint = load->gameObject().AddComponent<ConfigurableJoint>();
    joint->connectedBody = anchor;
    joint->anchor = {0, 1.5f, 0};
    joint->SetMotions(JointMotion::Locked, JointMotion::Free);
    joint->enableProjection = true;
    joint->projectionDistance = 0.01f;
    Steps(1);
    anchor->transform().SetPosition({0.5f, 5, 0});  // the joint now pulls along x as well
    for (int i = 0; i < 30; ++i) {
        load->AddForce({0, -2000, 0});
        Steps(1);
        ASSERT_EQ(load->worldCenterOfMass().x, 0) << "step " << i;
    }
}

}  // namespace
