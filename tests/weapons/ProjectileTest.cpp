// Projectiles' contact rules, the swept ray that keeps fast ones from passing through, and their ends.
#include <gtest/gtest.h>

#include <cmath>

#include "weapons/BombCrate.h"
#include "weapons/BounceBullet.h"
#include "weapons/Explosion.h"
#include "weapons/Grenade.h"
#include "weapons/WeaponFixture.h"

namespace rf {
namespace {

using test::TestPart;

// Fires projectiles built from JSON templates down the z axis at walls, body parts and crates,
// then steps the physics and checks what is left. Projectiles destroy themselves when spent, so
// tests that wait for an end hold a Ref, which turns false once the object is gone. Blasts are
// counted through the fixture's shared events, which Fire and Crate hand to what they make.
class ProjectileTest : public test::WeaponWorldTest {
  protected:
    /// A projectile of `t` at `at`, fired towards `direction` by nobody (layer 0).
    Bullet* Fire(const std::shared_ptr<Template>& t, Vec3 at, Vec3 direction, float damage = 10) {
        // The direction is passed on only through the rotation; the projectile flies where its
        // forward axis points.
        GameObject* o = Instantiate(*t, at, Quat::LookRotation(direction.Normalized()));
        Bullet* b = o->GetComponent<Bullet>();
        b->SetBullet(damage, nullptr);
        b->events = events;
        return b;
    }
    /// A crate with a blast child.
    BombCrate* Crate(Vec3 at) {
        GameObject* o = scene().CreateObject("Crate");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        BombCrate* c = o->AddComponent<BombCrate>();
        c->events = events;
        scene().CreateObject("Blast", &o->transform)->AddComponent<Explosion>();
        // Called by hand because the blast child is added after the crate component, so this run
        // finds the child in place.
        c->Awake();
        return c;
    }
};

// The walls and parts are 0.2 thick against steps of 2 units. From a start of 0.3 the bullet would
// stand at -8.3 and then -10.3, on either side of a wall reaching from -9.9 to -10.1, so checking
// end positions alone would miss it.
TEST_F(ProjectileTest, AFastBulletNeverPassesAThinWallOrAStandingTarget) {
    // At 100 units/s a step moves 2 units; whatever the phase of the steps, the wall stops it.
    for (float start : {0.0f, 0.3f, 0.7f, 1.1f, 1.5f, 1.9f}) {
        GameObject* wall = Wall({0, 2, -10}, {1, 3, 0.2f});
        Ref<Bullet> b = Fire(BulletTemplate(), {0, 2, -start}, {0, 0, -1});
        for (int i = 0; i < 15 && b; ++i) Steps(1);
        EXPECT_FALSE(b) << "start " << start;
        Destroy(wall);
        // Lets the removal take effect before the next case builds in the same place.
        Steps(1);
    }
    for (float start : {0.0f, 0.5f, 1.0f, 1.5f}) {
        TestPart* part = Target({0, 2, -8}, {0.2f, 1.8f, 0.2f});
        Ref<Bullet> b = Fire(BulletTemplate(), {0, 2, -start}, {0, 0, -1});
        for (int i = 0; i < 15 && b; ++i) Steps(1);
        ASSERT_EQ(part->hits.size(), 1u) << "start " << start;
        EXPECT_FLOAT_EQ(part->hits[0].damage, 10);
        // Negative because the flight is along -z.
        EXPECT_NEAR(part->hits[0].force.z, -1500, 1e-2f) << "pushed along its flight";
        Destroy(&part->gameObject());
        Steps(1);
    }
}

TEST_F(ProjectileTest, ABulletPassesThroughALyingWeaponAndHurtsOnlyTheFirstPart) {
    GameObject* gun = scene().CreateObject("LyingGun");
    gun->transform.SetPosition({0, 2, -3});
    gun->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    gun->AddComponent<Rigidbody>()->SetUseGravity(false);
    gun->AddComponent<Weapon>();
    TestPart* first = Target({0, 2, -6}, {0.3f, 1, 0.3f});
    // The second part starts 0.05 behind the first, so a single step's sweep can reach both.
    TestPart* second = Target({0, 2, -6.35f}, {0.3f, 1, 0.3f});
    Fire(BulletTemplate(), {0, 2, 0}, {0, 0, -1});
    Steps(10);
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_TRUE(second->hits.empty()) << "spent on its first hit";
    EXPECT_TRUE(Projectiles().empty());
}

TEST_F(ProjectileTest, KillOnTouchRemovesABulletWithoutAnImpact) {
    Wall({0, 2, -4}, {1, 3, 1}, "KillOnTouch");
    Ref<Bullet> b = Fire(BulletTemplate(), {0, 2, 0}, {0, 0, -1});
    // The wall's near face is at -3.5, which a bullet moving 2 units a step reaches in its second
    // step.
    Steps(5);
    EXPECT_FALSE(b);
}

TEST_F(ProjectileTest, ProjectilesThatMeetNothingDoNotLiveForEver) {
    // After 4.8 s this one has covered under 5 units, so only its time-out can end it, while the
    // fast one is ended by distance.
    Ref<Bullet> slow = Fire(BulletTemplate("Bullet", R"(, "speed": 1)"), {0, 2, 0}, {0, 0, -1});
    Ref<Bullet> fast = Fire(BulletTemplate(), {0, 2, 0}, {0, 1, 0});
    Steps(40);  // 0.8 s: the fast one is 80 units out, past the map's reach
    EXPECT_FALSE(fast);
    EXPECT_TRUE(slow);
    Steps(200);  // 4.8 s in all
    EXPECT_FALSE(slow) << "flew past its time-out";

    // A grenade that comes to rest without touching anything it explodes on still goes off.
    auto g = FromJson(R"({"name": "Nade", "components": [
        {"type": "Rigidbody", "mass": 0.5}, {"type": "SphereCollider", "radius": 0.1},
        {"type": "Grenade", "speed": 0, "bounceCount": 100, "explode": "Blast"}],
      "children": [{"name": "Blast", "components": [{"type": "Explosion", "radius": 1}]}]})");
    Wall({0, 0, 0}, {1, 1, 10});
    int blasts = 0;
    events->OnExplode.Add(this, [&](Explosion&) { ++blasts; });
    // The floor's top is at 0.5 and the grenade's radius is 0.1, so it starts 0.02 above the floor
    // and settles almost at once. With 100 bounces to spend, its contacts cannot use them up.
    Ref<Bullet> nade = Fire(g, {0, 0.62f, 0}, {0, 0, -1});
    Steps(50);
    EXPECT_TRUE(nade) << "not yet: it has to lie still for a while";
    Steps(100);
    EXPECT_FALSE(nade);
    EXPECT_EQ(blasts, 1);
    // The handler writes to a local of this test, so it must be gone before the test returns.
    events->OnExplode.Remove(this);
}

