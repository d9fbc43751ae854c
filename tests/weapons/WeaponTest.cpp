// The plain weapon: level scaling, the shot clock and keeping a held weapon upright.
#include <gtest/gtest.h>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/RuntimeFixture.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponTypes.h"

using namespace rf;
using namespace rf::test;

namespace {

// Pins down the numbers and rules of a weapon on its own, with no holder and no shots fired. SetUp
// registers the types and hands the physics world to the runtime before a test creates its
// objects. Make builds a box-shaped body without gravity, so a test sees only motion the weapon
// itself causes. Frames then advances the clock that the ammo, cooldown and torque tests depend
// on.
class WeaponTest : public RuntimeTest {
  protected:
    PhysicsWorld world;
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterWeaponTypes();
        runtime.ApplySettings(ProjectSettings{});
        runtime.SetPhysics(&world);
    }
    Weapon* Make(Vec3 at = {}) {
        GameObject* o = scene().CreateObject("Gun");
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        return o->AddComponent<Weapon>();
    }
};

TEST_F(WeaponTest, LevelScaling) {
    Weapon* w = Make();
    w->damage = 10;
    w->shootCooldown = 0.5f;
    w->baseAmmo = 12;
    w->upgradeAmmo = 2;
    w->SetLevel(10);
    // Matches 3% less per level: 0.5 * 0.97^10 = 0.3687. Damage goes up by 3%, 1.03^10 = 1.3439,
    // and ammo by a fixed step, 12 + 2 * 10 = 32.
    EXPECT_NEAR(w->WeaponShootCooldown(), 0.3687f, 1e-4f);
    EXPECT_NEAR(w->WeaponDamage() / 10, 1.3439f, 1e-4f);
    EXPECT_EQ(w->MaxAmmo(), 32);
    EXPECT_EQ(w->currentAmmo, 32);

    w->priceCoin = 100;
    // Each level multiplies the price by 1.25 and rounds: level 2 gives 156.25, so 156.
    const int prices[] = {100, 125, 156, 195, 244};
    for (int lv = 0; lv < 5; ++lv) {
        w->SetLevel(lv);
        EXPECT_EQ(w->PriceUpgrade(), prices[lv]) << lv;
    }
    w->priceCoin = 2;
    w->SetLevel(1);
    EXPECT_EQ(w->PriceUpgrade(), 2) << "2.5 goes to the even neighbour";
    EXPECT_TRUE(w->CanBuyWithCoin());
    w->priceCoin = 0;
    EXPECT_FALSE(w->CanBuyWithCoin());
}

TEST_F(WeaponTest, CreationGathersCollidersAndFillsAmmo) {
    Weapon* w = Make();
    GameObject* barrel = scene().CreateObject("Barrel", &w->transform());
    barrel->AddComponent<BoxCollider>();
    // Expects two colliders: the gun's own and the child barrel's.
    w->Awake();  // gather again now that the barrel is there
    EXPECT_EQ(w->cols.size(), 2u);
    EXPECT_TRUE(w->source);
    w->baseAmmo = 9;
    Frames(1);
    EXPECT_EQ(w->currentAmmo, 9);
    EXPECT_FLOAT_EQ(w->body()->maxAngularVelocity(), 15);
}

TEST_F(WeaponTest, ShotClockIsStrict) {
    Weapon* w = Make();
    w->shootCooldown = 0.5f;
    // Quarter seconds are exact in binary, so two frames add up to precisely 0.5 and the
    // comparison is tested on equality.
    Frames(1, 0.25f);
    w->sinceShoot = 0;
    Frames(2, 0.25f);
    EXPECT_FALSE(w->canShoot) << "exactly the cooldown is not enough";
    Frames(1, 0.25f);
    EXPECT_TRUE(w->canShoot);
}

TEST_F(WeaponTest, OnlyAHeldWeaponIsKeptUpright) {
    Weapon* w = Make({0, 5, 0});
    w->transform().SetRotation(Quat::AngleAxis(150, {1, 0, 0}));  // upside down in the play plane
    Frames(1, 0.02f);
    Frames(5, 0.02f);
    EXPECT_LT(w->body()->angularVelocity().Magnitude(), 1e-4f) << "no owner, no torque";
}

}  // namespace
