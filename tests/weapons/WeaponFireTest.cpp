// The five attack patterns: what leaves the muzzle, where it flies, who it is credited to, what it costs
// and how it kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "support/WeaponDefinition.h"
#include "weapons/Grenade.h"
#include "weapons/WeaponFixture.h"

namespace rf {
namespace {

using test::OwnDefinition;
using test::TestHolder;

// Fires real weapons in a stepped physics world and checks the projectiles, the ammunition and the
// recoil they leave behind. Held stands in for the holder's pick-up, giving the weapon its owner
// and layer; Ready then prepares it to fire, and Shoot says whether the shot was accepted.
// Projectiles exist as soon as Shoot returns, except in a burst, but velocities are read only
// after a step. Projectiles() covers the whole scene, so tests that loop over cases and count
// shots must clear up between them.
class WeaponFireTest : public test::WeaponWorldTest {
  protected:
    /// Held by a fresh holder: the weapon knows its owner as the holder would set it.
    Weapon* Held(Weapon_Attack_Type type, TestHolder*& holder) {
        holder = MakeHolder({0, 2, 0.6f});
        Weapon* w = MakeWeapon(type, BulletTemplate());
        // Both owner and layer are needed: the projectile takes its shooter from the one and its
        // own layer from the other.
        w->owner = holder;
        w->gameObject().SetLayer(9);  // as the holder puts it on its own layer
        return w;
    }
    /// Signed angle in degrees of a direction in the play plane, up from screen right (-z).
    static float Elevation(Vec3 d) { return std::atan2(d.y, -d.z) * 180 / 3.14159265f; }
};

TEST_F(WeaponFireTest, SingleShotLeavesOnThePlaneAlongTheMuzzleOnTheShootersLayer) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Single, holder);
    // A muzzle off the plane and turned slightly into depth.
    w->transform().SetPosition({0.4f, 2, 0});
    // The muzzle points slightly into depth; with x removed, (0.1, 0, -1) becomes straight along
    // -z, which the direction checks below rely on.
    w->muzzleTransform->SetLocalRotation(Quat::LookRotation(Vec3{0.1f, 0, -1}.Normalized()));
    Ready(*w);
    ASSERT_TRUE(w->Shoot({}));
    std::vector<Bullet*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    Bullet* b = shots[0];
    // The play plane is x = 0, so the muzzle's offset of 0.4 must not reach the projectile.
    EXPECT_FLOAT_EQ(b->transform().position().x, 0);
    EXPECT_NEAR(b->moveDirection.x, 0, 1e-6f);
    EXPECT_NEAR(b->moveDirection.z, -1, 1e-5f) << "spread 0 fires exactly along the flattened muzzle";
    EXPECT_EQ(b->shooter.Get(), holder);
    EXPECT_EQ(b->gameObject().layer(), 9);
    EXPECT_FLOAT_EQ(b->damage, w->WeaponDamage());
    Steps(1);
    EXPECT_NEAR(b->body()->velocity().z, -100, 1e-3f);
    EXPECT_EQ(w->currentAmmo, 9);
}

TEST_F(WeaponFireTest, AShotsHitNamesItsShooterAndWeaponAndWhereItLanded) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Single, holder);
    test::OwnDefinition(*w).id = 7;
    test::TestPart* target = Target({0, 2, -6});
    Ready(*w);
    ASSERT_TRUE(w->Shoot({}));
    // Ends on the first hit, with steps to spare: the target is only 6 units away and the bullet
    // covers 2 in a step.
    for (int i = 0; i < 10 && target->hits.empty(); ++i) Steps(1);
    ASSERT_EQ(target->hits.size(), 1u);
    const test::TestPart::Hit& h = target->hits[0];
    EXPECT_EQ(h.attacker, holder);
    EXPECT_EQ(h.weaponId, 7);
    EXPECT_FLOAT_EQ(h.damage, w->WeaponDamage());
    EXPECT_NEAR(h.point.z, -5.85f, 0.3f) << "on the target's near face";
    EXPECT_NEAR(h.point.y, 2, 0.1f);
}

