// The saved data: every key with its default and name, flags, events, the equipment rules, the date and
// star records, and what damaged records read as.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "progress/Ledger.h"
#include "progress/PersistenData.h"
#include "progress/PrefKeys.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

using PD = PersistenData;

// Sets only the type. Amount, SetAmount and PrefKey work from that, and the count itself lives in
// the preference store, so two objects of the same type read the same saved number.
PowerUp Bought(PowerUpType type) {
    PowerUp p;
    p.type = type;
    return p;
}

// Gives each test its own database file and a stopped clock, and installs both behind
// PersistenData. The folder is declared before the store, so destruction in reverse order closes
// the database while its folder still exists.
class PersistenDataTest : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::unique_ptr<SqlitePreferenceStore> store =
        std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(folder.path()));
    // SaveRewardProgress takes no date and asks the clock, so the expected records need a known
    // day: 7 March 2024.
    FixedClock clock{LocalDateTime{2024, 3, 7, 14, 30, 0}};

    // SetPrefs and SetClock receive plain pointers and the fixture stays the owner, so both must
    // be cleared before the members go away.
    PersistenDataTest() {
        SetPrefs(store.get());
        SetClock(&clock);
    }
    // The body runs before the members are destroyed, so the installed pointers are cleared while
    // the store and clock are still alive.
    ~PersistenDataTest() override {
        SetPrefs(nullptr);
        SetClock(nullptr);
    }
    // Reaches the store beneath the accessors, to plant or inspect a record without
    // PersistenData's parsing and ranges. The reference dies with the store, so ask for it again
    // after a reopen.
    IPreferenceStore& raw() { return *store; }
};

// Every accessor's read on a never-played install, and the key it reads (which must still be absent
// afterwards: reads never write).
TEST_F(PersistenDataTest, AFreshInstallReadsEveryDefaultAndWritesNothing) {
    struct Case {
        const char* key;
        std::function<bool()> readsDefault;
    };
    // Eight levels, each -1 for not played. The round brackets matter: braces would build a
    // two-element vector of 8 and -1.
    const std::vector<int> noStars(8, -1);
    // The keys are spelled out here instead of taken from PrefKeys.h, so changing a key's text
    // there fails this table. Two rows may share a key when one record feeds two accessors, as the
    // reward date and its progress do.
    const Case cases[] = {
        {"UserCoin", [] { return PD::Coin() == 0; }},
        {"Sound", [] { return PD::Sound(); }},
        {"Music", [] { return PD::Music(); }},
        {"Language", [] { return PD::Language() == 0; }},
        {"HealPowerUps", [] { return PD::HealPowerUps() == 3; }},
        {"ImmoPowerUps", [] { return PD::ImmoPowerUps() == 3; }},
        {"FreezePowerUps", [] { return PD::FreezePowerUps() == 3; }},
        {"PowerUpHeal", [] { return Bought(PowerUpType::Heal).Amount() == 0; }},
        {"PowerUpImmortal", [] { return Bought(PowerUpType::Immortal).Amount() == 0; }},
        {"PowerUpFreeze", [] { return Bought(PowerUpType::Freeze).Amount() == 0; }},
        {"UsingOutfit", [] { return PD::UsingOutfit() == 0; }},
        {"UsingWeapon", [] { return PD::UsingWeapon() == -1; }},
        {"Weapon0", [] { return PD::GetWeaponLevel(0) == -1; }},
        {"Weapon6", [] { return PD::GetWeaponLevel(6) == -1; }},
        {"Outfit0", [] { return PD::GetOutfitLevel(0) == -1; }},
        {"Outfit7", [] { return PD::GetOutfitLevel(7) == -1; }},
        {"DailyRewardDay",
         [] {
             return PD::DailyRewardDay() == CalendarDate{1990, 1, 1};
         }},
        {"DailyRewardDay", [] { return PD::DailyRewardProgress() == -1; }},
        {"Adventure0", [&] { return PD::GetAdventureStars(0) == noStars; }},
        {"Adventure0", [] { return PD::GetAdventureStarCount(0) == 0; }},
        {"QuickPlayLevel", [] { return PD::QuickPlayLevel() == 0; }},
        {"LastPlayedGroup", [] { return PD::LastPlayedGroup() == -1; }},
        {"MissionDay",
         [] {
             return PD::MissionDay() == CalendarDate{1970, 1, 1};
         }},
        {"DailyMissionType0", [] { return PD::MissionType(0) == 0; }},
        {"DailyMissionAmount0", [] { return PD::MissionAmount(0) == 0.0f; }},
        {"DailyMissionProgress2", [] { return PD::MissionProgress(2) == 0.0f; }},
        {"DailyMissionCollect1", [] { return !PD::MissionCollected(1); }},
        {"PlayerRate", [] { return PD::PlayerRate() == 0; }},
        {"PRIVACY", [] { return PD::Privacy() == 0; }},
    };
    // The read comes before the HasKey check. The other way round, a getter that stored its
    // default would go unnoticed.
    for (auto& c : cases) {
        EXPECT_TRUE(c.readsDefault()) << c.key;
        EXPECT_FALSE(raw().HasKey(c.key)) << c.key;
    }
}