// A contact made with one bounce left ends the bullet without damage; one made with more left can
// still hurt. The second bullet spends one of its three on the wall and so meets the part behind
// with two.
TEST_F(ProjectileTest, BouncingBulletSpendsABouncePerContactAndHurtsOnlyWhileItHasSome) {
    auto bouncy = [&](int bounces) {
        return BulletTemplate("BounceBullet", R"(, "speed": 40, "bounceCount": )" + std::to_string(bounces),
                              R"(, "bounciness": 1)");
    };
    // One bounce left: the first contact, even with a stickman, ends it without damage.
    TestPart* part = Target({0, 2, -4});
    Ref<Bullet> last = Fire(bouncy(1), {0, 2, 0}, {0, 0, -1});
    Steps(10);
    EXPECT_FALSE(last);
    EXPECT_TRUE(part->hits.empty());
    // This part stands at -4, in the way of the next shot to the wall at -6.
    Destroy(&part->gameObject());
    Steps(1);

    // Three: off the wall and back, at full speed, then a hit on the way back.
    Wall({0, 2, -6}, {1, 3, 0.2f});
    TestPart* behind = Target({0, 2, 4});
    BounceBullet* b = static_cast<BounceBullet*>(Fire(bouncy(3), {0, 2, 0}, {0, 0, -1}));
    Ref<Bullet> alive = b;
    // Stops on the very step that spends the bounce; the rebound is read from the velocity one
    // step later.
    for (int i = 0; i < 20 && b->bounceCount == 3; ++i) Steps(1);
    ASSERT_TRUE(alive);
    EXPECT_EQ(b->bounceCount, 2);
    Steps(1);
    EXPECT_GT(b->body()->velocity().z, 0) << "rebounded";
    EXPECT_NEAR(b->body()->velocity().Magnitude(), 40, 0.5f) << "keeps its speed";
    for (int i = 0; i < 30 && alive; ++i) Steps(1);
    EXPECT_FALSE(alive);
    ASSERT_EQ(behind->hits.size(), 1u);
}