// The angles are 10 degrees times the shot's index less half the count, rounded down. For 4 shots
// the half is 2, so indexes 0 to 3 give -20, -10, 0 and 10; for 5 it is also 2 and the fan comes
// out even.
TEST_F(WeaponFireTest, FanSpreadsTenDegreesApartAndIsNotCentredForEvenCounts) {
    struct Case {
        int count;
        std::vector<float> angles;
    };
    for (const Case& c : {Case{5, {-20, -10, 0, 10, 20}}, Case{4, {-20, -10, 0, 10}}, Case{1, {0}}}) {
        TestHolder* holder = nullptr;
        Weapon* w = Held(Weapon_Attack_Type::Multiple, holder);
        OwnDefinition(*w).multipleShotCount = c.count;
        Ready(*w);
        ASSERT_TRUE(w->Shoot({}));
        std::vector<float> got;
        for (Bullet* b : Projectiles()) got.push_back(Elevation(b->transform().forward()));
        // Both lists are sorted, so the order in which the projectiles are found does not matter.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.angles.size()) << c.count;
        // Rotation about the projectile's own x axis turns its nose down for positive angles.
        std::vector<float> want;
        // A shot turned by +10 points 10 degrees down, so the four-shot fan is expected at -10, 0,
        // 10 and 20 in elevation.
        for (float a : c.angles) want.push_back(-a);
        std::sort(want.begin(), want.end());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << c.count << " #" << i;
        EXPECT_EQ(w->currentAmmo, 9) << "one round per fan";
        // Left alive, these would be counted among the next case's shots.
        for (Bullet* b : Projectiles()) Destroy(&b->gameObject());
        Destroy(&w->gameObject());
        Destroy(&holder->gameObject());
        Steps(1);
    }
}

TEST_F(WeaponFireTest, TheLastBurstFiresInFullCreditedToTheShooterAfterTheDrop) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Burst, holder);
    OwnDefinition(*w).burstShotCount = 3;
    Ready(*w);
    // One round short of the burst, which may start all the same: 2 - 3 leaves -1.
    w->currentAmmo = 2;
    ASSERT_TRUE(w->Shoot({}));
    EXPECT_EQ(w->currentAmmo, -1) << "the whole burst is paid at once";
    EXPECT_EQ(w->ShownAmmo(), 0) << "never shown below 0";
    EXPECT_EQ(holder->drops, 1) << "an emptied weapon is dropped at once";
    // From here the weapon has no owner, so the later shots get the right shooter only if it was
    // remembered when the burst began.
    w->owner.Reset();  // as the holder's drop does
    Ref<Weapon> alive = w;
    for (int i = 0; i < 10; ++i) Steps(1);
    std::vector<Bullet*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 3u) << "the burst goes on after the drop";
    for (Bullet* b : shots) {
        EXPECT_EQ(b->shooter.Get(), holder);
        EXPECT_EQ(b->gameObject().layer(), 9);
    }
    EXPECT_TRUE(alive) << "still there within the second";
    // Another second, on top of the 0.2 s already stepped, takes it past a second after the last
    // shot.
    Steps(50);
    EXPECT_FALSE(alive) << "destroyed a second after its last shot";
}

TEST_F(WeaponFireTest, AShotInsideTheCooldownIsRefusedAndCostsNothing) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Single, holder);
    OwnDefinition(*w).shootCooldown = 0.5f;
    Ready(*w);
    int fired = 0, shots = 0;
    events->OnShot.Add(this, [&](Weapon&) { ++shots; });
    // Asked every step for two seconds: at most one shot per half second.
    for (int i = 0; i < 100; ++i) {
        const int ammo = w->currentAmmo;
        // A refused shot must leave the ammunition as it was.
        if (w->Shoot({}))
            ++fired;
        else
            EXPECT_EQ(w->currentAmmo, ammo);
        Steps(1);
    }
    events->OnShot.Remove(this);
    // The shot event is raised for accepted shots and not for refused ones.
    EXPECT_EQ(fired, shots);
    // 100 steps are 2 s and a cool-down is 25 of them, so shots at 0, 0.5, 1 and 1.5 s make four
    // at most; three allows for a cool-down that ends just after a step.
    EXPECT_GE(fired, 3);
    EXPECT_LE(fired, 4);
}

TEST_F(WeaponFireTest, TheShotThatFiresTheLastRoundDropsTheWeapon) {
    for (Weapon_Attack_Type type : {Weapon_Attack_Type::Single, Weapon_Attack_Type::Multiple}) {
        SCOPED_TRACE(static_cast<int>(type));
        TestHolder* holder = nullptr;
        Weapon* w = Held(type, holder);
        Ready(*w);
        w->currentAmmo = 2;
        ASSERT_TRUE(w->Shoot({}));
        EXPECT_EQ(w->currentAmmo, 1);
        EXPECT_EQ(holder->drops, 0) << "a round left: still held";
        // Without this the second shot would fall inside the cool-down of the first and be
        // refused.
        Ready(*w);
        ASSERT_TRUE(w->Shoot({}));
        EXPECT_EQ(w->currentAmmo, 0);
        EXPECT_EQ(holder->drops, 1) << "the last round is fired: dropped";
        EXPECT_FALSE(w->Shoot({}));
    }
}

