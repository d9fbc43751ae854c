// Every project setting has a range: a bad value is reported and falls back to its default alone, the
// other settings kept. The frame loop caps its physics steps, so a tiny step slows the game instead of
// hanging it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "support/RuntimeFixture.h"
#include "support/TempFolder.h"

using namespace rf;

namespace {

// Each test writes settings.json into a temporary folder that SetUp registers as an asset source,
// then loads it through ProjectSettings::Load.
class SettingsRange : public test::RuntimeTest {
  protected:
    test::TempFolder folder;
    void SetUp() override { runtime.assets().AddSource(std::make_shared<FolderSource>(folder.path().string())); }

    /// Good values for every setting, with `key` replaced by `bad` (JSON text).
    ProjectSettings LoadWith(const std::string& key, const std::string& bad) {
        // These values must differ from the defaults of ProjectSettings. Otherwise a setting that
        // fell back would still look kept in KeptOf.
        Json j = Json::parse(R"({
          "physicsStep": 0.01, "gravity": [0, -20, 0], "targetFrameRate": 30, "minTimeScale": 0.5,
          "maxTimeScale": 4, "startScene": "arena", "layers": {"8": "Weapon", "9": "Player1"},
          "ignoreCollisions": [[9, 9], ["Weapon", "Player1"]]})");
        // A key that is not in the text above is added rather than replaced, which is how an
        // unknown setting gets tested. With an empty key, `bad` is never parsed.
        if (!key.empty()) j[key] = Json::parse(bad);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load reads it.
        std::ofstream(folder.File("settings.json")) << j.dump();
        // Every call rewrites the same path, so a cached copy from the previous call must not
        // answer for the new text.
        runtime.assets().ClearCache();
        // The log's count is a running total, so only the difference belongs to this load.
        int before = log::CountOf(log::Level::Error);
        ProjectSettings s = ProjectSettings::Load(runtime.assets());
        errors = log::CountOf(log::Level::Error) - before;
        return s;
    }
    // Error lines written by the latest LoadWith; the next call overwrites it.
    int errors = 0;
};

/// Which settings still hold the good values of LoadWith.
struct Kept {
    // KeptOf fills these by position. They are all bool, so a changed order here would still
    // compile and silently swap their meanings.
    bool step, gravity, frameRate, minScale, maxScale, scene, layers, collisions;
};

Kept KeptOf(const ProjectSettings& s) {
    // The f suffix matters: 0.01 has no exact binary form, so the float setting equals 0.01f but
    // not the double 0.01. The last flag tests both ways of writing a pair, [9, 9] by index and
    // Weapon with Player1 by name, which is 8 with 9.
    return {s.physicsStep == 0.01f,   s.gravity.y == -20,          s.targetFrameRate == 30,
            s.minTimeScale == 0.5f,   s.maxTimeScale == 4,         s.startScene == "arena",
            s.LayerIndex("Weapon") == 8 && s.LayerIndex("Player1") == 9,
            !s.LayersCollide(9, 9) && !s.LayersCollide(8, 9)};
}

}  // namespace

// The baseline for the tests below: with nothing replaced all the flags are true, so a false one
// later comes from the replaced value.
TEST_F(SettingsRange, GoodSettingsLoadWithoutALine) {
    Kept k = KeptOf(LoadWith("", ""));
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(k.step && k.gravity && k.frameRate && k.minScale && k.maxScale && k.scene && k.layers &&
                k.collisions);
}