// Each write lands under its exact key with its kind, so other code reading the raw store (and old
// saves) agree with the accessors.
TEST_F(PersistenDataTest, EveryWriteUsesItsKeyAndKind) {
    // The write goes through an accessor and the check goes through the raw store. The fallback in
    // each check differs from the expected value, so a missing key, or one saved as another kind,
    // cannot pass.
    struct Case {
        const char* key;
        std::function<void()> write;
        std::function<bool(IPreferenceStore&)> stored;
    };
    // The rows share one store and run in order. Weapon3 gets level 0 before UseWeapon(3), which
    // refuses a weapon that is not owned. For Adventure4, level index 1 takes 3 stars, so the
    // second of the eight fields changes and the others stay -1.
    const Case cases[] = {
        {"UserCoin", [] { PD::SetCoin(250); }, [](auto& s) { return s.GetInt("UserCoin", 0) == 250; }},
        {"Sound", [] { PD::SetSound(false); }, [](auto& s) { return s.GetInt("Sound", 9) == 0; }},
        {"Music", [] { PD::SetMusic(true); }, [](auto& s) { return s.GetInt("Music", 9) == 1; }},
        {"Language", [] { PD::SetLanguage(2); }, [](auto& s) { return s.GetInt("Language", 0) == 2; }},
        {"HealPowerUps", [] { PD::SetHealPowerUps(5); },
         [](auto& s) { return s.GetInt("HealPowerUps", 0) == 5; }},
        {"ImmoPowerUps", [] { PD::SetImmoPowerUps(6); },
         [](auto& s) { return s.GetInt("ImmoPowerUps", 0) == 6; }},
        {"FreezePowerUps", [] { PD::SetFreezePowerUps(7); },
         [](auto& s) { return s.GetInt("FreezePowerUps", 0) == 7; }},
        {"PowerUpFreeze", [] { Bought(PowerUpType::Freeze).SetAmount(2); },
         [](auto& s) { return s.GetInt("PowerUpFreeze", 0) == 2; }},
        {"UsingOutfit", [] { PD::SetUsingOutfit(3); },
         [](auto& s) { return s.GetInt("UsingOutfit", 0) == 3; }},
        {"Weapon3", [] { PD::SetWeaponLevel(3, 0); }, [](auto& s) { return s.GetInt("Weapon3", -1) == 0; }},
        {"UsingWeapon", [] { PD::UseWeapon(3); }, [](auto& s) { return s.GetInt("UsingWeapon", -1) == 3; }},
        {"Outfit12", [] { PD::SetOutfitLevel(12, 4); },
         [](auto& s) { return s.GetInt("Outfit12", -1) == 4; }},
        {"DailyRewardDay", [] { PD::SaveRewardProgress(2); },
         [](auto& s) { return s.GetString("DailyRewardDay", "") == "2024:3:7:2"; }},
        {"Adventure4", [] { PD::SetLevelStar(4, 1, 3); },
         [](auto& s) { return s.GetString("Adventure4", "") == "-1:3:-1:-1:-1:-1:-1:-1"; }},
        {"QuickPlayLevel", [] { PD::SetQuickPlayLevel(9); },
         [](auto& s) { return s.GetInt("QuickPlayLevel", 0) == 9; }},
        {"LastPlayedGroup", [] { PD::SetLastPlayedGroup(2); },
         [](auto& s) { return s.GetInt("LastPlayedGroup", 0) == 2; }},
        {"MissionDay",
         [] {
             PD::SetMissionDay(CalendarDate{2024, 3, 7});
         },
         [](auto& s) { return s.GetString("MissionDay", "") == "7:3:2024"; }},
        {"DailyMissionType1", [] { PD::SetMissionType(1, 4); },
         [](auto& s) { return s.GetInt("DailyMissionType1", 0) == 4; }},
        {"DailyMissionAmount1", [] { PD::SetMissionAmount(1, 1800); },
         [](auto& s) { return s.GetFloat("DailyMissionAmount1", 0) == 1800.0f; }},
        {"DailyMissionProgress1", [] { PD::SetMissionProgress(1, 0.02f); },
         [](auto& s) { return s.GetFloat("DailyMissionProgress1", 0) == 0.02f; }},
        {"DailyMissionCollect1", [] { PD::SetMissionCollected(1, true); },
         [](auto& s) { return s.GetInt("DailyMissionCollect1", 0) == 1; }},
        {"PlayerRate", [] { PD::SetPlayerRate(1); }, [](auto& s) { return s.GetInt("PlayerRate", 0) == 1; }},
        {"PRIVACY", [] { PD::SetPrivacy(1); }, [](auto& s) { return s.GetInt("PRIVACY", 0) == 1; }},
    };
    for (auto& c : cases) {
        c.write();
        EXPECT_TRUE(c.stored(raw())) << c.key;
    }
    // And the accessors read back what they wrote, from a store opened again.
    store.reset();
    // The first store is destroyed before this one opens the same file, so what is read below came
    // from disk and not from memory held by the old object.
    store = std::make_unique<SqlitePreferenceStore>(SqlitePreferenceStore::PathIn(folder.path()));
    // Until this call the installed pointer still names the destroyed store, so no accessor may
    // run between the reset and here.
    SetPrefs(store.get());
    EXPECT_EQ(PD::Coin(), 250);
    EXPECT_FALSE(PD::Sound());
    EXPECT_EQ(PD::DailyRewardDay(), (CalendarDate{2024, 3, 7}));
    EXPECT_EQ(PD::DailyRewardProgress(), 2);
    EXPECT_EQ(PD::MissionDay(), (CalendarDate{2024, 3, 7}));
    // Only the played level counts: 3 stars, with the seven -1 fields adding nothing. A plain sum
    // of the fields would give -4.
    EXPECT_EQ(PD::GetAdventureStarCount(4), 3);
    EXPECT_TRUE(PD::MissionCollected(1));
}