TEST_F(WeaponFireTest, AnUpgradedWeaponFiresAgainAfterItsShorterCooldown) {
    // 20 steps are 0.4 s: past level ten's 0.369 s cool-down, short of level zero's 0.5 s.
    const std::pair<int, bool> cases[] = {{10, true}, {0, false}};
    for (auto [level, firesAgain] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        TestHolder* holder = nullptr;
        Weapon* w = Held(Weapon_Attack_Type::Single, holder);
        OwnDefinition(*w).shootCooldown = 0.5f;
        w->SetLevel(level);
        Ready(*w);
        ASSERT_TRUE(w->Shoot({}));
        Steps(20);
        // The same wait of 0.4 s gives opposite answers, so the level alone decides.
        EXPECT_EQ(w->Shoot({}), firesAgain);
    }
}

TEST_F(WeaponFireTest, LevelTenIsFasterAndHarder) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Single, holder);
    OwnDefinition(*w).shootCooldown = 0.5f;
    OwnDefinition(*w).damage = 10;
    OwnDefinition(*w).recoilForce = 10;
    w->SetLevel(10);
    // Each level multiplies the cool-down by 0.97: 0.5 × 0.97^10 = 0.3687.
    EXPECT_NEAR(w->WeaponShootCooldown(), 0.3687f, 1e-4f);
    // Damage grows by 3 % a level, compounded: 10 × 1.03^10 = 13.439.
    EXPECT_NEAR(w->WeaponDamage(), 13.439f, 1e-3f);
    // Recoil shrinks by 2 % a level, to about 8.17 here.
    EXPECT_NEAR(w->WeaponRecoilForce(), 10 * std::pow(0.98f, 10.0f), 1e-4f);
}

TEST_F(WeaponFireTest, RecoilPushesTheHandBackAndAFreeWeaponOnlyItself) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Single, holder);
    OwnDefinition(*w).recoilForce = 4;
    Ready(*w);
    ASSERT_TRUE(w->Shoot({}));
    Steps(1);
    // The muzzle looks along -z; the kick goes along +z: impulse / mass.
    EXPECT_NEAR(holder->hand->velocity().z, 4.0f / holder->hand->mass(), 1e-3f);
    // The weapon's own body is kicked as well as the hand.
    EXPECT_GT(w->body()->velocity().z, 0);

    // Made without an owner and 3 units above the line of the first shot, so the two do not mix.
    Weapon* loose = MakeWeapon(Weapon_Attack_Type::Single, BulletTemplate(), {0, 5, 0});
    Ready(*loose);
    EXPECT_TRUE(loose->Shoot({})) << "an unheld weapon still fires";
    Steps(1);
    EXPECT_GT(loose->body()->velocity().z, 0);
    // With no owner there is nobody to credit, and the shooter stays empty.
    EXPECT_EQ(Projectiles().back()->shooter.Get(), nullptr);
}

TEST_F(WeaponFireTest, FanShotAlsoPushesTheMainBody) {
    TestHolder* holder = nullptr;
    Weapon* w = Held(Weapon_Attack_Type::Multiple, holder);
    OwnDefinition(*w).recoilForce = 2;
    OwnDefinition(*w).multipleShotCount = 3;
    Ready(*w);
    ASSERT_TRUE(w->Shoot({}));
    Steps(1);
    // The main body receives 20 times the recoil force, here 2 × 20 = 40 as an impulse, divided by
    // its mass. The three projectiles do not multiply it: the fan kicks once.
    EXPECT_NEAR(holder->main->velocity().z, 2.0f * 20 / holder->main->mass(), 1e-3f);
}

TEST_F(WeaponFireTest, GrenadeLeavesUnderGravityWithItsLaunch) {
    TestHolder* holder = MakeHolder({0, 2, 0.6f});
    Weapon* w = MakeWeapon(Weapon_Attack_Type::Grenade, BulletTemplate("Grenade", R"(, "speed": 10)"));
    w->owner = holder;
    Ready(*w);
    ASSERT_TRUE(w->Shoot({}));
    std::vector<Bullet*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    // The projectile must be the template's own Grenade type, not a plain bullet.
    ASSERT_NE(dynamic_cast<Grenade*>(shots[0]), nullptr);
    Rigidbody* g = shots[0]->body();
    EXPECT_TRUE(g->useGravity());
    Steps(1);
    // 10 from the shot and 15 N·s on 0.05 kg from the launch, then gravity.
    EXPECT_NEAR(g->velocity().z, -(10 + 15 / 0.05f), 1e-2f);
    // One step of gravity is enough to turn the level launch downwards.
    EXPECT_LT(g->velocity().y, 0);
}

TEST_F(WeaponFireTest, AnUnknownPatternFiresNothing) {
    TestHolder* holder = nullptr;
    // 7 matches none of the five patterns.
    Weapon* w = Held(static_cast<Weapon_Attack_Type>(7), holder);
    Ready(*w);
    // The shot still counts as accepted, although no projectile leaves the muzzle.
    EXPECT_TRUE(w->Shoot({}));
    EXPECT_TRUE(Projectiles().empty());
}

}  // namespace
}  // namespace rf
