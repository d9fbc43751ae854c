// One source of truth for weapons: every catalog entry names a template that loads and fires as its
// record says, the templates leave the record's numbers to the catalog, and the match drops exactly the
// catalog's weapons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "match/MatchFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/Storage.h"
#include "support/TempFolder.h"
#include "weapons/Bullet.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalog.h"

namespace rf::test {
namespace {

// Loads the shipped catalog into a Storage in the test scene, and adds an empty temporary folder
// to the asset sources. Files a test writes there with Put are then found by ordinary asset paths,
// next to the shipped ones.
class CatalogWeapons : public MatchTest {
  protected:
    TempFolder extra;
    Storage* catalog = nullptr;
    void SetUp() override {
        MatchTest::SetUp();
        runtime.assets().AddSource(std::make_shared<FolderSource>(extra.path().string()));
        catalog = scene().CreateObject("Catalog")->AddComponent<Storage>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // catalog without checking it again.
        ASSERT_TRUE(catalog->LoadCatalog(runtime.assets(), "catalog.json"));
    }
    void Put(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, so the parents are made first. The stream
        // is a temporary and closes with its statement, so the file can be loaded as soon as Put
        // returns.
        auto file = extra.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

TEST_F(CatalogWeapons, EveryEntryHasATemplateThatFiresAsItsRecordSays) {
    // Pins the size of the shipped catalog, so adding or removing a weapon means changing this
    // number too.
    ASSERT_EQ(catalog->weapons.size(), 7u);
    for (const CatalogWeapon& e : catalog->weapons) {
        std::string problem;
        auto t = WeaponCatalog::LoadTemplate(e, runtime.assets(), &problem);
        ASSERT_TRUE(t) << e.itemName << ": " << problem;
        // Reads the Weapon on the template's own root, without making an instance: the record's
        // values must already be in the template that LoadTemplate returns.
        const Weapon* w = t->Root().GetComponent<Weapon>();
        EXPECT_EQ(w->Definition().id, e.id);
        EXPECT_EQ(w->Definition().itemName, e.itemName);
        EXPECT_EQ(w->Definition().attackType, e.attackType);
        EXPECT_FLOAT_EQ(w->Definition().damage, e.damage);
        EXPECT_TRUE(w->sprite) << e.itemName << " has no icon sprites/" << e.sprName << ".png";
        EXPECT_TRUE(w->muzzleFlash) << e.itemName;
        EXPECT_TRUE(w->shootSound) << e.itemName;

        // The numbers live in the catalog only.
        nlohmann::json data = runtime.assets().LoadJson(e.templatePath);
        // Looks at the raw JSON because the loaded template already carries the record's values
        // and could not show where they came from.
        for (const auto& c : data["components"]) {
            if (c["type"] != "Weapon") continue;
            for (const std::string& field : WeaponCatalog::RecordFields())
                EXPECT_FALSE(c.contains(field)) << e.templatePath << " sets the catalog's " << field;
        }
    }
}

// Takes one frozen stickman through the whole catalog: pick up, wait until ready, attack, check
// the shots, then clear up for the next weapon.
TEST_F(CatalogWeapons, EveryShippedWeaponShootsFromAStickmansHand) {
    auto stickman = runtime.assets().Load<Template>("templates/stickman.json");
    GameObject* o = Instantiate(*stickman, {0, 0, 0}, Quat::Identity());
    o->transform.SetPosition({0, 50, 0});  // in the air, nothing to hit
    auto* hub = o->GetComponent<CharacterInformation>();
    auto* fighting = o->GetComponent<CharacterFighting>();
    hub->GetComponent<CharacterHealth>()->Respawn(100);
    Frames(2);
    hub->Freeze(true);
    for (const CatalogWeapon& e : catalog->weapons) {
        auto t = WeaponCatalog::LoadTemplate(e, runtime.assets());
        ASSERT_TRUE(t) << e.itemName;
        Weapon* w = Instantiate(*t, {0, 50, 0}, Quat::Euler(0, 90, 0))->GetComponent<Weapon>();
        w->SetLevel(0);
        fighting->PickupWeapon(w, true);
        ASSERT_EQ(fighting->weapon.Get(), w);
        // Waits up to 150 frames, 2.5 s at 60 a second, for the weapon to become ready. If it
        // never does, the attack still runs and the check for shots reports it by name.
        for (int i = 0; i < 150 && !w->canShoot; ++i) Frames(1);
        fighting->Attack();
        Frames(10);
        const std::vector<Bullet*> shots = scene().FindObjectsOfType<Bullet>();
        ASSERT_FALSE(shots.empty()) << e.itemName << " fired nothing";
        for (Bullet* b : shots) {
            EXPECT_EQ(b->shooter.Get(), hub) << e.itemName;
            // A shot has to take over the layer of the stickman that fired it, not keep the one
            // from its template.
            EXPECT_EQ(b->gameObject().layer(), hub->mainRig->gameObject().layer()) << e.itemName;
            // The search covers the whole scene, so a bullet left over here would let the next
            // weapon pass without firing.
            Destroy(&b->gameObject());
        }
        // The hand is emptied before the weapon is destroyed, so the stickman is not left holding
        // it when the next one is picked up.
        fighting->DropWeapon();
        Destroy(&w->gameObject());
        Frames(1);
    }
}

TEST_F(CatalogWeapons, EveryShippedWeaponLeftOnTheGroundComesToLieFlat) {
    GameObject* ground = scene().CreateObject("Ground");
    ground->tag = "Ground";
    // The box is 1 high and centred at -0.5, which puts its top at y = 0. Its long side runs along
    // z, the horizontal axis of the play plane.
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1, 1, 40};
    // Set down exactly on end, and dropped from a throw's spin: a box rests on its end as well as on its side.
    struct Start {
        float tilt;  // degrees of the barrel from horizontal, in the play plane
        float spin;  // rad/s about the view axis
    };
    for (const CatalogWeapon& e : catalog->weapons)
        for (const Start& s : {Start{90, 0}, Start{-90, 0}, Start{80, 0}, Start{90, 12}}) {
            auto t = WeaponCatalog::LoadTemplate(e, runtime.assets());
            ASSERT_TRUE(t) << e.itemName;
            const Quat lie = Quat::Euler(0, 90, 0);
            // The right-hand turn applies first: the yaw lays the barrel along z, then the tilt
            // about x raises or lowers it within the play plane. The height of the barrel's
            // direction is the sine of the tilt: 1 at 90, -1 at -90 and about 0.98 at 80.
            const Quat standing = Quat::AngleAxis(s.tilt, Vec3::Right()) * lie;
            GameObject* o = Instantiate(*t, {0, 0.9f, 0}, standing);
            Weapon* w = o->GetComponent<Weapon>();
            Frames(1);
            w->body()->SetAngularVelocity({s.spin, 0, 0});
            Frames(240);  // 4 s
            const Vec3 barrel = w->transform().right();
            // The y of a unit vector is the sine of its slope, so 0.2 allows about 11.5 degrees
            // either way. The sign is dropped because the barrel may point to either side.
            EXPECT_LT(std::abs(barrel.y), 0.2f) << e.itemName << " tilt " << s.tilt << " spin " << s.spin
                                                 << ": barrel " << barrel.y;
            // Flat alone is not enough, since a tumbling weapon passes through flat; it must also
            // have stopped.
            EXPECT_LT(w->body()->velocity().Magnitude(), 0.1f) << e.itemName << " at rest";
            // Removed before the next start, so that one falls on bare ground and not on this
            // weapon.
            Destroy(o);
            Frames(1);
        }
}

TEST_F(CatalogWeapons, AnEntryWhoseTemplateCannotFireIsRefusedWithItsReason) {
    Put("templates/weapons/bare.json", R"({"name": "Bare"})");
    // Has a body, a collider, a muzzle and a plain bullet, so what is left to refuse is the
    // bullet. The same file is tried as Bounce and as Grenade, and each must name the part that
    // its own attack type needs.
    Put("templates/weapons/plain_bouncer.json", R"({"name": "B", "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider"},
        {"type": "Weapon", "muzzleTransform": "Muzzle", "bulletPrefab": "templates/projectiles/bullet.json"}],
      "children": [{"name": "Muzzle"}]})");
    struct Case {
        const char* path;
        Weapon_Attack_Type type;
        const char* reason;
    };
    // The first path is never written, which gives the missing file; the second file exists but
    // has no components at all.
    for (const Case& c : {Case{"templates/weapons/none.json", Weapon_Attack_Type::Single, "does not exist"},
                          Case{"templates/weapons/bare.json", Weapon_Attack_Type::Single, "no Weapon"},
                          Case{"templates/weapons/plain_bouncer.json", Weapon_Attack_Type::Bounce, "BounceBullet"},
                          Case{"templates/weapons/plain_bouncer.json", Weapon_Attack_Type::Grenade, "Grenade"}}) {
        // The entry is built by hand and passed straight to LoadTemplate, so the loaded catalog
        // stays as it is.
        CatalogWeapon e;
        e.id = 40;
        e.templatePath = c.path;
        e.attackType = c.type;
        std::string problem;
        EXPECT_EQ(WeaponCatalog::LoadTemplate(e, runtime.assets(), &problem), nullptr) << c.path;
        // The reason is matched as a fragment, which ties each refusal to its own cause without
        // fixing the full wording.
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.path << ": " << problem;
    }
}

TEST_F(CatalogWeapons, TheMatchDropsExactlyTheCatalogsWeapons) {
    Game* game = LoadGameplayScene();
    ASSERT_TRUE(game);
    // Must stop the test on failure: the loop below uses one index for both lists.
    ASSERT_EQ(game->weaponPool.size(), catalog->weapons.size());
    for (size_t i = 0; i < game->weaponPool.size(); ++i) {
        const Weapon* w = game->weaponPool[i]->Root().GetComponent<Weapon>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Definition().id, catalog->weapons[i].id) << "in catalog order";
    }
    // The crate has a field of its own outside the weapon pool, so the size check above does not
    // cover it.
    EXPECT_TRUE(game->explodingBox) << "crate waves have their crate";
}

}  // namespace
}  // namespace rf::test