// Plants raw numbers that the bool setters do not write, to pin how an odd value reads.
TEST_F(PersistenDataTest, FlagsReadTrueOnlyForExactlyOne) {
    // Sound is on when its key is absent, yet a stored 0, 2, -1 or 100 reads as off. An unexpected
    // number is therefore neither "non-zero means true" nor a return to the default.
    for (int stored : {1, 0, 2, -1, 100}) {
        raw().SetInt("Sound", stored);
        raw().SetInt("Music", stored);
        raw().SetInt("DailyMissionCollect0", stored);
        EXPECT_EQ(PD::Sound(), stored == 1) << stored;
        EXPECT_EQ(PD::Music(), stored == 1) << stored;
        EXPECT_EQ(PD::MissionCollected(0), stored == 1) << stored;
    }
}

// Covers the order of store first, then notify, and that each listener gets the new value itself
// and not the change.
TEST_F(PersistenDataTest, WritesFireTheirEventsOnceWithTheNewValue) {
    PD::SetCoin(10);  // no listener: stored, nothing to call
    EXPECT_EQ(PD::Coin(), 10);

    std::vector<int> first, second, languages;
    std::vector<bool> music;
    // Only the addresses are used, as listener identities for Add and Remove; the values are never
    // read. The same address can serve on several events, as keyA does on three.
    int keyA = 0, keyB = 0;
    PD::OnCoinChange.Add(&keyA, [&](int c) { first.push_back(c); });
    PD::OnCoinChange.Add(&keyB, [&](int c) {
        second.push_back(c);
        EXPECT_EQ(PD::Coin(), c) << "listeners run after the value is stored";
    });
    PD::OnMusicChange.Add(&keyA, [&](bool m) { music.push_back(m); });
    PD::OnLanguageChange.Add(&keyA, [&](int l) { languages.push_back(l); });

    PD::SetCoin(PD::Coin() + 900);
    PD::SetMusic(false);
    PD::SetSound(false);  // fires nothing
    PD::SetLanguage(1);

    // The events belong to PersistenData and outlive this test, while the listeners hold
    // references to its locals. Left registered, the next coin write would touch dead variables.
    PD::OnCoinChange.Remove(&keyA);
    PD::OnCoinChange.Remove(&keyB);
    PD::OnMusicChange.Remove(&keyA);
    PD::OnLanguageChange.Remove(&keyA);
    // 10 + 900 = 910, in a single element: one call per write, carrying the new balance and not
    // the 900 that was added.
    EXPECT_EQ(first, std::vector<int>{910});
    EXPECT_EQ(second, std::vector<int>{910});
    EXPECT_EQ(music, std::vector<bool>{false});
    EXPECT_EQ(languages, std::vector<int>{1});
}

