// Contacts: enter and stay, normals for each side, impact speed, what the other side is, layers, and
// changes made from inside callbacks.
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorldImpl.h"

using namespace rf;
using namespace rf::test;

namespace {

class Contacts : public PhysicsTest {};

TEST_F(Contacts, RestingBoxSeesUpNormalAndGroundSeesDown) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* box = Box({0, 0.7f, 0});
    auto* boxLog = box->gameObject().AddComponent<ContactLog>();
    auto* quiet = box->gameObject().AddComponent<ContactLog>();
    quiet->SetEnabled(false);  // disabled components hear contacts too
    Steps(40);

    ASSERT_FALSE(boxLog->entries.empty());
    EXPECT_EQ(boxLog->Count(true), 1);
    EXPECT_TRUE(boxLog->entries.front().enter) << "enter comes before any stay";
    int firstStep = boxLog->entries.front().step;
    for (size_t i = 1; i < boxLog->entries.size(); ++i) {
        EXPECT_FALSE(boxLog->entries[i].enter);
        EXPECT_EQ(boxLog->entries[i].step, firstStep + static_cast<int>(i)) << "a stay every step";
    }
    EXPECT_EQ(quiet->entries.size(), boxLog->entries.size());

    const Collision& onBox = boxLog->entries.back().c;
    ASSERT_FALSE(onBox.contacts.empty());
    for (const ContactPoint& p : onBox.contacts) {
        ExpectNear(p.normal, {0, 1, 0}, 1e-3f, "box normal");
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_LE(p.separation, 0.01f);
    }
    EXPECT_EQ(onBox.rigidbody, nullptr) << "static scenery has no body";
    EXPECT_EQ(onBox.gameObject, ground);
    EXPECT_EQ(onBox.tag(), "Ground");
    EXPECT_EQ(onBox.name(), "Ground");
    EXPECT_EQ(onBox.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(onBox.thisCollider, box->GetComponent<BoxCollider>());

    ASSERT_EQ(groundLog->entries.size(), boxLog->entries.size());
    const Collision& onGround = groundLog->entries.back().c;
    ExpectNear(onGround.normal(), {0, -1, 0}, 1e-3f, "ground normal");
    EXPECT_EQ(onGround.rigidbody, box);
    EXPECT_EQ(onGround.name(), "Box");
}

TEST_F(Contacts, EnterCarriesTheImpactSpeed) {
    Ground();
    Rigidbody* box = Box({0, 3, 0});
    auto* log = box->gameObject().AddComponent<ContactLog>();
    Vec3 lastVelocity;
    for (int i = 0; i < 100 && log->entries.empty(); ++i) {
        lastVelocity = box->velocity();
        Steps(1);
    }
    ASSERT_FALSE(log->entries.empty());
    const Collision& c = log->entries.front().c;
    // Ground velocity minus the box's, taken before the solver stopped it: about the fall speed, upward.
    EXPECT_GT(c.relativeVelocity.y, -lastVelocity.y);
    EXPECT_GT(c.relativeVelocity.y, 5.0f);
    EXPECT_NEAR(box->velocity().y, 0, 1.5f) << "the solver did stop it";
}

TEST_F(Contacts, BodyPairsReportBothSidesOncePerStep) {
    Ground();
    Rigidbody* low = Box({0, 0.5f, 0}, {1, 1, 1}, 1, "Low");
    Rigidbody* high = Box({0, 1.6f, 0}, {1, 1, 1}, 1, "High");
    auto* lowLog = low->gameObject().AddComponent<ContactLog>();
    auto* highLog = high->gameObject().AddComponent<ContactLog>();
    Steps(30);
    int fromHigh = 0;
    for (auto& e : lowLog->entries)
        if (e.c.gameObject == &high->gameObject()) {
            ++fromHigh;
            ExpectNear(e.c.normal(), {0, -1, 0}, 1e-2f, "the box on top pushes the lower one down");
            EXPECT_EQ(e.c.rigidbody, high);
        }
    EXPECT_GT(fromHigh, 10);
    EXPECT_EQ(highLog->Count(true), 1);
    ExpectNear(highLog->entries.back().c.normal(), {0, 1, 0}, 1e-2f, "top box");
}

TEST_F(Contacts, LayersFollowTheMatrixAndRunTimeChanges) {
    ProjectSettings s;
    s.SetLayersCollide(9, 0, false);
    runtime.ApplySettings(s);
    Ground();
    Rigidbody* ghost = Box({-3, 0.7f, 0}, {1, 1, 1}, 1, "Ghost");
    ghost->gameObject().SetLayer(9);
    Rigidbody* solid = Box({3, 0.7f, 0}, {1, 1, 1}, 1, "Solid");
    solid->gameObject().SetLayer(10);
    Steps(30);
    EXPECT_LT(ghost->position().y, -1.0f) << "layer 9 passes through the ground";
    EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);

