// The item catalog: the shipped content, lookups, lazy weapon templates, broken catalog files and the one
// instance that survives scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/AssetSource.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "progress/ProgressTypes.h"
#include "progress/Storage.h"
#include "support/RuntimeFixture.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

// Exercises Storage, the component that holds the outfit, power-up and weapon lists, against both
// the game's own data folder and small files written during a test. Most tests create a Storage in
// the scene, load a catalog into it and then query the lists or the figures of a CatalogWeapon.
// The first live Storage is also a global instance, so the order in which storages are created and
// destroyed matters, and destruction shows only after a frame has run.
class StorageTest : public test::RuntimeTest {
  protected:
    test::TempFolder extra;  // files a test adds on top of the game's data

    void SetUp() override {
        // The scene file test names its component by the text "Storage", so the types are
        // registered before any test body runs.
        RegisterProgressTypes();
        runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_DATA_DIR));
        runtime.assets().AddSource(std::make_shared<FolderSource>(extra.path().string()));
    }
    void Put(const std::string& path, const std::string& text) {
        auto file = extra.path() / path;
        // Paths such as templates/weapons/x.json need their folders first; an ofstream does not
        // create them and would fail without a word.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anything loads it. An existing file of the same name is
        // replaced.
        std::ofstream(file) << text;
    }
    Storage* MakeStorage(const std::string& name = "Storage") {
        return scene().CreateObject(name)->AddComponent<Storage>();
    }
    Storage* Loaded() {
        Storage* s = MakeStorage();
        // EXPECT and not ASSERT, because ASSERT returns without a value and works only in void
        // functions. After a failed load the test therefore goes on with whatever the lists hold.
        EXPECT_TRUE(s->LoadCatalog(runtime.assets(), "catalog.json"));
        return s;
    }
};

TEST_F(StorageTest, TheShippedCatalogIsCompleteAndConsistent) {
    Storage* s = Loaded();

    // ASSERT stops the test here if the list is short, since the next line indexes it.
    ASSERT_GE(s->outfits.size(), 6u);
    const OutfitData& plain = s->outfits[0];
    EXPECT_EQ(plain.price, 0);
    EXPECT_EQ(plain.hpModifier, 0);
    EXPECT_EQ(plain.speedModifier, 0);
    std::set<std::pair<int, int>> bonuses;
    for (size_t i = 0; i < s->outfits.size(); ++i) {
        const OutfitData& o = s->outfits[i];
        // GetOutfit uses the id as an index into the list, so a gap or a swapped pair would dress
        // players in the wrong outfit.
        EXPECT_EQ(o.id, static_cast<int>(i));
        EXPECT_FALSE(o.name.empty());
        // The shop's bars (hp / 250 + 0.25, speed / 25 + 0.25) must stay within [0, 1].
        float hpBar = o.hpModifier / 250.0f + 0.25f, speedBar = o.speedModifier / 25.0f + 0.25f;
        // In game units the bars allow a health bonus from -62.5 to 187.5 and a speed bonus from
        // -6.25 to 18.75.
        EXPECT_TRUE(hpBar >= 0 && hpBar <= 1) << o.name << " health bar " << hpBar;
        EXPECT_TRUE(speedBar >= 0 && speedBar <= 1) << o.name << " speed bar " << speedBar;
        EXPECT_TRUE(bonuses.insert({o.hpModifier, o.speedModifier}).second)
            << o.name << " repeats a bonus pair";
        if (i > 0) {
            EXPECT_GT(o.price, 0) << o.name;
        }
    }

    ASSERT_EQ(s->powerUps.size(), 3u);
    // Bought counts are saved under these keys, so changing one would leave the counts players
    // already have unread.
    EXPECT_EQ(s->FindPowerUp(PowerUpType::Heal)->PrefKey(), "PowerUpHeal");
    EXPECT_EQ(s->FindPowerUp(PowerUpType::Immortal)->PrefKey(), "PowerUpImmortal");
    EXPECT_EQ(s->FindPowerUp(PowerUpType::Freeze)->PrefKey(), "PowerUpFreeze");
    for (auto& p : s->powerUps) EXPECT_GT(p.price, 0) << p.itemName;

    ASSERT_FALSE(s->weapons.empty());
    std::set<int> ids, attackTypes;
    for (auto& w : s->weapons) {
        EXPECT_TRUE(ids.insert(w.id).second) << "repeated weapon id " << w.id;
        attackTypes.insert(static_cast<int>(w.attackType));
        // rfind with start position 0 can match only at the beginning, which makes this a test for
        // the prefix.
        EXPECT_EQ(w.templatePath.rfind("templates/weapons/", 0), 0u) << w.templatePath;
        EXPECT_TRUE(w.CanBuyWithCoin()) << w.itemName;
        EXPECT_GT(w.baseAmmo, 0) << w.itemName;
        EXPECT_GT(w.shootCooldown, 0) << w.itemName;
        // Compares addresses: the lookup must return the entry in the list itself, not a copy or
        // another entry with the same id.
        EXPECT_EQ(s->FindWeapon(w.id), &w);
    }
    EXPECT_EQ(attackTypes.size(), 5u) << "every attack pattern has a weapon";
}