// Ownership is the saved weapon level: -1 is not owned, 0 and up is owned. UseWeapon checks it
// before storing a choice.
TEST_F(PersistenDataTest, UseWeaponAcceptsOnlyOwnedWeaponsOrNone) {
    PD::UseWeapon(2);  // not owned
    EXPECT_EQ(PD::UsingWeapon(), -1);
    // A refused choice writes nothing at all. The -1 read above is the default for an absent key,
    // not a stored value.
    EXPECT_FALSE(raw().HasKey("UsingWeapon"));

    // Level 0 is the lowest owned level, so an ownership check that treated zero as "none" would
    // fail on the next call.
    PD::SetWeaponLevel(2, 0);
    PD::UseWeapon(2);
    EXPECT_EQ(PD::UsingWeapon(), 2);
    PD::UseWeapon(5);  // not owned: the choice stays
    EXPECT_EQ(PD::UsingWeapon(), 2);
    // -1 means no weapon and needs no ownership, so it clears the choice where the unowned 5 left
    // it alone.
    PD::UseWeapon(-1);
    EXPECT_EQ(PD::UsingWeapon(), -1);
    // Chosen again so that StopUseWeapon has something to clear; otherwise the last check would
    // hold even if it did nothing.
    PD::UseWeapon(2);
    PD::StopUseWeapon();
    EXPECT_EQ(PD::UsingWeapon(), -1);
}

