// Tuning from outside the build, through the game binary: --tune-list shows every value, --tune and
// content/tuning.json change what a simulated match does, and a bad --tune stops the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ads/AdsTuning.h"
#include "character/CharacterTuning.h"
#include "control/ControlTuning.h"
#include "engine/Tuning.h"
#include "match/MatchTuning.h"
#include "progress/ProgressTuning.h"
#include "screens/ScreenTuning.h"
#include "startup/StartupTuning.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"
#include "weapons/WeaponTuning.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

using test::Outcome;

using test::ReadFile;

// Checks tuning overrides from the outside: each test runs the game binary through Game and judges
// it by exit code, standard output and error text. Damage reduces a simulation's output to one
// string, so two runs with the same seed and level count can be compared for equal or different
// damage. UseContentWithTuning repoints the data folder, which affects only the Game calls made
// after it.
class TuneCommandLine : public ::testing::Test {
  protected:
    test::TempFolder folder;
    std::string data = RAGFIGHT_DATA_DIR;
    // Numbers the profiles. Game increments it after use, so the first run gets profile0 and the
    // latest run's profile is always runs - 1.
    int runs = 0;

    // A new profile path for each call keeps progress saved by one run out of the next. The
    // arguments are appended unquoted, so one string can carry several options.
    Outcome Game(const std::string& args) {
        const std::string profile = folder.File("profile" + std::to_string(runs++));
        return test::RunGame(folder, RAGFIGHT_BINARY, data, "--profile '" + profile + "' " + args);
    }
    /// The "damage" figure of each level line of a simulation.
    static std::string Damage(const std::string& lines) {
        // Figures of 12.5 and 3 give "12.5 3 ". The separating space keeps 1 and 23 from reading
        // the same as 12 and 3. Output without any figure gives an empty string.
        std::string all;
        static const std::regex damage(R"re("damage":([0-9.]+))re");
        for (std::sregex_iterator it(lines.begin(), lines.end(), damage), end; it != end; ++it)
            all += (*it)[1].str() + " ";
        return all;
    }
    /// The content, copied, with `tuning` as its tuning.json.
    void UseContentWithTuning(const std::string& tuning) {
        // Call this at most once per test: a second copy would meet the files of the first, and
        // fs::copy throws on existing files without an overwrite option.
        fs::path copy = folder.path() / "data";
        fs::copy(RAGFIGHT_DATA_DIR, copy, fs::copy_options::recursive);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game starts.
        std::ofstream(copy / "tuning.json") << tuning;
        data = copy.string();
    }
};

TEST_F(TuneCommandLine, TheListShowsEveryRegisteredValueWithItsDefaultRangeUnitAndMeaning) {
    Outcome r = Game("--tune-list");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The expected names come from the Register functions themselves. A group the game lists but
    // this block lacks makes the sets differ.
    TuningRegistry all;
    tune::ads::Register(all);
    tune::progress::Register(all);
    tune::weapons::Register(all);
    tune::character::Register(all);
    tune::control::Register(all);
    tune::screens::Register(all);
    tune::match::Register(all);
    tune::startup::Register(all);
    std::set<std::string> expected, listed;
    for (const auto& e : all.Entries()) expected.insert(e.name);

    static const std::regex line(
        R"(([a-z]+\.[A-Za-z0-9]+) = (-?[0-9.]+) (\S.*?) \((-?[0-9.e+-]+) to (-?[0-9.e+-]+)(, whole)?\): (\S.*))");
    std::istringstream in(r.out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, line))
            << "not NAME = DEFAULT UNIT (MIN to MAX): MEANING: " << text;
        listed.insert(m[1].str());
    }
    EXPECT_EQ(listed, expected);
    EXPECT_NE(r.out.find("character.punchDamage = 15 damage (0 to 1500): of one landed punch"),
              std::string::npos);
}

TEST_F(TuneCommandLine, ADamageValueDoubledChangesTheDamageDealt) {
    Outcome plain = Game("--simulate 5 --seed 1");
    Outcome doubled = Game("--simulate 5 --seed 1 --tune character.punchDamage=30");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(doubled.exitCode, 0) << doubled.err;
    // Guards the comparisons below: two runs without damage figures would give equal empty
    // strings.
    ASSERT_EQ(Damage(plain.out).empty(), false) << plain.out;
    EXPECT_NE(Damage(plain.out), Damage(doubled.out));
    Outcome again = Game("--simulate 5 --seed 1 --tune character.punchDamage=15");
    EXPECT_EQ(Damage(again.out), Damage(plain.out)) << "the default typed back plays the same match";
}

TEST_F(TuneCommandLine, TheContentFileOverridesAndTheCommandLineWinsOverIt) {
    Outcome plain = Game("--simulate 2 --seed 1");
    Outcome doubled = Game("--simulate 2 --seed 1 --tune character.punchDamage=30");
    // The unknown name sits beside a good one to show that a content file's bad entry is only
    // reported: the run still exits with 0 and applies the 30.
    UseContentWithTuning(R"({"character.punchDamage": 30, "character.nope": 1})");
    Outcome fromFile = Game("--simulate 2 --seed 1");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(Damage(fromFile.out), Damage(doubled.out));
    EXPECT_NE(fromFile.err.find("unknown tuning value 'character.nope'"), std::string::npos) << fromFile.err;
    Outcome overruled = Game("--simulate 2 --seed 1 --tune character.punchDamage=15");
    EXPECT_EQ(Damage(overruled.out), Damage(plain.out));
}

TEST_F(TuneCommandLine, AValueThatCannotBeTakenIsRefusedBeforeTheRunStarts) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--tune character.noSuchValue=1", "--tune: unknown tuning value 'character.noSuchValue'"},
        {"--tune character.punchDamage=1501", "--tune: character.punchDamage: '1501' is outside 0 to 1500"},
        {"--tune character.punchDamage=-1", "is outside 0 to 1500"},
        {"--tune character.punchDamage=1e3", "'1e3' is not a number"},
        {"--tune control.aiJumpChance=2.5", "'2.5' is not a whole number"},
        {"--tune character.punchDamage", "must be NAME=VALUE"},
        {"--tune character.punchDamage=30 --tune nope=2", "unknown tuning value 'nope'"},
    };
    for (const Case& c : cases) {
        Outcome r = Game(std::string("--simulate 1 ") + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
        EXPECT_EQ(r.out, "") << c.args << ": no level was played";
        // The refused run's profile folder must not exist, which shows that the arguments were
        // rejected before anything was saved.
        EXPECT_FALSE(fs::exists(folder.File("profile" + std::to_string(runs - 1)))) << c.args;
    }
}

}  // namespace
}  // namespace rf