    // A resting body moved to a layer that does not collide drops at the next step...
    solid->gameObject().SetLayer(9);
    Steps(20);
    EXPECT_LT(solid->position().y, 0.0f);
    // ...and a falling one moved back to layer 0 is caught (a dropped weapon returning to the default layer).
    Rigidbody* weapon = Box({0, 3, 0}, {1, 1, 1}, 1, "Weapon");
    weapon->gameObject().SetLayer(9);
    Steps(1);
    weapon->gameObject().SetLayer(0);
    Steps(60);
    EXPECT_NEAR(weapon->position().y, 0.5f, 0.05f);

    // A matrix changed at run time reaches the next step, rays cast in between or not.
    Rigidbody* late = Box({6, 0.7f, 0}, {1, 1, 1}, 1, "Late");
    late->gameObject().SetLayer(10);
    Steps(30);
    ASSERT_NEAR(late->position().y, 0.5f, 0.05f);
    s.SetLayersCollide(10, 0, false);
    runtime.ApplySettings(s);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit, 10)) << "queries still see it";
    Steps(20);
    EXPECT_LT(late->position().y, 0.0f);
}

TEST_F(Contacts, DisabledColliderLeavesContactsAndQueries) {
    Ground();
    Rigidbody* box = Box({0, 0.5f, 0});
    Steps(10);
    EXPECT_GT(world.ContactPairCount(), 0);
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.2f));
    Steps(40);
    EXPECT_EQ(world.ContactPairCount(), 0);
    EXPECT_LT(box->position().y, -0.5f) << "the body still simulates and falls through";
}

struct SelfDestruct : Component {
    int heard = 0;
    void OnCollisionEnter(const Collision&) override {
        ++heard;
        Destroy(&gameObject());
    }
    void OnCollisionStay(const Collision&) override { ++heard; }
};

struct HideOther : Component {
    void OnCollisionEnter(const Collision& c) override {
        if (c.rigidbody) c.gameObject->SetActive(false);
    }
};

TEST_F(Contacts, DestroyingOrHidingObjectsInsideCallbacksIsSafe) {
    Ground();
    // Three boxes land on the ground in the same step; each destroys itself when it lands.
    std::vector<Ref<GameObject>> boxes;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* rb = Box({static_cast<float>(i) * 2, 0.6f, 0});
        rb->gameObject().AddComponent<SelfDestruct>();
        boxes.emplace_back(&rb->gameObject());
    }
    // A pair where the first receiver hides the other one while both still have events pending.
    Rigidbody* a = Box({10, 0.5f, 0}, {1, 1, 1}, 1, "Hider");
    a->gameObject().AddComponent<HideOther>();
    Rigidbody* b = Box({10, 1.6f, 0}, {1, 1, 1}, 1, "Hidden");
    b->gameObject().AddComponent<HideOther>();
    auto* bLog = b->gameObject().AddComponent<ContactLog>();
    Steps(30);
    for (auto& r : boxes) EXPECT_FALSE(r) << "destroyed at the end of the frame";
    EXPECT_EQ(world.BodyCount(), 1) << "only the hider is left in the world";
    EXPECT_FALSE(b->gameObject().activeInHierarchy());
    EXPECT_LE(bLog->entries.size(), 1u);
    Steps(5);
}