// An adventure record holds eight star fields, indexed 0 to 7, and SetLevelStar keeps the better
// of the old and the new result.
TEST_F(PersistenDataTest, AdventureStarsOnlyRiseAndCountPlayedLevels) {
    // The first and last valid index are used, so a record that is shifted or one field short
    // shows up. The count is 2 + 3 = 5, with the six unplayed levels left out.
    PD::SetLevelStar(1, 0, 2);
    PD::SetLevelStar(1, 7, 3);
    EXPECT_EQ(PD::GetAdventureStarCount(1), 5);
    PD::SetLevelStar(1, 0, 1);  // fewer: written back unchanged
    EXPECT_EQ(raw().GetString("Adventure1", ""), "2:-1:-1:-1:-1:-1:-1:3");
    PD::SetLevelStar(1, 0, 3);
    EXPECT_EQ(PD::GetAdventureStars(1), (std::vector<int>{3, -1, -1, -1, -1, -1, -1, 3}));

    // CountOf is a running total that earlier code may have raised, so it is compared with a
    // reading taken just before.
    int warnings = log::CountOf(log::Level::Warning);
    // Index 8 is one past the last field and -1 is one before the first. Each call warns once and
    // the record keeps its text.
    PD::SetLevelStar(1, 8, 3);  // outside the record
    PD::SetLevelStar(1, -1, 3);
    EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 2);
    EXPECT_EQ(raw().GetString("Adventure1", ""), "3:-1:-1:-1:-1:-1:-1:3");
}

// The reward record is year:month:day:progress and the mission record is day:month:year.
// Exchanging the two writers or parsers would make saved dates unreadable.
TEST_F(PersistenDataTest, TheTwoDateRecordsKeepTheirOwnFieldOrder) {
    // Day 31 and month 12 cannot be mistaken for each other: a reader that swapped them would find
    // month 31 and reject the record.
    clock.Set({2024, 12, 31, 23, 59, 59});
    PD::SaveRewardProgress(6);
    PD::SetMissionDay(CalendarDate::Today());
    EXPECT_EQ(raw().GetString("DailyRewardDay", ""), "2024:12:31:6");
    EXPECT_EQ(raw().GetString("MissionDay", ""), "31:12:2024");
    EXPECT_EQ(PD::DailyRewardDay(), (CalendarDate{2024, 12, 31}));
    EXPECT_EQ(PD::MissionDay(), (CalendarDate{2024, 12, 31}));
    // A leap day is a real date.
    raw().SetString("DailyRewardDay", "2024:2:29:0");
    // 2024 is a leap year, so 29 February passes the date check. The same day in 2023 is among the
    // damaged records of the next test.
    EXPECT_EQ(PD::DailyRewardDay(), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(PD::DailyRewardProgress(), 0);
}

// Parsing is all or nothing: one bad field discards the whole record, and reading neither repairs
// nor rewrites it.
TEST_F(PersistenDataTest, DamagedRecordsReadAsTheDefaultWithAWarning) {
    // The texts spoil one thing at a time: too few or too many fields, letters, month 13 or 0, a
    // 29 February outside a leap year, a negative progress, spaces at either end, a year too large
    // for an int, and an empty field.
    for (const char* text :
         {"garbage", "", "2024:3:7", "2024:3:7:2:9", "2024:3:7:x", "2024:13:1:0", "2023:2:29:1", "2024:0:7:1",
          "2024:3:7:-5", " 2024:3:7:1", "2024:3:7:1 ", "99999999999:3:7:1", "2024::7:1"}) {
        raw().SetString("DailyRewardDay", text);
        int warnings = log::CountOf(log::Level::Warning);
        EXPECT_EQ(PD::DailyRewardDay(), (CalendarDate{1990, 1, 1})) << '"' << text << '"';
        // "2024:3:7:x" has a sound date and "2024:13:1:0" a sound progress, yet both accessors
        // return their defaults, so a caller never sees half of a damaged record.
        EXPECT_EQ(PD::DailyRewardProgress(), -1) << '"' << text << '"';
        // Two warnings because two accessors each parse the record. Unlike an out-of-range int,
        // which warns once per key, a damaged record warns on each read.
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 2) << '"' << text << '"';
        EXPECT_EQ(raw().GetString("DailyRewardDay", ""), text) << "reads leave the record as it was";
    }
    // This record has exactly three fields, day first. "7:3:2024:1" has one too many, 32 January
    // does not exist, and a sign is refused even in "+7", which a lenient number parser would
    // accept.
    for (const char* text : {"7:3", "a:b:c", "32:1:2024", "7:3:2024:1", "7:3:-2024", "+7:3:2024"}) {
        raw().SetString("MissionDay", text);
        int warnings = log::CountOf(log::Level::Warning);
        EXPECT_EQ(PD::MissionDay(), (CalendarDate{1970, 1, 1})) << '"' << text << '"';
        EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1) << '"' << text << '"';
    }
    // "1:2:x" gives eight times -1 and not the two readable stars followed by blanks.
    for (const char* text : {"1:2:x", "", "1::2", "3,3,3"}) {
        raw().SetString("Adventure2", text);
        EXPECT_EQ(PD::GetAdventureStars(2), std::vector<int>(8, -1)) << '"' << text << '"';
        EXPECT_EQ(PD::GetAdventureStarCount(2), 0) << '"' << text << '"';
    }
    // A record written as another kind reads as absent.
    raw().SetInt("DailyRewardDay", 20240307);
    // An int under a key that is read as text counts as no record, so the progress is the default
    // -1.
    EXPECT_EQ(PD::DailyRewardProgress(), -1);
    // Text is not converted to a number: "1000" under the coin key reads as the default 0.
    raw().SetString("UserCoin", "1000");
    EXPECT_EQ(PD::Coin(), 0);
}

