// The locomotion drills on the real stickman template, physics and runtime, for several seeds. The
// figures are the floors the stickman must clear; each failure prints the drill's whole JSON line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "drills/DrillRunner.h"
#include "engine/AssetSource.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"

namespace rf {
namespace {

using Json = nlohmann::json;

/// The built game's data: the content folder plus the generated art and sound.
std::string DataFolder() {
    return RAGFIGHT_DATA_DIR;
}

/// Runs one drill in a fresh runtime with the game's content and settings; the parsed line, or null.
Json RunLine(const std::string& name, uint64_t seed, int* exitCode = nullptr) {
    Runtime runtime;
    runtime.assets().AddSource(std::make_shared<FolderSource>(DataFolder()));
    // Tuning runs put edited templates in front of the shipped ones.
    if (const char* extra = std::getenv("RAGFIGHT_DRILL_CONTENT"))
        runtime.assets().AddSource(std::make_shared<FolderSource>(extra));
    runtime.ApplySettings(ProjectSettings::Load(runtime.assets()));
    std::ostringstream out;
    const int rc = DrillRunner::Run(name, seed, runtime, out);
    if (exitCode) *exitCode = rc;
    const std::string line = out.str();
    if (std::getenv("RAGFIGHT_DRILL_PRINT")) std::cout << line;
    if (line.empty()) return nullptr;
    return Json::parse(line);
}

double Num(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : -1.0;
}

struct DrillCase {
    std::string name;
    std::function<void(const Json&)> check;
};
void PrintTo(const DrillCase& c, std::ostream* os) {
    *os << c.name;
}

class DrillFloors : public ::testing::TestWithParam<std::tuple<DrillCase, uint64_t>> {};

TEST_P(DrillFloors, ClearsTheFloors) {
    const auto& [drill, seed] = GetParam();
    int rc = -1;
    const Json j = RunLine(drill.name, seed, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["drill"], drill.name);
    EXPECT_GT(Num(j, "bodyHeight"), 1.0) << j.dump();
    SCOPED_TRACE(j.dump());
    drill.check(j);
}

const DrillCase kCases[] = {
    {"stand",
     [](const Json& j) {
         EXPECT_GE(Num(j, "standUpSeconds"), 0);
         EXPECT_LE(Num(j, "standUpSeconds"), 1.5);
         EXPECT_GE(Num(j, "uprightFraction"), 0.95);
         EXPECT_LE(Num(j, "maxDrift"), 0.5 * Num(j, "bodyHeight"));
         // From the side it reads as a figure: the feet apart and the arms off each other.
         EXPECT_GE(Num(j, "feetApart"), 0.15 * Num(j, "bodyHeight"));
         EXPECT_GE(Num(j, "armSpreadDegrees"), 20);
     }},
    {"walk",
     [](const Json& j) {
         const double h = Num(j, "bodyHeight");
         // Three to four body heights a second either way, half of it within 0.15 s of a standstill
         // (turning round included), and upright through nine tenths of the walk.
         for (const char* key : {"speedRight", "speedLeft"}) {
             EXPECT_GE(Num(j, key), 3.0 * h) << key;
             EXPECT_LE(Num(j, key), 4.0 * h) << key;
         }
         EXPECT_GE(Num(j, "bodyHeightsPerSecond"), 3.0);
         EXPECT_GT(Num(j, "secondsToHalfSpeed"), 0);
         EXPECT_LE(Num(j, "secondsToHalfSpeed"), 0.15);
         EXPECT_GE(Num(j, "uprightFraction"), 0.9);
     }},
    {"jump",
     [](const Json& j) {
         // Snappy: more than a body height up within 0.35 s, back on the ground within 0.9 s, and the
         // air jump on top of it well over half as high again.
         const double h = Num(j, "bodyHeight");
         EXPECT_GE(Num(j, "jumpHeight"), 1.1 * h);
         EXPECT_GT(Num(j, "secondsToApex"), 0);
         EXPECT_LE(Num(j, "secondsToApex"), 0.35);
         EXPECT_GT(Num(j, "airSeconds"), Num(j, "secondsToApex"));
         EXPECT_LE(Num(j, "airSeconds"), 0.9);
         EXPECT_GE(Num(j, "doubleJumpHeight"), 1.6 * Num(j, "jumpHeight"));
         EXPECT_EQ(j["thirdJumpBlocked"], true);
         EXPECT_GE(Num(j, "landUprightSeconds"), 0);
     }},
    {"walljump",
     [](const Json& j) {
         EXPECT_EQ(j["wallContactSeen"], true);
         EXPECT_GE(Num(j, "wallJumpHeight"), 0.5 * Num(j, "bodyHeight"));
     }},
    {"recover",
     [](const Json& j) {
         EXPECT_EQ(Num(j, "knockdowns"), 10);
         EXPECT_GE(Num(j, "recovered"), 0.9 * Num(j, "knockdowns"));
         EXPECT_GE(Num(j, "meanRecoverSeconds"), 0);
         EXPECT_LE(Num(j, "meanRecoverSeconds"), 1.5);
     }},
    {"punch",
     [](const Json& j) {
         // Ten seconds at one punch per half second, most of them landing for 15 each.
         EXPECT_GE(Num(j, "punches"), 19);
         EXPECT_LE(Num(j, "punches"), 21);
         EXPECT_GE(Num(j, "landed"), 0.6 * Num(j, "punches"));
         EXPECT_GE(Num(j, "hits"), Num(j, "landed"));
         EXPECT_GE(Num(j, "damage"), 15 * Num(j, "hits"));
         EXPECT_LE(Num(j, "damage"), 27 * Num(j, "hits")) << "a headshot is the most a punch deals";
     }},
};

INSTANTIATE_TEST_SUITE_P(Seeds, DrillFloors,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(1u, 2u, 3u, 4u, 5u)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(DrillRunner, SameSeedReplaysTheSameLine) {
    EXPECT_EQ(RunLine("walk", 7).dump(), RunLine("walk", 7).dump());
}

TEST(DrillRunner, UnknownNameIsRefused) {
    int rc = -1;
    EXPECT_TRUE(RunLine("moonwalk", 1, &rc).is_null());
    EXPECT_EQ(rc, 2);
}

}  // namespace
}  // namespace rf