TEST_F(StorageTest, LookupsFallBackSafely) {
    Storage* s = Loaded();
    EXPECT_EQ(s->FindWeapon(12345), nullptr);
    EXPECT_EQ(&s->GetOutfit(2), &s->outfits[2]);
    // The middle value is one past the last valid index, the nearest wrong one. Each bad index
    // must give outfit 0 and one warning of its own, with no once-only limit.
    for (int bad : {-1, static_cast<int>(s->outfits.size()), 99}) {
        int warnings = log::CountOf(log::Level::Warning);
        EXPECT_EQ(&s->GetOutfit(bad), &s->outfits[0]) << bad;
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1);
    }
    // An empty catalog (a broken content file) still dresses everyone in a plain outfit.
    Storage* empty = scene().CreateObject("Other")->AddComponent<Storage>();
    // This second Storage is due to be destroyed as a later copy, but only at the end of a frame.
    // No frame runs in this test, so the pointer stays usable.
    empty->outfits.clear();
    EXPECT_EQ(empty->GetOutfit(0).id, 0);
    EXPECT_EQ(empty->RandomOutfit().hpModifier, 0);
}

TEST_F(StorageTest, RandomOutfitsCoverTheWholeList) {
    Storage* s = Loaded();
    // A fixed seed makes the draws repeatable. With six outfits, 400 even draws would miss one
    // with a chance of about 6 x (5/6)^400, practically zero.
    Random::Global().Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(s->RandomOutfit().id);
    EXPECT_EQ(seen.size(), s->outfits.size());
}

TEST_F(StorageTest, WeaponTemplatesResolveWhenAskedAndAMissingOneWarnsOnce) {
    Storage* s = Loaded();
    const CatalogWeapon& first = s->weapons[0];
    // The shipped templates may not exist yet; use a weapon path that surely does not.
    CatalogWeapon ghost = first;
    // ghost is a copy, so changing its path leaves the loaded catalog as it was.
    ghost.templatePath = "templates/weapons/not-written-yet.json";
    int warnings = log::CountOf(log::Level::Warning);
    EXPECT_EQ(ghost.LoadTemplate(runtime.assets()), nullptr);
    EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1);
    EXPECT_NE(log::LastLine().find("not-written-yet.json"), std::string::npos) << log::LastLine();
    EXPECT_EQ(ghost.LoadTemplate(runtime.assets()), nullptr);
    EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1) << "warned once per entry";

    // The failed attempts above must not be remembered as a final answer: the same entry, now
    // pointing to a file that exists, has to load.
    Put("templates/weapons/written-now.json", R"({"name": "Written"})");
    ghost.templatePath = "templates/weapons/written-now.json";
    auto t = ghost.LoadTemplate(runtime.assets());
    ASSERT_NE(t, nullptr) << "a template that appears later is found";
    EXPECT_EQ(t->Root().name, "Written");
    EXPECT_EQ(s->WeaponTemplate(12345), nullptr);
}

