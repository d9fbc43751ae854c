// The tuning registry: what it takes, what it refuses and says, and that a taken value is the one the game
// reads. A fresh registry over two fixture values, so the game's own values stay untouched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

#include "app/TuningSetup.h"
#include "engine/AssetSource.h"
#include "engine/Assets.h"
#include "engine/Tuning.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

// The registry is given the addresses of these two globals, so a test can read them directly to
// see what a call really wrote. Their starting values equal the defaults registered in SetUp.
float gStep = 0.016666668f;
int gChance = 3;

// Each test gets its own registry, but gStep and gChance outlive it. They are therefore put back
// both before and after a test, so a value set in one cannot leak into the next.
class Tuning : public ::testing::Test {
  protected:
    TuningRegistry registry;
    void SetUp() override {
        registry.Add("test", "kStep", &gStep, 0.016666668f, 0.001, 1, "s", "physics step");
        registry.Add("test", "kChance", &gChance, 3, 0, 1000, "per 1000 frames", "a random jump");
        registry.ResetDefaults();
    }
    void TearDown() override { registry.ResetDefaults(); }
};

TEST_F(Tuning, NamesAreTheFolderAndTheValueWithoutItsK) {
    ASSERT_EQ(registry.Entries().size(), 2u);
    EXPECT_NE(registry.Find("test.step"), nullptr);
    EXPECT_NE(registry.Find("test.chance"), nullptr);
    EXPECT_EQ(registry.Find("test.kStep"), nullptr);
    // The name is the key: a second Add of test.step must leave the count at two, not list the
    // value twice.
    registry.Add("test", "kStep", &gStep, 0.016666668f, 0.001, 1, "s", "physics step");
    EXPECT_EQ(registry.Entries().size(), 2u) << "registering again adds nothing";
}

// Each row gives one Set call and the state of both globals afterwards, so a write to the wrong
// value shows as well as a missing one. The limits themselves are accepted: 1 for the step, 0 and
// 1000 for the chance. Exponents and a leading plus are refused as text, even where the number
// would fit the range.
TEST_F(Tuning, SetReachesTheGlobalOrRefusesNamingTheValueAndLeavesIt) {
    struct Case {
        const char* name;
        const char* text;
        const char* refusal;  ///< empty when taken
        float step;
        int chance;
    } cases[] = {
        {"test.step", "0.5", "", 0.5f, 3},
        {"test.step", "1", "", 1.0f, 3},
        {"test.chance", "0", "", 0.016666668f, 0},
        {"test.chance", "1000", "", 0.016666668f, 1000},
        {"test.nope", "1", "unknown tuning value 'test.nope'", 0.016666668f, 3},
        {"test.step", "1.5", "test.step: '1.5' is outside 0.001 to 1", 0.016666668f, 3},
        {"test.step", "0", "test.step: '0' is outside", 0.016666668f, 3},
        {"test.step", "1e-2", "test.step: '1e-2' is not a number", 0.016666668f, 3},
        {"test.step", "", "test.step: '' is not a number", 0.016666668f, 3},
        {"test.chance", "2.5", "test.chance: '2.5' is not a whole number", 0.016666668f, 3},
        {"test.chance", "-1", "test.chance: '-1' is outside 0 to 1000", 0.016666668f, 3},
        {"test.chance", "+5", "is not a whole number", 0.016666668f, 3},
    };
    for (const Case& c : cases) {
        // Rows must not build on each other: without this the 0.5 taken by the first row would
        // still be in gStep when a later row expects the default.
        registry.ResetDefaults();
        std::string why = registry.Set(c.name, c.text);
        // An empty refusal demands an empty answer. Any other is looked up as a part of the
        // message, so a row may give just the words that matter to it.
        if (*c.refusal == 0)
            EXPECT_EQ(why, "") << c.name << "=" << c.text;
        else
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.name << "=" << c.text << " said: " << why;
        // Exact comparison is fine here: 0.5 and 1 have exact float forms, and the default is the
        // same literal on both sides.
        EXPECT_EQ(gStep, c.step) << c.name << "=" << c.text;
        EXPECT_EQ(gChance, c.chance) << c.name << "=" << c.text;
    }
}

TEST_F(Tuning, AnAssignmentIsNameEqualsValue) {
    EXPECT_EQ(registry.SetAssignment("test.chance=7"), "");
    EXPECT_EQ(gChance, 7);
    EXPECT_NE(registry.SetAssignment("test.chance").find("must be NAME=VALUE"), std::string::npos);
    // An empty name still has the NAME=VALUE form, so it gets past that check and is refused at
    // the lookup instead.
    EXPECT_NE(registry.SetAssignment("=7").find("unknown tuning value ''"), std::string::npos);
}