TEST_F(SettingsRange, AValueExactlyAtEitherEndOfItsRangeIsAccepted) {
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const ProjectSettings&)> took;
    };
    const Case cases[] = {
        {"physicsStep", "0.001", [](const ProjectSettings& s) { return s.physicsStep == 0.001f; }},
        {"physicsStep", "0.1", [](const ProjectSettings& s) { return s.physicsStep == 0.1f; }},
        {"gravity", "[-100, 100, 0]", [](const ProjectSettings& s) { return s.gravity.x == -100 && s.gravity.y == 100; }},
        {"targetFrameRate", "1", [](const ProjectSettings& s) { return s.targetFrameRate == 1; }},
        {"targetFrameRate", "1000", [](const ProjectSettings& s) { return s.targetFrameRate == 1000; }},
        {"minTimeScale", "0", [](const ProjectSettings& s) { return s.minTimeScale == 0; }},
        {"maxTimeScale", "100", [](const ProjectSettings& s) { return s.maxTimeScale == 100; }},
    };
    for (const Case& c : cases) {
        // The other time scale limit keeps its good value, so a minimum of 0 is loaded beside a
        // maximum of 4, and a maximum of 100 beside a minimum of 0.5. Neither row makes the limits
        // cross.
        ProjectSettings s = LoadWith(c.key, c.value);
        EXPECT_EQ(errors, 0) << c.key << " = " << c.value;
        EXPECT_TRUE(c.took(s)) << c.key << " = " << c.value;
    }
}

TEST_F(SettingsRange, ABadValueFallsBackAloneWithALineNamingIt) {
    // The checks compare with a default-constructed object instead of written numbers, so changing
    // a default needs no edit to them.
    const ProjectSettings defaults;
    struct Case {
        const char* key;
        const char* bad;
        std::function<bool(const ProjectSettings&)> isDefault;
    };
    auto step = [&](const ProjectSettings& s) { return s.physicsStep == defaults.physicsStep; };
    auto gravity = [&](const ProjectSettings& s) { return s.gravity.y == defaults.gravity.y; };
    auto rate = [&](const ProjectSettings& s) { return s.targetFrameRate == defaults.targetFrameRate; };
    auto minScale = [&](const ProjectSettings& s) { return s.minTimeScale == defaults.minTimeScale; };
    auto maxScale = [&](const ProjectSettings& s) { return s.maxTimeScale == defaults.maxTimeScale; };
    auto scene = [&](const ProjectSettings& s) { return s.startScene == defaults.startScene; };
    // The rows mix wrong types, values out of range, a vector with two components, a fraction
    // where a whole number is needed, and numbers too large for the usual types: 1e308 exceeds a
    // float and 100000000000 a 32-bit int.
    const Case cases[] = {
        {"physicsStep", "1e-6", step},
        {"physicsStep", "0", step},
        {"physicsStep", "-0.02", step},
        {"physicsStep", "\"fast\"", step},
        {"physicsStep", "1e308", step},
        {"gravity", "[0, 1e308, 0]", gravity},
        {"gravity", "[0, -1000, 0]", gravity},
        {"gravity", "[0, -9.81]", gravity},
        {"targetFrameRate", "0", rate},
        {"targetFrameRate", "100000000000", rate},
        {"targetFrameRate", "59.5", rate},
        {"minTimeScale", "-1", minScale},
        {"maxTimeScale", "1e6", maxScale},
        {"startScene", "\"\"", scene},
        {"startScene", "\"../../outside\"", scene},
        {"startScene", "7", scene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.bad);
        ProjectSettings s = LoadWith(c.key, c.bad);
        EXPECT_TRUE(c.isDefault(s));
        // Exactly one line: a bad value must not set off further complaints about the settings
        // beside it.
        EXPECT_EQ(errors, 1);
        EXPECT_NE(log::LastLine().find("settings.json"), std::string::npos) << log::LastLine();
        EXPECT_NE(log::LastLine().find(std::string("field '") + c.key + "'"), std::string::npos) << log::LastLine();
        // Everything else is kept.
        Kept k = KeptOf(s);
        const std::string key = c.key;
        // Each flag is false only on the rows that replace its own setting. For "physicsStep" set
        // to 0, step is false and the other flags stay true.
        EXPECT_EQ(k.step, key != "physicsStep");
        EXPECT_EQ(k.gravity, key != "gravity");
        EXPECT_EQ(k.frameRate, key != "targetFrameRate");
        EXPECT_EQ(k.minScale, key != "minTimeScale");
        EXPECT_EQ(k.maxScale, key != "maxTimeScale");
        EXPECT_EQ(k.scene, key != "startScene");
        EXPECT_TRUE(k.layers && k.collisions);
    }
}

