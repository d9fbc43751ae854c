// Blasts: fall-off of damage, the share of force by mass, chains of crates that blow once, timed crates,
// and which match hears a blast.
#include <gtest/gtest.h>

#include "weapons/BombCrate.h"
#include "weapons/Explosion.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponFixture.h"

namespace rf {
namespace {

using test::TestPart;

class ExplosionTest : public test::WeaponWorldTest {
  protected:
    Explosion* Blast(Vec3 at, float radius, float force, float damage) {
        Explosion* e = scene().CreateObject("Blast")->AddComponent<Explosion>();
        e->transform().SetPosition(at);
        e->radius = radius;
        e->force = force;
        e->damage = damage;
        e->events = events;
        return e;
    }
    BombCrate* Crate(Vec3 at, bool withBlast = true) {
        GameObject* o = scene().CreateObject("Crate");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        if (withBlast) scene().CreateObject("CrateBlast", &o->transform)->AddComponent<Explosion>();
        BombCrate* c = o->AddComponent<BombCrate>();
        c->events = events;
        return c;
    }
    int blasts = 0, blows = 0;
    void SetUp() override {
        WeaponWorldTest::SetUp();
        events->OnExplode.Add(this, [this](Explosion&) { ++blasts; });
        events->OnBlow.Add(this, [this](BombCrate&) { ++blows; });
    }
};

TEST_F(ExplosionTest, ACrateBlastHurtsByDistanceFromItsCentre) {
    struct Case {
        float distance, damage;
    };
    // The damage falls off in a straight line, 75 × (1 − distance / 6): at 1 it is 75 × 5/6 =
    // 62.5, at 3 half of 75, and at 5.5 it is 75 / 12 = 6.25.
    for (const Case& c : {Case{1, 62.5f}, Case{3, 37.5f}, Case{5.5f, 6.25f}}) {
        BombCrate* crate = Crate({0, 2, 0});
        Steps(1);  // its first frame fixes its blast at 75 damage and radius 6
        TestPart* part = Target({0, 2, -c.distance}, {0.2f, 0.2f, 0.2f});
        crate->Blow(nullptr);
        ASSERT_EQ(part->hits.size(), 1u) << c.distance;
        EXPECT_NEAR(part->hits[0].damage, c.damage, 1e-3f) << c.distance;
        EXPECT_EQ(part->hits[0].attacker, nullptr);
        EXPECT_EQ(part->hits[0].force, Vec3{}) << "a blast hurts without a push of its own";
        // The old target has to be gone before the next distance is tried, and the step lets its
        // removal take effect.
        Destroy(&part->gameObject());
        Steps(1);
    }
}

TEST_F(ExplosionTest, LightBodiesGetTheirShareOfTheForce) {
    // Mass 1 gets 1 %, mass 250 half, mass 1000 all of it, all at the same distance.
    struct Case {
        float mass, share;
    };
    for (const Case& c : {Case{1, 0.01f}, Case{250, 0.5f}, Case{1000, 1.0f}}) {
        TestPart* part = Target({0, 2, -2}, {0.2f, 0.2f, 0.2f}, 10, c.mass);
        Blast({0, 2, 0}, 4, 1000, 0)->Explode();
        Steps(1);
        // Speed times mass gives back the momentum, whatever the mass. Mass 250 should get 1000 ×
        // 0.5 × 0.5 = 250, a speed of about 1, and mass 1 only 5. The tolerance is a fifth of the
        // expected value.
        const float dv = part->GetComponent<Rigidbody>()->velocity().Magnitude();
        // Before the fall-off: 1000 × share × (1 − 2/4), as a change of momentum.
        EXPECT_NEAR(dv * c.mass, 1000 * c.share * 0.5f, 1000 * c.share * 0.5f * 0.2f) << c.mass;
        Destroy(&part->gameObject());
        Steps(1);
    }
}

TEST_F(ExplosionTest, ChainedCratesBlowOnceEach) {
    // The first crate reaches both others, 2 and 4 units away, within its radius of 6. The target
    // at z = 3 is 3, 5 and 7 units from the three crates, so two of the blasts hurt it.
    BombCrate* a = Crate({0, 2, 0});
    Crate({0, 2, -2});
    Crate({0, 2, -4});
    Steps(1);
    TestPart* part = Target({0, 2, 3}, {0.2f, 0.2f, 0.2f});
    a->Blow(nullptr);
    // No step runs between Blow and these counts, so the whole chain has to finish inside the one
    // call.
    EXPECT_EQ(blows, 3);
    EXPECT_EQ(blasts, 3) << "every crate blows once, the chain inside the first blast";
    a->Blow(nullptr);
    EXPECT_EQ(blows, 3) << "a blown crate is not set off again";
    EXPECT_EQ(part->hits.size(), 2u) << "the farthest crate, 7 units off, does not reach it";
    Steps(1);
    EXPECT_TRUE(scene().FindObjectsOfType<BombCrate>().empty());
}

TEST_F(ExplosionTest, EachMatchHearsItsOwnCratesAndBlasts) {
    // A crate of another match in the chain: each match hears its own crate and the blast that crate set
    // off, the chained one first; a blast made outside any match is heard by nobody.
    BombCrate* ours = Crate({0, 2, 0});
    BombCrate* theirs = Crate({0, 2, -2});
    auto other = std::make_shared<WeaponEvents>();
    theirs->events = other;
    std::vector<std::string> heard;
    events->OnExplode.Add(&heard, [&](Explosion&) { heard.push_back("ours"); });
    other->OnExplode.Add(&heard, [&](Explosion&) { heard.push_back("theirs"); });
    int otherBlows = 0;
    other->OnBlow.Add(&heard, [&](BombCrate&) { ++otherBlows; });
    Steps(1);
    ours->Blow(nullptr);
    EXPECT_EQ(blows, 1);
    EXPECT_EQ(otherBlows, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"theirs", "ours"}));

    Explosion* loose = Blast({0, 2, 5}, 2, 0, 10);
    loose->events = nullptr;
    loose->Explode();
    EXPECT_EQ(blasts, 1) << "a blast of no match";
    events->OnExplode.Remove(&heard);
}

TEST_F(ExplosionTest, ACrateWithoutABlastGoesQuietly) {
    BombCrate* c = Crate({0, 2, 0}, false);
    TestPart* part = Target({0, 2, -1});
    // The Ref turns false once the crate is destroyed, while the plain pointer must not be used
    // after the step that removes it.
    Ref<BombCrate> alive = c;
    Steps(1);
    c->Blow(nullptr);
    Steps(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(blasts, 0);
    EXPECT_TRUE(part->hits.empty());
}

TEST_F(ExplosionTest, ATimedCrateBlowsByItselfCreditingNobody) {
    BombCrate* c = Crate({0, 2, 0});
    c->autoExplode = true;
    c->explodeAfter = 3;
    TestPart* part = Target({0, 2, -1}, {0.2f, 0.2f, 0.2f});
    // The two checks close in on the 3 seconds from both sides: 170 frames end before it and 185
    // after it.
    Frames(2 * 60 + 50, 1.0f / 60);  // 2.83 s
    EXPECT_EQ(blows, 0);
    Frames(15, 1.0f / 60);  // 3.08 s
    EXPECT_EQ(blows, 1);
    ASSERT_FALSE(part->hits.empty());
    EXPECT_EQ(part->hits[0].attacker, nullptr);
}

}  // namespace
}  // namespace rf
