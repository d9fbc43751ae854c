// The plain weapon: level scaling, the shot clock and keeping a held weapon upright.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "progress/ProgressTypes.h"
#include "support/RuntimeFixture.h"
#include "support/WeaponDefinition.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponTypes.h"

using namespace rf;
using namespace rf::test;

namespace {

// Checks the weapon's level formulas, its shot clock, what it sets up on creation and how it reads
// its definition. The fixture registers the types and hands the runtime a physics world before a
// test makes anything; Make then builds a gun with one box. Tests that change numbers write them
// through OwnDefinition and see them in the weapon's getters. WeaponDefinitionTest builds on the
// same fixture but loads its weapons from JSON templates, where several instances share one
// definition and differ by level.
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
        // Without gravity a gun left alone for some frames does not fall, so only the weapon's own
        // code could move or turn it.
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        return o->AddComponent<Weapon>();
    }
};

TEST_F(WeaponTest, LevelScaling) {
    Weapon* w = Make();
    CatalogWeapon& def = OwnDefinition(*w);
    def.damage = 10;
    def.shootCooldown = 0.5f;
    def.baseAmmo = 12;
    def.upgradeAmmo = 2;
    // The fields are set first because SetLevel also refills the magazine from them. At level 10
    // the cooldown has shrunk by 3% a level, 0.5 * 0.97^10 = 0.3687, the damage has grown by 3% a
    // level, 1.03^10 = 1.3439, and the magazine holds 12 + 2 * 10 = 32.
    w->SetLevel(10);
    EXPECT_NEAR(w->WeaponShootCooldown(), 0.3687f, 1e-4f);
    EXPECT_NEAR(w->WeaponDamage() / 10, 1.3439f, 1e-4f);
    EXPECT_EQ(w->MaxAmmo(), 32);
    EXPECT_EQ(w->currentAmmo, 32);

    def.priceCoin = 100;
    // Each level costs a quarter more than the one before, rounded to a whole coin: 100 * 1.25^2 =
    // 156.25 gives 156 and 100 * 1.25^4 = 244.14 gives 244.
    const int prices[] = {100, 125, 156, 195, 244};
    for (int lv = 0; lv < 5; ++lv) {
        w->SetLevel(lv);
        EXPECT_EQ(w->PriceUpgrade(), prices[lv]) << lv;
    }
    def.priceCoin = 2;
    // One level up the price is 2 * 1.25 = 2.5, exactly between two coins; rounding halves up
    // would give 3.
    w->SetLevel(1);
    EXPECT_EQ(w->PriceUpgrade(), 2) << "2.5 goes to the even neighbour";
    EXPECT_TRUE(w->CanBuyWithCoin());
    // No SetLevel follows: the weapon looks at the definition's price when asked, and a price of
    // zero means it is not sold for coins.
    def.priceCoin = 0;
    EXPECT_FALSE(w->CanBuyWithCoin());
}

TEST_F(WeaponTest, CreationGathersCollidersAndFillsAmmo) {
    Weapon* w = Make();
    GameObject* barrel = scene().CreateObject("Barrel", &w->transform());
    barrel->AddComponent<BoxCollider>();
    w->Awake();  // gather again now that the barrel is there
    // Two and not three: the second gathering replaces the first list instead of adding the gun's
    // own box again.
    EXPECT_EQ(w->cols.size(), 2u);
    EXPECT_TRUE(w->source);
    OwnDefinition(*w).baseAmmo = 9;
    // The magazine is filled in the first frame, not when the component is added, so a base figure
    // set in between still counts.
    Frames(1);
    EXPECT_EQ(w->currentAmmo, 9);
    EXPECT_FLOAT_EQ(w->body()->maxAngularVelocity(), 15);
}