TEST_F(SettingsRange, BadEntriesOfListsFallBackOneByOne) {
    // One bad layer entry and one bad pair: the good entries beside them still count.
    ProjectSettings s = LoadWith("layers", R"({"8": "Weapon", "9": "Player1", "40": "Beyond", "x": "Y", "3": 5})");
    // One line each for index 40, the key "x" and the number 5 given as a name. Layers 8 and 9
    // survive, so the pair that names Weapon and Player1 still resolves.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(KeptOf(s).layers && KeptOf(s).collisions && KeptOf(s).scene);
    s = LoadWith("ignoreCollisions", R"([[9, 9], [1, 99], ["Nobody", 3], [4], ["Weapon", "Player1"]])");
    // The refused pairs are [1, 99], ["Nobody", 3] and [4]; the good pairs before and after them
    // still apply.
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(KeptOf(s).collisions);
    // 1 and 3 are the valid halves of two refused pairs, and must not end up ignoring each other.
    EXPECT_TRUE(s.LayersCollide(1, 3));
    // An unknown setting is reported and changes nothing.
    s = LoadWith("physicsStepp", "0.5");
    // The misspelt key sits beside the real physicsStep, which keeps its 0.01.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(KeptOf(s).step);
}

TEST_F(SettingsRange, TimeScaleLimitsThatCrossFallBackTogether) {
    // No scale can be at least 5 and at most 2, so neither limit is kept. LoadWith replaces one
    // key only, hence the file written by hand here.
    Json bad = Json::parse(R"({"minTimeScale": 5, "maxTimeScale": 2})");
    std::ofstream(folder.File("settings.json")) << bad.dump();
    ProjectSettings s = ProjectSettings::Load(runtime.assets());
    EXPECT_EQ(s.minTimeScale, ProjectSettings().minTimeScale);
    EXPECT_EQ(s.maxTimeScale, ProjectSettings().maxTimeScale);
    // Game time never runs backwards, whatever the scale asked for.
    runtime.ApplySettings(s);
    Time::Get().SetTimeScale(-3);
    EXPECT_EQ(Time::Get().timeScale, 0);
    // NaN compares false with every number, so it can slip through a clamp built from plain
    // comparisons; it has to end as 0 too.
    Time::Get().SetTimeScale(std::nanf(""));
    EXPECT_EQ(Time::Get().timeScale, 0);
    Time::Get().SetTimeScale(2);
    EXPECT_EQ(Time::Get().timeScale, 2);
}

namespace {
struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
}  // namespace

// Frames advance by a sixtieth of a second, so a step of 1e-6 asks for about 16,667 steps in each
// one, and the cap decides how many run.
TEST_F(SettingsRange, AFrameRunsAtMostItsCapOfPhysicsSteps) {
    auto* counter = scene().CreateObject("c")->AddComponent<StepCounter>();
    Time& t = Time::Get();
    t.fixedDeltaTime = 1e-6f;  // set by code, past what the settings allow
    int warnings = log::CountOf(log::Level::Warning);
    Frames(3);
    EXPECT_EQ(counter->steps, 3 * t.maximumStepsPerFrame);
    EXPECT_EQ(log::CountOf(log::Level::Warning), warnings + 1) << "one warning, not one per frame";
    // Game time may advance only by the steps that really ran, with a small allowance for float
    // rounding.
    EXPECT_LE(t.time, 3 * t.maximumStepsPerFrame * 1e-6f + 1e-5f) << "game time fell behind real time";
    // A normal step catches up as before.
    t.fixedDeltaTime = 0.02f;
    counter->steps = 0;
    Frames(60);
    // 60 frames make one second, and 1 / 0.02 is 50 steps. Time lost to the cap must not be made
    // up: the three capped frames would add 0.05 seconds, or 2.5 steps, more than the tolerance of
    // 1.
    EXPECT_NEAR(counter->steps, 50, 1);
}