TEST_F(StorageTest, UpgradeFiguresFollowTheLevel) {
    CatalogWeapon w;
    w.priceCoin = 500;
    w.baseAmmo = 12;
    w.upgradeAmmo = 2;
    w.damage = 10;
    w.shootCooldown = 0.5f;
    w.recoilForce = 4;
    EXPECT_EQ(w.MaxAmmo(0), 12);
    // Ammo grows by a fixed step, 12 + 3 x 2 = 18, while the price and the figures below are
    // multiplied once per level.
    EXPECT_EQ(w.MaxAmmo(3), 18);
    EXPECT_EQ(w.PriceUpgrade(0), 500);
    EXPECT_EQ(w.PriceUpgrade(1), 625);
    // 500 x 1.25 x 1.25 = 781.25. Rounding is applied to the final product; the two prices after
    // this one land exactly on a half.
    EXPECT_EQ(w.PriceUpgrade(2), 781);  // 781.25
    w.priceCoin = 2;
    EXPECT_EQ(w.PriceUpgrade(1), 2);  // 2.5 goes to the even neighbour
    w.priceCoin = 6;
    EXPECT_EQ(w.PriceUpgrade(1), 8);  // 7.5 goes to the even neighbour
    // Damage gains 3% a level, while cooldown loses 3% and recoil 2%, so an upgrade improves all
    // three.
    EXPECT_FLOAT_EQ(w.WeaponDamage(2), 10 * 1.03f * 1.03f);
    EXPECT_FLOAT_EQ(w.WeaponShootCooldown(1), 0.5f * 0.97f);
    EXPECT_FLOAT_EQ(w.WeaponRecoilForce(1), 4 * 0.98f);
    w.priceCoin = 0;
    // A price of 0 means the weapon is not sold for coins, not that it is free.
    EXPECT_FALSE(w.CanBuyWithCoin());
}

TEST_F(StorageTest, ABrokenCatalogIsReportedAndKeepsTheListsItHad) {
    const char* outfits = R"("outfits": [{"id": 0, "name": "Plain"}])";
    const char* powerUps = R"("powerUps": [{"type": 0}, {"type": 1}, {"type": 2}])";
    const char* weapon = R"("weapons": [{"id": 1, "templatePath": "templates/weapons/a.json"}])";
    // Joins three sections into one object, so a case can swap in a single bad section and keep
    // the other two good. The "unknown list" case instead replaces the opening brace to slip in a
    // fourth list.
    auto catalog = [](std::string a, std::string b, std::string c) {
        return "{" + a + ", " + b + ", " + c + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        // Text the log line must contain. For a bad entry it is the path to the field, such as
        // outfits[1].id, so that whoever edits the catalog can find it.
        const char* mentions;
    } cases[] = {
        {"not JSON", "{\"weapons\": [", "not valid JSON"},
        {"a list", "[]", "expected an object"},
        {"missing list", "{" + std::string(weapon) + ", " + powerUps + "}", "outfits"},
        {"unknown list", catalog(weapon, powerUps, outfits).replace(0, 1, "{\"hats\": [], "), "hats"},
        {"unknown field", catalog(weapon, powerUps, R"("outfits": [{"id": 0, "hat": 1}])"), "hat"},
        {"wrong type", catalog(weapon, powerUps, R"("outfits": [{"id": "zero"}])"), "outfits[0].id"},
        {"outfit id not its position", catalog(weapon, powerUps, R"("outfits": [{"id": 0}, {"id": 2}])"),
         "outfits[1].id"},
        {"no outfits", catalog(weapon, powerUps, R"("outfits": [])"), "starting outfit"},
        {"power-up missing", catalog(weapon, R"("powerUps": [{"type": 0}, {"type": 2}])", outfits),
         "powerUps"},
        {"power-up repeated",
         catalog(weapon, R"("powerUps": [{"type": 0}, {"type": 0}, {"type": 2}])", outfits),
         "powerUps[1].type"},
        {"power-up type unknown",
         catalog(weapon, R"("powerUps": [{"type": 0}, {"type": 1}, {"type": 7}])", outfits),
         "powerUps[2].type"},
        {"weapon id repeated",
         catalog(R"("weapons": [{"id": 1, "templatePath": "a"}, {"id": 1, "templatePath": "b"}])", powerUps,
                 outfits),
         "weapons[1].id"},
        {"weapon without template", catalog(R"("weapons": [{"id": 1}])", powerUps, outfits),
         "weapons[0].templatePath"},
        {"attack type unknown",
         catalog(R"("weapons": [{"id": 1, "attackType": 9, "templatePath": "a"}])", powerUps, outfits),
         "weapons[0].attackType"},
    };
    // A good catalog goes in first, so that there are lists to lose when a later load fails.
    Storage* s = Loaded();
    const size_t weapons = s->weapons.size(), outfitCount = s->outfits.size();
    // Sizes alone would not reveal lists rebuilt with equal contents; the address of the first
    // outfit does.
    const OutfitData* firstOutfit = &s->outfits[0];
    for (auto& c : cases) {
        // Each case overwrites the same file, so this also relies on LoadCatalog reading it afresh
        // every time.
        Put("broken.json", c.text);
        int errors = log::CountOf(log::Level::Error);
        EXPECT_FALSE(s->LoadCatalog(runtime.assets(), "broken.json")) << c.name;
        // One error per failed load, so the last log line, checked next, is the one that describes
        // this case.
        EXPECT_EQ(log::CountOf(log::Level::Error), errors + 1) << c.name;
        EXPECT_NE(log::LastLine().find("broken.json"), std::string::npos)
            << c.name << ": " << log::LastLine();
        EXPECT_NE(log::LastLine().find(c.mentions), std::string::npos) << c.name << ": " << log::LastLine();
        EXPECT_EQ(s->weapons.size(), weapons) << c.name;
        EXPECT_EQ(s->outfits.size(), outfitCount) << c.name;
        EXPECT_EQ(&s->outfits[0], firstOutfit) << c.name << ": pointers into the lists stay valid";
    }
    // The smallest good catalog loads.
    Put("good.json", catalog(weapon, powerUps, outfits));
    // A successful load does replace the lists, so pointers taken from the earlier catalog,
    // firstOutfit included, must not be used after this.
    EXPECT_TRUE(s->LoadCatalog(runtime.assets(), "good.json"));
    EXPECT_EQ(s->weapons.size(), 1u);
}