TEST_F(Contacts, BodiesOfHiddenObjectsLeaveAndComeBack) {
    Ground();
    Rigidbody* box = Box({0, 0.5f, 0});
    auto* log = box->gameObject().AddComponent<ContactLog>();
    Steps(5);
    box->gameObject().SetActive(false);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.ContactPairCount(), 0);
    Steps(5);
    size_t heard = log->entries.size();
    Steps(5);
    EXPECT_EQ(log->entries.size(), heard) << "a hidden object hears nothing";
    box->gameObject().SetActive(true);
    Steps(3);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(log->Count(true), 2) << "touching again after coming back is a new enter";
}

}  // namespace

namespace {

class OneShape : public PhysicsTest {};

// A body with one collider uses that shape directly; it must collide exactly as the same collider inside
// a compound does (here made one by a speck of a second collider at the capsule's centre). Bullet's
// narrow phase is not symmetric in its two shapes, so the order of the pair matters down to the noise
// that tips an upright stickman out of the play plane.
TEST_F(OneShape, ACapsuleLandsAsItWouldInACompound) {
    struct Case {
        const char* name;
        Vec3 at;
        float centreY;
    };
    const Case cases[] = {
        {"centred", {0, 0, 0}, 0},
        {"hanging below its origin", {0, 0, 0}, -0.23f},
        {"off centre", {0.6f, 0, -7.3f}, 0.25f},
    };
    for (const Case& c : cases) {
        Vec3 normal[2], velocity[2];
        for (int compound = 0; compound < 2; ++compound) {
            GameObject* ground = Ground({0, 0, 0}, {4, 1, 40});
            GameObject* o = scene().CreateObject("Leg");
            o->transform.SetPosition(c.at + Vec3{0, 0.27f - c.centreY + 0.05f, 0});
            auto* cap = o->AddComponent<CapsuleCollider>();
            cap->radius = 0.08f;
            cap->height = 0.54f;
            cap->center = {0, c.centreY, 0};
            if (compound) {
                auto* speck = o->AddComponent<SphereCollider>();
                speck->radius = 0.001f;
                speck->center = cap->center;
            }
            Rigidbody* rb = o->AddComponent<Rigidbody>();
            auto* log = o->AddComponent<ContactLog>();
            for (int i = 0; i < 30 && log->entries.empty(); ++i) Steps(1);
            ASSERT_FALSE(log->entries.empty()) << c.name;
            normal[compound] = log->entries.front().c.contacts.front().normal;
            Steps(5);
            velocity[compound] = rb->velocity();
            Destroy(o);
            Destroy(ground);
            Frames(1);
        }
        ExpectNear(normal[0], normal[1], 1e-7f, std::string(c.name) + ": first contact normal");
        ExpectNear(velocity[0], velocity[1], 1e-5f, std::string(c.name) + ": velocity after landing");
    }
}

}  // namespace

// The index the contact lists are looked up through: keys that collide in the table, growth past its
// first size, a key met again in the same step, and a step taken afresh.
TEST(ContactKeyIndex, FindsEveryPairOnceAndForgetsThemAtEachStep) {
    ContactKeyIndex index;
    std::vector<uint64_t> keys;
    for (uint64_t a = 1; a <= 40; ++a)
        for (uint64_t b : {a + 1, a + 64, a + 4096}) keys.push_back(a << 32 | b);
    for (size_t i = 0; i < keys.size(); ++i) {
        auto [at, added] = index.try_emplace(keys[i], i);
        EXPECT_TRUE(added);
        EXPECT_EQ(at, i);
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        auto [at, added] = index.try_emplace(keys[i], 999);
        EXPECT_FALSE(added) << "pair " << i << " met again";
        EXPECT_EQ(at, i);
        EXPECT_TRUE(index.contains(keys[i]));
    }
    EXPECT_FALSE(index.contains(uint64_t{41} << 32 | 42));
    index.assign(keys[5], 7);
    EXPECT_EQ(index.try_emplace(keys[5], 0).first, 7u);
    index.clear();
    for (uint64_t k : keys) EXPECT_FALSE(index.contains(k));
    EXPECT_TRUE(index.try_emplace(keys[0], 3).second);
}