TEST_F(Tuning, ADefaultTypedBackIsBitForBitTheCompiledOne) {
    // The slow-motion step's literal: the text a designer copies from --tune-list must give the same float.
    const float compiled = 0.016666668f;
    // Moves the value off its default first; otherwise the next check would pass even if Set wrote
    // nothing.
    ASSERT_EQ(registry.Set("test.step", "0.5"), "");
    ASSERT_EQ(registry.Set("test.step", "0.016666668"), "");
    // Compares the bytes, so a parse that lands one float step away fails even though it would
    // print almost the same.
    EXPECT_EQ(std::memcmp(&gStep, &compiled, sizeof compiled), 0);
    registry.Set("test.step", "0.5");
    registry.ResetDefaults();
    EXPECT_EQ(std::memcmp(&gStep, &compiled, sizeof compiled), 0);
}

TEST_F(Tuning, OverridesTakeWhatFitsAndWarnOnceForEachOtherEntryByName) {
    // One entry fits and three do not: a fraction for a whole number and two unknown names. The
    // good entry must be taken whatever happens to its neighbours.
    auto warnings = registry.Apply(nlohmann::json::parse(R"({
        "test.step": 0.25, "test.chance": 9.5, "test.nope": 1, "test.other": "x"
    })"),
                                   "tuning.json");
    EXPECT_EQ(gStep, 0.25f);
    EXPECT_EQ(gChance, 3) << "a fraction is not a chance per 1000 frames";
    ASSERT_EQ(warnings.size(), 3u);
    std::string all;
    for (auto& w : warnings) {
        // rfind with position 0 can match only at the start, so this checks that each warning
        // begins with the source name.
        EXPECT_EQ(w.rfind("tuning.json: ", 0), 0u) << w;
        all += w + "\n";
    }
    EXPECT_NE(all.find("test.chance: expected a whole number, got 9.5"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown tuning value 'test.nope'"), std::string::npos) << all;
    EXPECT_NE(all.find("unknown tuning value 'test.other'"), std::string::npos) << all;

    warnings = registry.Apply(nlohmann::json::parse(R"({"test.step": true, "test.chance": 5000})"));
    ASSERT_EQ(warnings.size(), 2u);
    all = warnings[0] + "\n" + warnings[1];
    EXPECT_NE(all.find("test.step: expected a number, got true"), std::string::npos) << all;
    EXPECT_NE(all.find("test.chance: 5000 is outside 0 to 1000"), std::string::npos) << all;
    // The 0.25 comes from the first Apply: a refused entry keeps the value in force, and Apply
    // does not go back to defaults first.
    EXPECT_EQ(gStep, 0.25f);
    EXPECT_EQ(gChance, 3);

    EXPECT_EQ(registry.Apply(nlohmann::json::array()).size(), 1u) << "a list is not a table of values";
}

TEST_F(Tuning, AFileThatIsNotJsonKeepsEveryValueAndAMissingFileSaysNothing) {
    test::TempFolder folder;
    Assets assets;
    assets.AddSource(std::make_shared<FolderSource>(folder.path().string()));
    EXPECT_TRUE(registry.LoadOverrides(assets, "tuning.json").empty());

    // The text breaks off after two entries that would be valid, so a loader that applied entries
    // before reaching the error would leave 8 or 0.5 behind. The temporary stream closes at the
    // end of the statement, so the file is complete before it is loaded.
    std::ofstream(folder.File("tuning.json")) << R"({"test.chance": 8, "test.step": 0.5,)";
    auto warnings = registry.LoadOverrides(assets, "tuning.json");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("using the defaults"), std::string::npos) << warnings[0];
    EXPECT_EQ(gChance, 3);
    EXPECT_EQ(gStep, 0.016666668f);

    // Opening the stream again empties the old file. The same registry and assets must then read
    // the new text, not remember the failed one.
    std::ofstream(folder.File("tuning.json")) << R"({"test.chance": 8})";
    EXPECT_TRUE(registry.LoadOverrides(assets, "tuning.json").empty());
    EXPECT_EQ(gChance, 8);
}

// This one uses the game's real values, so it stands outside the fixture and only reads them.
TEST(TuningTable, EveryGameValueHasAUnitAMeaningAndADefaultInsideItsRange) {
    TuningRegistry registry;
    RegisterTuning(registry);
    // Guards the loop below, which would pass without checking anything if the table were empty.
    EXPECT_GT(registry.Entries().size(), 200u);
    for (const auto& e : registry.Entries()) {
        EXPECT_GT(std::strlen(e.unit), 0u) << e.name;
        EXPECT_GT(std::strlen(e.meaning), 0u) << e.name;
        EXPECT_LE(e.min, e.defaultValue) << e.name;
        EXPECT_GE(e.max, e.defaultValue) << e.name;
        // Get reads the live value. This fails when a global's initial value and its registered
        // default differ, or when an earlier test in the same process left a value changed.
        EXPECT_EQ(e.Get(), e.defaultValue) << e.name << " was changed before any override";
    }
}

}  // namespace
}  // namespace rf
