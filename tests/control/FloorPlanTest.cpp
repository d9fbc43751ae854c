// The floor plan opponents route on: floors cut where a box leaves no headroom, and the first move of a
// way between floors (walk off, jump from beside an overhead floor, climb a face, or no way at all), on
// small hand-built maps and on the shipped map templates.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "control/FloorPlan.h"
#include "engine/Template.h"
#include "match/Map.h"
#include "match/MatchFixture.h"

namespace rf::test {
namespace {

using Box = FloorPlan::Box;
using Kind = FloorPlan::Kind;

const char* Name(Kind k) {
    switch (k) {
        case Kind::Straight: return "straight";
        case Kind::Jump: return "jump";
        case Kind::Climb: return "climb";
        case Kind::Drop: return "drop";
        case Kind::Unreachable: return "unreachable";
    }
    return "?";
}

std::string Describe(const FloorPlan& plan) {
    std::ostringstream s;
    for (const FloorPlan::Floor& f : plan.Floors()) s << " [" << f.z0 << ", " << f.z1 << "] at " << f.top << ";";
    return s.str();
}

// A clearing: ground from -13 to 13 between 6 m walls, a 4 m wall in the middle, a balcony hung 1.5 m from
// each outer wall, 5.3 m up (out of a jump, in reach of a climb up the wall and a hop across), and a perch
// over the middle wall that nothing leads to.
FloorPlan Clearing() {
    FloorPlan plan;
    plan.Build({
        {-6, -4, -14, 14},     // ground
        {-4, 2, 13, 14},       // wall, +z side
        {-4, 2, -14, -13},     // wall, -z side
        {-4, 0, -0.6f, 0.6f},  // middle wall
        {0.7f, 1.3f, 6.5f, 11.5f},
        {0.7f, 1.3f, -11.5f, -6.5f},
        {3.25f, 3.75f, -1.5f, 1.5f},  // perch
    });
    return plan;
}

TEST(FloorPlan, FloorsAreTopsCutWhereABoxLeavesNoHeadroom) {
    FloorPlan plan;
    plan.Build({
        {-6, -4, -10, 10},     // ground
        {-4, -1, 2, 3},        // a post standing on it: cuts it
        {-2.5f, -1.5f, -6, -4},  // a box hanging 1.5 m over it: no room to walk under, cuts it too
        {0, 0.5f, -9, -7},     // a platform 4 m up: room enough below
        {-4, -3.8f, 9.8f, 10},  // a sliver: too narrow to be a floor, still cuts the ground
    });
    ASSERT_EQ(plan.Floors().size(), 6u) << Describe(plan);
    EXPECT_EQ(plan.FloorAt(-3.9f, -8), plan.FloorAt(-3.9f, -7.5f)) << "under the high platform, one floor";
    EXPECT_NE(plan.FloorAt(-3.9f, 0), plan.FloorAt(-3.9f, 5)) << "the post splits the ground" << Describe(plan);
    EXPECT_NE(plan.FloorAt(-3.9f, -3), plan.FloorAt(-3.9f, -7)) << "so does the low box" << Describe(plan);
    EXPECT_EQ(plan.Floors()[plan.FloorAt(-3.9f, 9.5f)].z1, 9.8f);
    // The floor under a point: its own, one it lies on (a body down on the ground), or none.
    EXPECT_EQ(plan.Floors()[plan.FloorAt(1.5f, -8)].top, 0.5f) << "standing on the platform";
    EXPECT_EQ(plan.Floors()[plan.FloorAt(-4.6f, 0)].top, -4) << "a body lying on the ground";
    EXPECT_EQ(plan.FloorAt(-3.9f, 12), -1) << "beyond every floor";
}

TEST(FloorPlan, WaysAcrossAClearing) {
    const FloorPlan plan = Clearing();
    struct Case {
        const char* name;
        float fromY, fromZ, toY, toZ;
        Kind kind;
        int direction;
        bool jumpNow;
    } cases[] = {
        {"same floor: straight at it", -4, 3, -4, 9, Kind::Straight, 1, false},
        {"a weapon on the perch: no way", -4, 3, 3.8f, 0, Kind::Unreachable, 0, false},
        {"from the balcony to the perch: too far to jump", 1.3f, 7, 3.8f, 0, Kind::Unreachable, 0, false},
        {"up to the balcony: climb the wall behind it", -4, 3, 1.35f, 9, Kind::Climb, 1, false},
        {"the other side's balcony too", -4, -3, 1.35f, -9, Kind::Climb, -1, false},
        {"feet above the balcony: hop across to it", 1.8f, 12.5f, 1.35f, 9, Kind::Climb, -1, true},
        {"over the middle wall: climb it", -4, 3, -4, -5, Kind::Climb, -1, false},
        {"on the middle wall: step off towards the goal", 0, 0.2f, -4, -5, Kind::Drop, -1, false},
        {"down from the balcony: off the end nearer the goal", 1.3f, 9, -4, 3, Kind::Drop, -1, false},
        {"the other end for a goal on that side", 1.3f, 9, -4, 12.5f, Kind::Drop, 1, false},
        {"a point over nothing: straight", -4, 3, -4, 20, Kind::Straight, 1, false},
        {"onto an outer wall's top: no way", -4, 3, 2.05f, 13.5f, Kind::Unreachable, 0, false},
        {"from the balcony to the wall beside it: none either", 1.3f, 10, 2.05f, 13.5f, Kind::Unreachable, 0, false},
        {"on the outer wall: off on the map's side", 2.05f, 13.5f, -4, 12.5f, Kind::Drop, -1, false},
    };
    for (const Case& c : cases) {
        const FloorPlan::Way w = plan.Route(c.fromY, c.fromZ, c.toY, c.toZ);
        EXPECT_EQ(w.kind, c.kind) << c.name << ": got " << Name(w.kind) << Describe(plan);
        EXPECT_EQ(w.direction, c.direction) << c.name;
        EXPECT_EQ(w.jumpNow, c.jumpNow) << c.name;
        EXPECT_EQ(plan.Reachable(c.fromY, c.fromZ, c.toY, c.toZ), c.kind != Kind::Unreachable) << c.name;
    }
}

// The walls at a map's ends are no floor to fight on: their tops are told apart from every other floor, and
// the map's ends short of them are their faces.
TEST(FloorPlan, TheNarrowRaisedTopsAtTheEndsAreTheOuterWalls) {
    const FloorPlan plan = Clearing();
    int walls = 0;
    for (const FloorPlan::Floor& f : plan.Floors()) walls += f.outerWall;
    EXPECT_EQ(walls, 2) << Describe(plan);
    EXPECT_EQ(plan.InnerMaxZ(), 13);
    EXPECT_EQ(plan.InnerMinZ(), -13);
    EXPECT_EQ(plan.MaxZ(), 14);
    struct Case {
        const char* name;
        float y, z;
        bool on;
    } cases[] = {
        {"standing on the +z wall", 2.0f, 13.5f, true},
        {"lying on the -z wall", 1.3f, -13.5f, true},
        {"hopping on it", 3.3f, 13.2f, true},
        {"flying high over it", 4, 13.5f, false},
        {"rising beside its face", 1.8f, 12.7f, false},
        {"on the ground below", -4, 12.5f, false},
        {"on the balcony", 1.3f, 9, false},
        {"on the middle wall", 0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(plan.OuterWallAt(c.y, c.z) >= 0, c.on) << c.name;

    // A wide top at an end is a floor to fight on, and a lone narrow one has nothing below to stand over.
    FloorPlan ledge;
    ledge.Build({{-6, -4, -10, 10}, {-2.8f, -2.2f, 8.5f, 13.5f}});
    for (const FloorPlan::Floor& f : ledge.Floors()) EXPECT_FALSE(f.outerWall) << Describe(ledge);
    EXPECT_EQ(ledge.InnerMaxZ(), ledge.MaxZ());
}

TEST(FloorPlan, AnOverheadFloorIsJumpedOntoFromBesideItNeverFromUnderIt) {
    FloorPlan plan;
    plan.Build({{-6, -4, -10, 10}, {-2, -1.5f, -2, 2}});  // a ledge 2.5 m up over the middle of the ground
    struct Case {
        const char* name;
        float z;
        int direction;
        bool jumpNow;
    } cases[] = {
        {"under it: walk out past its nearer end", 1, 1, false},
        {"at the launch point beside it: jump in", 2.9f, -1, true},
        {"farther out: walk back to the launch point", 6, -1, false},
        {"the other side mirrors it", -2.9f, 1, true},
    };
    for (const Case& c : cases) {
        const FloorPlan::Way w = plan.Route(-4, c.z, -1.5f, 0);
        EXPECT_EQ(w.kind, Kind::Jump) << c.name << ": got " << Name(w.kind);
        EXPECT_EQ(w.direction, c.direction) << c.name;
        EXPECT_EQ(w.jumpNow, c.jumpNow) << c.name;
    }
    // A ledge covering all of the floor below it leaves no launch point.
    FloorPlan covered;
    covered.Build({{-6, -4, -2, 2}, {-2, -1.5f, -3, 3}});
    EXPECT_EQ(covered.Route(-4, 0, -1.5f, 0).kind, Kind::Unreachable) << Describe(covered);
}

TEST(FloorPlan, GapsAreJumpedWhenNarrowAndClear) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        Kind kind;
        float launchZ;  // where it jumps
    } cases[] = {
        {"an open gap of 2 m", {{-6, -4, -10, -1}, {-6, -4, 1, 10}}, Kind::Jump, -1.3f},
        {"a gap of 4 m", {{-6, -4, -10, -2}, {-6, -4, 2, 10}}, Kind::Unreachable, 0},
        // A post in the gap holding up a girder out of jumping reach: no room to jump over the post.
        {"a post under a girder", {{-6, -4, -10, 10}, {-4.5f, -1.5f, -0.3f, 0.3f}, {-1, -0.5f, -0.5f, 8}},
         Kind::Unreachable, 0},
        // The same girder 0.75 m lower is in reach: up onto it from beside it, and down the far end.
        {"a post under a girder in reach", {{-6, -4, -10, 10}, {-4.5f, -1.5f, -0.3f, 0.3f}, {-1.75f, -1.25f, -0.5f, 8}},
         Kind::Jump, -1.4f},
        {"a low step up", {{-6, -4, -10, 0}, {-6, -2, 0, 10}}, Kind::Jump, -0.3f},
    };
    for (const Case& c : cases) {
        FloorPlan plan;
        plan.Build(c.boxes);
        const float topRight = plan.Floors()[plan.FloorAt(10, 5)].top;
        const FloorPlan::Way w = plan.Route(-4, -5, topRight, 5);
        EXPECT_EQ(w.kind, c.kind) << c.name << ": got " << Name(w.kind) << Describe(plan);
        if (c.kind == Kind::Jump) {
            EXPECT_FALSE(w.jumpNow) << c.name << ": far from the edge, it walks on";
            EXPECT_TRUE(plan.Route(-4, c.launchZ, topRight, 5).jumpNow) << c.name << ": at the launch point it jumps";
        }
    }
}

TEST(FloorPlan, AFaceIsClimbedPastALipButNotUnderAnOverhang) {
    struct Case {
        const char* name;
        float jut;  // how far the roof on top of the tower juts out towards the climber
        Kind kind;
    } cases[] = {{"flush", 0, Kind::Climb}, {"a lip", 0.2f, Kind::Climb}, {"an overhang", 0.75f, Kind::Unreachable}};
    for (const Case& c : cases) {
        FloorPlan plan;
        // Ground up to a 7 m tower at z = 4, a roof on it.
        plan.Build({{-6, -4, -10, 4}, {-4, 3, 4, 5.5f}, {3, 3.5f, 4 - c.jut, 6}});
        EXPECT_EQ(plan.Route(-4, 0, 3.5f, 5).kind, c.kind) << c.name << Describe(plan);
    }
}

TEST(FloorPlan, AnEmptyPlanKnowsNoFloorAndSendsEveryoneStraight) {
    FloorPlan plan;
    plan.Build({});
    EXPECT_TRUE(plan.Empty());
    EXPECT_EQ(plan.Route(0, 0, 5, -3).kind, Kind::Straight);
    EXPECT_EQ(plan.Route(0, 0, 5, -3).direction, -1);
    EXPECT_TRUE(plan.Reachable(0, 0, 50, 50));
}


// Opponents take the plan afresh every half second and the map is usually the same; a plan taken again
// must still follow a map that changed in one box, or that went and came back.
TEST(FloorPlan, TakenAgainItFollowsTheMapAsItIsNow) {
    FloorPlan plan = Clearing();
    const std::vector<Box> open{{-6, -4, -14, 14}};
    plan.Build(open);
    EXPECT_EQ(plan.Floors().size(), 1u) << Describe(plan);
    plan.Build(open);
    EXPECT_EQ(plan.Floors().size(), 1u) << Describe(plan);
    std::vector<Box> raised = open;
    raised[0].top = -3;  // the same box, one number changed
    plan.Build(raised);
    ASSERT_EQ(plan.Floors().size(), 1u);
    EXPECT_EQ(plan.Floors()[0].top, -3);
    plan.Build(open);  // and back
    ASSERT_EQ(plan.Floors().size(), 1u);
    EXPECT_EQ(plan.Floors()[0].top, -4);
    EXPECT_EQ(plan.Route(-4, 3, -4, 9).kind, Kind::Straight);
    plan.Build({});
    EXPECT_TRUE(plan.Empty());
}
class FloorPlanMaps : public MatchTest {};

TEST_F(FloorPlanMaps, SceneBoxesAreTheFixedGroundOfAMapTurnedBoxesIncluded) {
    struct Case {
        const char* path;
        size_t boxes;
    } cases[] = {
        // Two islands, a bridge, two pillars and a high ledge; the loose crates are bodies and the border
        // kill zones are no ground.
        {"templates/maps/map01.json", 6},
        // The ground, two ramps turned 20 degrees, a mesa and two walls; the bomb crate is loose.
        {"templates/maps/map03.json", 6},
    };
    for (const Case& c : cases) {
        auto t = runtime.assets().Load<Template>(c.path);
        ASSERT_TRUE(t) << c.path;
        GameObject* map = Instantiate(*t, {0, 0, 0}, Quat::Identity());
        Frames(1);
        const std::vector<Box> boxes = FloorPlan::SceneBoxes(scene());
        EXPECT_EQ(boxes.size(), c.boxes) << c.path;
        for (const Box& b : boxes) {
            EXPECT_LT(b.bottom, b.top) << c.path;
            EXPECT_LT(b.z0, b.z1) << c.path;
        }
        Destroy(map);
        Frames(1);
    }
    // A turned ramp rises above its unturned half height: 3 m of slope at 20 degrees.
    auto dunes = runtime.assets().Load<Template>("templates/maps/map03.json");
    GameObject* map = Instantiate(*dunes, {0, 0, 0}, Quat::Identity());
    Frames(1);
    FloorPlan plan;
    plan.Build(FloorPlan::SceneBoxes(scene()));
    const int ramp = plan.FloorAt(0, 6.5f);
    ASSERT_GE(ramp, 0) << Describe(plan);
    EXPECT_NEAR(plan.Floors()[ramp].top, -3.6f + 3 * std::sin(20 * kDeg2Rad) + 0.3f * std::cos(20 * kDeg2Rad), 0.02f);
    // Standing at its low end, level with the ground, is standing on the ramp.
    EXPECT_TRUE(plan.FloorAt(-3.9f, 3.9f) == ramp || plan.FloorAt(-3.9f, 9.1f) == ramp) << Describe(plan);
    Destroy(map);
}

// Every shipped map's end walls are found as outer walls (and nothing else is), no way leads up onto them,
// and from each a way leads down.
TEST_F(FloorPlanMaps, TheShippedMapsOuterWallsHaveWaysOffAndNoneOn) {
    const std::map<std::string, int> walls = {
        {"map00", 2}, {"map01", 2}, {"map02", 2}, {"map03", 2}, {"map04", 0},
        {"map05", 2}, {"map06", 2}, {"map07", 2}, {"map08", 0}, {"map09", 2},
    };
    int maps = 0;
    for (const std::string& path : MapTemplates(runtime.assets())) {
        const std::string name = path.substr(path.rfind('/') + 1, 5);
        auto t = runtime.assets().Load<Template>(path);
        ASSERT_TRUE(t) << path;
        GameObject* go = Instantiate(*t, {0, 0, 0}, Quat::Identity());
        Frames(1);
        FloorPlan plan;
        plan.Build(FloorPlan::SceneBoxes(scene()));
        const auto& floors = plan.Floors();
        int found = 0;
        for (size_t w = 0; w < floors.size(); ++w) {
            if (!floors[w].outerWall) continue;
            ++found;
            const FloorPlan::Floor& top = floors[w];
            const float mid = (top.z0 + top.z1) / 2;
            bool down = false;
            for (size_t a = 0; a < floors.size(); ++a) {
                if (a == w) continue;
                const FloorPlan::Floor& f = floors[a];
                const float fm = (f.z0 + f.z1) / 2;
                EXPECT_FALSE(plan.Reachable(f.top, fm, top.top, mid))
                    << path << ": a way from [" << f.z0 << ", " << f.z1 << "] onto the wall at " << mid;
                down = down || plan.Reachable(top.top, mid, f.top, fm);
            }
            EXPECT_TRUE(down) << path << ": no way down off the wall at " << mid << Describe(plan);
        }
        if (walls.count(name)) {
            EXPECT_EQ(found, walls.at(name)) << path << Describe(plan);
        }
        ++maps;
        Destroy(go);
        Frames(1);
    }
    EXPECT_GE(maps, 10);
}

// Opponents fight with fists until a weapon falls in, so no start point may be a pen: the plan knows a way
// from it to another start point and a way into it from another. (The towers' roofs once jutted past the
// lip a climber gets round, so each stretch of ground between them was a pen, walled in for bullets too.)
TEST_F(FloorPlanMaps, NoStartPointIsAPen) {
    int maps = 0;
    for (const std::string& path : MapTemplates(runtime.assets())) {
        auto t = runtime.assets().Load<Template>(path);
        ASSERT_TRUE(t) << path;
        GameObject* go = Instantiate(*t, {0, 0, 0}, Quat::Identity());
        Frames(1);
        FloorPlan plan;
        plan.Build(FloorPlan::SceneBoxes(scene()));
        const Map* map = go->GetComponent<Map>();
        ASSERT_TRUE(map) << path;
        std::vector<Vec3> starts;
        for (const Ref<Transform>& s : map->spawnPosition)
            if (s) starts.push_back(s->position());
        ASSERT_EQ(starts.size(), 4u) << path;
        auto way = [&](size_t a, size_t b) {
            return plan.Reachable(starts[a].y, starts[a].z, starts[b].y, starts[b].z);
        };
        for (size_t a = 0; a < starts.size(); ++a) {
            bool out = false, in = false;
            for (size_t b = 0; b < starts.size(); ++b)
                if (b != a) out = out || way(a, b), in = in || way(b, a);
            EXPECT_TRUE(out) << path << ": no way from start point " << a << " to any other" << Describe(plan);
            EXPECT_TRUE(in) << path << ": no way into start point " << a << " from any other" << Describe(plan);
        }
        ++maps;
        Destroy(go);
        Frames(1);
    }
    EXPECT_GE(maps, 8);
}

}  // namespace
}  // namespace rf::test