TEST_F(StorageTest, TheFirstStorageIsTheInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(Storage::instance(), nullptr);
    Storage* first = MakeStorage();
    EXPECT_EQ(Storage::instance(), first);
    // Compares the stored reference directly, so it is checked apart from the instance() accessor.
    EXPECT_TRUE(Storage::_mInstance == first);

    GameObject* secondObject = scene().CreateObject("Catalog copy");
    secondObject->AddComponent<Storage>();
    Frames(1);  // destruction takes effect at the end of the frame
    EXPECT_EQ(scene().Find("Catalog copy"), nullptr) << "a later copy destroys its own object";
    EXPECT_EQ(Storage::instance(), first);

    // Clearing for a load spares the first Storage, whereas the explicit Destroy below does remove
    // it.
    scene().ClearForLoad();
    ASSERT_NE(scene().Find("Storage"), nullptr) << "the catalog survives a scene load";
    EXPECT_EQ(Storage::instance(), first);

    Destroy(&first->gameObject());
    // The instance is given up only once the frame has ended, and only then can a new Storage take
    // its place.
    Frames(1);
    EXPECT_EQ(Storage::instance(), nullptr);
    Storage* next = MakeStorage("Storage 2");
    EXPECT_EQ(Storage::instance(), next);
}

TEST_F(StorageTest, AStorageInSceneDataLoadsItsCatalogFile) {
    // The scene lies in the temporary folder and the catalog it names in the game's data, so
    // loading has to search both sources.
    Put("scenes/catalog_only.json", R"({"objects": [
        {"name": "Storage", "components": [{"type": "Storage", "catalogFile": "catalog.json"}]}]})");
    ASSERT_TRUE(runtime.LoadScene("catalog_only"));
    // The test never calls LoadCatalog; the lists checked below are filled by the component itself
    // from its catalogFile field.
    Storage* s = Storage::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->outfits.size(), 6u);
    EXPECT_EQ(s->powerUps.size(), 3u);
    EXPECT_FALSE(s->weapons.empty());
}

}  // namespace
}  // namespace rf