TEST_F(WeaponTest, ShotClockIsStrict) {
    Weapon* w = Make();
    OwnDefinition(*w).shootCooldown = 0.5f;
    Frames(1, 0.25f);
    // The clock is set back only after one frame has run, so the weapon's start-up cannot disturb
    // the count.
    w->sinceShoot = 0;
    // A quarter second is exact in binary, so two frames make precisely 0.5 with no rounding to
    // blur the comparison. The third frame brings 0.75, which is past the cooldown.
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

namespace {

// A weapon kind is one definition: every weapon spawned from a template points at the template's
// definition and reads it, with its own level, where the numbers are used.
class WeaponDefinitionTest : public WeaponTest {
  protected:
    std::shared_ptr<Template> Parse(const char* text) {
        return Template::FromJson(Json::parse(text), "gun.json", &runtime.assets());
    }
};

TEST_F(WeaponDefinitionTest, SpawnedWeaponsShareTheirTemplatesDefinitionAndScaleItByTheirOwnLevel) {
    auto t = Parse(R"({"name": "Gun", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
        {"type": "Weapon", "id": 7, "itemName": "Gun", "damage": 20, "shootCooldown": 0.8,
         "recoilForce": 5, "baseAmmo": 6, "upgradeAmmo": 3, "priceCoin": 100, "attackType": 2,
         "burstShotCount": 4}]})");
    // This is the weapon inside the template itself, not a spawned one; its definition is the
    // object both instances must point at.
    const Weapon* proto = t->Root().GetComponent<Weapon>();
    ASSERT_TRUE(proto->definition);
    Weapon* low = Instantiate(*t, {0, 0, 0}, Quat::Identity())->GetComponent<Weapon>();
    Weapon* high = Instantiate(*t, {0, 3, 0}, Quat::Identity())->GetComponent<Weapon>();
    EXPECT_EQ(low->definition.get(), proto->definition.get()) << "shared, not copied";
    EXPECT_EQ(high->definition.get(), proto->definition.get());
    low->SetLevel(0);
    high->SetLevel(4);
    const CatalogWeapon& def = *proto->definition;
    EXPECT_EQ(def.id, 7);
    // The JSON gives the attack type as a number, and 2 must load as Burst.
    EXPECT_EQ(def.attackType, Weapon_Attack_Type::Burst);
    EXPECT_EQ(def.burstShotCount, 4);
    EXPECT_FLOAT_EQ(low->WeaponDamage(), 20);
    EXPECT_FLOAT_EQ(high->WeaponDamage(), def.WeaponDamage(4));
    // 20 * 1.03^4 is about 22.51, while at level 0 the power is 1 and the damage stays 20.
    EXPECT_FLOAT_EQ(high->WeaponDamage(), 20 * std::pow(1.03f, 4.0f));
    EXPECT_FLOAT_EQ(high->WeaponShootCooldown(), def.WeaponShootCooldown(4));
    EXPECT_FLOAT_EQ(high->WeaponRecoilForce(), def.WeaponRecoilForce(4));
    EXPECT_EQ(high->PriceUpgrade(), def.PriceUpgrade(4));
    EXPECT_EQ(low->currentAmmo, 6);
    // 6 + 3 * 4 = 18 rounds against the other gun's 6, from one definition: the level belongs to
    // the weapon.
    EXPECT_EQ(high->currentAmmo, 6 + 3 * 4);
    EXPECT_EQ(high->MaxAmmo(), def.MaxAmmo(4));
    EXPECT_FLOAT_EQ(high->WeaponBaseDamage(), 20) << "the base figure stays the definition's";
}

TEST_F(WeaponDefinitionTest, AFieldLeftOutHasTheOneDefaultWhereverTheRecordIsLoaded) {
    RegisterProgressTypes();
    // A weapon template with no record at all, one with a single field, and a bare catalog entry.
    const CatalogWeapon defaults{};
    auto bare = Parse(R"({"name": "Bare", "components": [{"type": "Weapon"}]})");
    auto one = Parse(R"({"name": "One", "components": [{"type": "Weapon", "damage": 3}]})");
    CatalogWeapon entry;
    LoadContext ctx;
    ctx.file = "catalog.json";
    LoadValue(entry, Json::parse(R"({"id": 2, "templatePath": "templates/weapons/x.json"})"), ctx);
    struct Case {
        const char* what;
        // Held by reference, so the templates and the entry must outlive the loop below.
        const CatalogWeapon& got;
    };
    // The bare weapon has to be read through Definition(), which works without a record; its
    // definition pointer is null and must not be dereferenced. The other template has a record and
    // is read directly.
    for (const Case& c : {Case{"bare template", bare->Root().GetComponent<Weapon>()->Definition()},
                          Case{"one-field template", *one->Root().GetComponent<Weapon>()->definition},
                          Case{"catalog entry", entry}}) {
        SCOPED_TRACE(c.what);
        // The shot counts are compared with a literal 1 as well as with the defaults, or a default
        // changed to 0 would still pass.
        EXPECT_EQ(c.got.multipleShotCount, 1);
        EXPECT_EQ(c.got.burstShotCount, 1);
        EXPECT_EQ(c.got.multipleShotCount, defaults.multipleShotCount);
        EXPECT_EQ(c.got.burstShotCount, defaults.burstShotCount);
        EXPECT_EQ(c.got.baseAmmo, defaults.baseAmmo);
        EXPECT_FLOAT_EQ(c.got.shootCooldown, defaults.shootCooldown);
        EXPECT_EQ(c.got.attackType, defaults.attackType);
        EXPECT_EQ(c.got.priceCoin, defaults.priceCoin);
    }
    EXPECT_FLOAT_EQ(one->Root().GetComponent<Weapon>()->Definition().damage, 3);
    EXPECT_FLOAT_EQ(bare->Root().GetComponent<Weapon>()->Definition().damage, defaults.damage);
    EXPECT_FALSE(bare->Root().GetComponent<Weapon>()->definition) << "no record given: none made";
}

}  // namespace