TEST_F(ProjectileTest, BouncingBulletsStayInAClosedBoxWhateverCornerTheyMeet) {
    // Rebounds are the bullet's own: one into a corner turns twice in a step, and each new way is swept.
    Wall({0, 0, 0}, {1, 0.2f, 6});
    Wall({0, 4, 0}, {1, 0.2f, 6});
    Wall({0, 2, -3}, {1, 4, 0.2f});
    Wall({0, 2, 3}, {1, 4, 0.2f});
    auto fast = BulletTemplate("BounceBullet", R"(, "speed": 60, "bounceCount": 1000)");
    std::vector<Ref<Bullet>> shots;
    for (int i = 0; i < 24; ++i) {
        // The 0.37 turns the whole fan by about 5.6 degrees of its 15-degree spacing, so no shot
        // runs straight along an axis and each one meets both pairs of walls.
        const float a = 2 * kPi * (static_cast<float>(i) + 0.37f) / 24;
        shots.emplace_back(Fire(fast, {0, 2, 0}, {0, std::sin(a), std::cos(a)}));
    }
    // 3 s at 60 units a second is 180 units of flight, far too little to use up 1000 bounces in a
    // box about 4 by 6.
    Steps(150);
    for (const Ref<Bullet>& b : shots) {
        ASSERT_TRUE(b);
        const Vec3 p = b->transform().position();
        // The inner faces of the walls: 0.1 and 3.9 in height, 2.9 either way in z.
        EXPECT_TRUE(p.y > 0.1f && p.y < 3.9f && std::abs(p.z) < 2.9f) << p.y << " " << p.z;
    }
}

TEST_F(ProjectileTest, GrenadesAndBouncingBulletsSetCratesOffAndFlyOn) {
    for (const char* kind : {"BounceBullet", "Grenade"}) {
        BombCrate* crate = Crate({0, 2, -3});
        Ref<BombCrate> c = crate;
        Ref<Bullet> b = Fire(BulletTemplate(kind, R"(, "speed": 30, "bounceCount": 5)"), {0, 2, 0}, {0, 0, -1});
        Steps(10);
        EXPECT_FALSE(c) << kind;
        EXPECT_TRUE(b) << kind << " survives the crate";
        // The survivor is removed so that it cannot meet the next kind's crate.
        if (Bullet* x = b.Get()) Destroy(&x->gameObject());
        Steps(1);
    }
}

TEST_F(ProjectileTest, GrenadeExplodesOnAStickmanAtOnceAndOnTheFloorWhenItsBouncesRunOut) {
    // Gravity is off, so the grenade flies level and touches only what the test puts in its path.
    auto nade = [&](int bounces) {
        return FromJson(R"({"name": "Nade", "components": [
            {"type": "Rigidbody", "mass": 0.5, "useGravity": false, "bounciness": 0.8},
            {"type": "SphereCollider", "radius": 0.1},
            {"type": "Grenade", "speed": 20, "bounceCount": )" +
                            std::to_string(bounces) + R"(, "explode": "Blast"}],
          "children": [{"name": "Blast", "components": [{"type": "Explosion", "radius": 2, "damage": 50}]}]})");
    };
    int blasts = 0;
    events->OnExplode.Add(this, [&](Explosion&) { ++blasts; });
    TestPart* part = Target({0, 2, -4});
    Ref<Bullet> g = Fire(nade(10), {0, 2, 0}, {0, 0, -1}, 50);
    Steps(20);
    EXPECT_FALSE(g);
    EXPECT_EQ(blasts, 1) << "on the stickman, whatever its bounces";
    EXPECT_FALSE(part->hits.empty());
    Destroy(&part->gameObject());
    Steps(1);

    // Between two walls: it bounces on the first and explodes on the second, its last bounce.
    Wall({0, 2, -3}, {1, 3, 0.3f});
    Wall({0, 2, 3}, {1, 3, 0.3f});
    g = Fire(nade(2), {0, 2, 0}, {0, 0, -1});
    // The grenade touches the wall after 2.75 units, in its seventh step at 0.4 a step.
    Steps(8);
    EXPECT_TRUE(g) << "one bounce left after the first wall";
    // The way back is 5.5 units, about 14 steps at full speed; 30 leave room for speed lost in the
    // bounce.
    Steps(30);
    EXPECT_FALSE(g);
    // The count runs on from the grenade that hit the stickman.
    EXPECT_EQ(blasts, 2);
    events->OnExplode.Remove(this);
}

}  // namespace
}  // namespace rf