// Purchases are counted under the PowerUp keys and the usable stock under the HealPowerUps,
// ImmoPowerUps and FreezePowerUps keys. The ledger adds the first to the second and then empties
// the first.
TEST_F(PersistenDataTest, BoughtPowerUpsMoveIntoTheStockOnce) {
    PowerUp heal = Bought(PowerUpType::Heal), immortal = Bought(PowerUpType::Immortal),
            freeze = Bought(PowerUpType::Freeze);
    // The stock of 1 and the purchase of 2 add up to the 3 expected below.
    PD::SetHealPowerUps(1);
    heal.SetAmount(2);
    raw().SetInt(freeze.PrefKey(), -4);  // damaged: nothing to move
    Ledger::MoveBoughtPowerUpsToStock();
    EXPECT_EQ(PD::HealPowerUps(), 3);
    EXPECT_EQ(heal.Amount(), 0);
    // Nothing was bought, so this is the untouched default stock of 3.
    EXPECT_EQ(PD::ImmoPowerUps(), 3);
    EXPECT_FALSE(raw().HasKey(immortal.PrefKey())) << "a power-up never bought is not written";
    // -4 reads as 0, so the default stock of 3 is not lowered to -1.
    EXPECT_EQ(PD::FreezePowerUps(), 3);
    EXPECT_EQ(freeze.Amount(), 0) << "a damaged count reads within its range";
    EXPECT_EQ(raw().GetInt(freeze.PrefKey()), -4) << "and stays on disk as it was";

    // The first move left the bought count at 0, so repeating it is harmless: 3 + 0 = 3. Had the
    // count stayed at 2, the stock would now be 5.
    Ledger::MoveBoughtPowerUpsToStock();  // nothing left to move
    EXPECT_EQ(PD::HealPowerUps(), 3);
    EXPECT_EQ(PD::PowerUpStock(PowerUpType::Heal), 3);
    // PowerUpStock and SetPowerUpStock pick the stock by type and share the same saved numbers as
    // the named accessors.
    PD::SetPowerUpStock(PowerUpType::Freeze, 0);
    EXPECT_EQ(PD::FreezePowerUps(), 0);
}

}  // namespace
}  // namespace rf
