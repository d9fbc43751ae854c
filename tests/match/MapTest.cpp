// The map templates as content, the sample bundle's included (groups, borders, start points, slide-in,
// variety, drops that look like drops) and the kinematic switch around the slide-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "match/Map.h"
#include "platform/bundles/Bundle.h"
#include "match/MatchFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace rf::test {
namespace {

using Maps = MatchTest;

// Loads each map template, places it in a live scene and measures its colliders and sprites;
// hand-built bodies and the project settings are checked without a template. The two tests that
// walk AllMaps follow one cycle per map: load, instantiate at the origin, run a frame, measure,
// destroy, run another frame. All geometry lies in the play plane, with y for height and z for
// width, so a sprite's size.x spans world z. Calling AllMaps also adds the sample bundle to the
// assets, which is what lets the bundle's paths load afterwards.
std::vector<std::string> AllMaps(Assets& assets);

TEST_F(Maps, EveryMapIsAPlayableArena) {
    const std::vector<std::string> files = AllMaps(runtime.assets());
    ASSERT_GE(files.size(), 9u);
    std::set<int> ids, groups;
    // Gathered over the whole list and judged after the loop, since a single map need not have a
    // loose body or a bomb.
    bool loose = false, bomb = false;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        auto t = runtime.assets().Load<Template>(path);
        ASSERT_TRUE(t);
        const Map* proto = t->Root().GetComponent<Map>();
        ASSERT_TRUE(proto) << "no Map on the root";
        // Shipped and bundled maps share one id set, so a clash between the two sources fails as
        // well.
        EXPECT_TRUE(ids.insert(proto->id).second) << "map id " << proto->id << " used twice";
        EXPECT_GE(proto->backgroundID, 0);
        EXPECT_LE(proto->backgroundID, 4);  // 5 is the menu's picture
        groups.insert(proto->backgroundID);

        GameObject* go = Instantiate(*t, Vec3{0, 0, 0}, Quat::Identity());
        Map* map = go->GetComponent<Map>();
        ASSERT_TRUE(map->tweener) << "no slide-in tween";
        EXPECT_EQ(&map->tweener->gameObject(), go);
        std::set<std::string> borders;
        int ground = 0, walls = 0, drawn = 0;
        std::set<float> heights;
        for (BoxCollider* box : go->GetComponentsInChildren<BoxCollider>(true)) {
            const GameObject& o = box->gameObject();
            if (o.tag == "KillOnTouch") borders.insert(o.name);
            if (o.tag != "Ground") continue;
            ++ground;
            // A block 6 high and 2 wide counts, as 6 > 4; one 4 high and 2 wide does not.
            if (box->size.y > box->size.z * 2) ++walls;  // taller than wide: a wall to jump off
            heights.insert(o.transform.position().y + box->size.y / 2);
            if (o.GetComponent<SpriteRenderer>()) ++drawn;
            if (Rigidbody* rb = o.GetComponent<Rigidbody>()) {
                if (!rb->isKinematic()) loose = true;
                if (o.name.find("Bomb") != std::string::npos) bomb = true;
            }
        }
        // Comparing whole sets fails on a missing border and also on a KillOnTouch box with any
        // other name.
        EXPECT_EQ(borders, (std::set<std::string>{"Left", "Right", "Top", "Bottom"}));
        EXPECT_GE(ground, 3);
        // The renderer must sit on the same object as the collider; a sprite on a child does not
        // count.
        EXPECT_EQ(drawn, ground) << "every solid block is drawn";
        EXPECT_GE(walls, 1);
        EXPECT_GE(heights.size(), 3u) << "platforms at several heights";

        // Each start point stands just above solid ground.
        ASSERT_EQ(map->spawnPosition.size(), 4u);
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(map->spawnPosition[i]) << "start point " << i;
            RaycastHit hit;
            // The ray runs from 0.5 above the point to 0.5 below it. A start point at y 3
            // therefore accepts a surface between 2.5 and 3.5, and the lift keeps the ray from
            // starting at or just under the surface.
            Vec3 from = map->spawnPosition[i]->position() + Vec3{0, 0.5f, 0};
            ASSERT_TRUE(Physics::Raycast(from, {0, -1, 0}, hit, 1.0f))
                << "start point " << i << " over nothing";
            EXPECT_EQ(hit.collider->gameObject().tag, "Ground") << "start point " << i;
        }
        Destroy(go);
        // The next map is placed at the same origin, so the old one must be gone before its rays
        // are cast.
        Frames(1);
    }
    EXPECT_GE(groups.size(), 4u);
    EXPECT_TRUE(loose) << "no map with loose dynamic bodies";
    EXPECT_TRUE(bomb) << "no map with a Bomb body";
}

/// The shipped maps and the sample bundle's (added to the assets for the test).
std::vector<std::string> AllMaps(Assets& assets) {
    std::vector<std::string> files = MapTemplates(assets);
    BundleOpen sample = Bundle::OpenFile(std::string(RAGFIGHT_DATA_DIR) + "/bundles/sample.bundle");
    EXPECT_TRUE(sample.bundle) << sample.error;
    // The failure is already recorded above; returning the shipped maps keeps the null bundle from
    // being used below.
    if (!sample.bundle) return files;
    assets.AddSource(sample.bundle);
    // A bare name gets the folder put in front, so "a.json" becomes "templates/maps/a.json"; a
    // name that holds a slash is kept as it is.
    for (const std::string& f : sample.bundle->List("templates/maps"))
        files.push_back(f.find('/') == std::string::npos ? "templates/maps/" + f : f);
    return files;
}

// A fall to the border must look like one: wherever there is no ground under the floors' level, what is
// drawn frontmost is a dark void, never a block, a ground colour or the scenery behind the map (whose lowest
// band is a ground colour on some backgrounds: a new player once took the forest's for grass).
TEST_F(Maps, EveryFatalDropIsDrawnAsADarkVoid) {
    int maps = 0;
    for (const std::string& path : AllMaps(runtime.assets())) {
        SCOPED_TRACE(path);
        auto t = runtime.assets().Load<Template>(path);
        ASSERT_TRUE(t);
        GameObject* go = Instantiate(*t, Vec3{0, 0, 0}, Quat::Identity());
        Frames(1);
        // The floors' lowest level: the lowest top of the fixed ground.
        float lowest = 1e9f;
        std::vector<std::pair<Vec3, Vec3>> ground;  // world boxes (min, max) of the fixed ground
        for (BoxCollider* box : go->GetComponentsInChildren<BoxCollider>()) {
            const GameObject& o = box->gameObject();
            // Ground with a Rigidbody is left out, kinematic or not: only fixed blocks define the
            // floors and count as solid below.
            if (o.tag != "Ground" || o.GetComponent<Rigidbody>()) continue;
            // Centre plus and minus half the size: a box centred at y -2 and 1 high spans -2.5 to
            // -1.5. Rotation and scale do not enter the sum.
            const Vec3 c = o.transform.position() + box->center, h = box->size * 0.5f;
            ground.emplace_back(c - h, c + h);
            lowest = std::min(lowest, c.y + h.y);
        }
        // Without any fixed ground the start value of 1e9 would remain, and the sample heights
        // below would mean nothing.
        ASSERT_LT(lowest, 1e8f);
        auto inGround = [&](float y, float z) {
            for (const auto& [lo, hi] : ground)
                if (y >= lo.y && y <= hi.y && z >= lo.z && z <= hi.z) return true;
            return false;
        };
        // The colour drawn frontmost at a point of the play plane, and whether anything is drawn there.
        auto drawn = [&](float y, float z, Color& out) {
            const SpriteRenderer* front = nullptr;
            for (const SpriteRenderer* r : go->GetComponentsInChildren<SpriteRenderer>()) {
                const Vec3 c = r->transform().position();
                if (std::abs(y - c.y) > r->size.y / 2 || std::abs(z - c.z) > r->size.x / 2) continue;
                // The strict comparison keeps the first sprite found when two share a sorting
                // order.
                if (!front || r->sortingOrder > front->sortingOrder) front = r;
            }
            if (!front) return false;
            out = front->color;
            if (const Sprite* sp = front->sprite.get()) {
                // Runs from 0 at the sprite's top edge to 1 at its bottom. For a sprite centred at
                // y 0 and 4 high, the point y 1 gives (0 + 2 - 1) / 4 = 0.25, which is row 16 of
                // 64.
                const float v = (front->transform().position().y + front->size.y / 2 - y) / front->size.y;
                // At the bottom edge v is 1 and the row would equal the height, one past the last,
                // hence the clamp.
                const int row = std::clamp(static_cast<int>(v * sp->Height()), 0, sp->Height() - 1);
                // Only the middle column is read, at four bytes a pixel, so the result depends on
                // height and not on z.
                const uint8_t* px = &sp->Pixels()[(static_cast<size_t>(row) * sp->Width() + sp->Width() / 2) * 4];
                out = Color{out.r * px[0] / 255.0f, out.g * px[1] / 255.0f, out.b * px[2] / 255.0f, out.a * px[3] / 255.0f};
            }
            return true;
        };
        int drops = 0;
        // Two depths follow the map's own lowest floor and one is fixed. With 75 steps across z,
        // at most 225 points are tested per map.
        for (float y : {lowest - 1.0f, lowest - 3.0f, -10.0f})
            for (float z = -18.5f; z <= 18.5f; z += 0.5f) {
                if (inGround(y, z)) continue;
                ++drops;
                Color c;
                ASSERT_TRUE(drawn(y, z, c)) << "nothing drawn over the drop at y " << y << ", z " << z;
                EXPECT_GE(c.a, 0.95f) << "the scenery shows through the drop at y " << y << ", z " << z;
                // Weighted brightness, in which green counts most: (0.05, 0.05, 0.12) gives about
                // 0.058 and passes, while a pure green of 0.3 gives 0.177 and fails.
                EXPECT_LT(0.3f * c.r + 0.59f * c.g + 0.11f * c.b, 0.1f)
                    << "the drop at y " << y << ", z " << z << " is drawn in a light colour";
            }
        EXPECT_GT(drops, 0) << "every map ends in a drop somewhere";
        ++maps;
        Destroy(go);
        Frames(1);
    }
    EXPECT_GE(maps, 11);
}

// Builds one body for each case and calls PrepareToTween and then DoneTween, checking the
// kinematic flags after each. A body with "Bomb" in its name must keep its own flag through both
// calls, whichever way it was set.
TEST_F(Maps, SlideInFreezesEveryBodyButBombs) {
    GameObject* root = scene().CreateObject("Map");
    Map* map = root->AddComponent<Map>();
    auto body = [&](const std::string& name, bool kinematic, Transform* parent) {
        GameObject* o = scene().CreateObject(name, parent);
        o->AddComponent<BoxCollider>();
        Rigidbody* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    };
    Rigidbody* crate = body("Crate", false, &root->transform);
    Rigidbody* fixedBomb = body("BombBarrel", true, &root->transform);
    Rigidbody* looseBomb = body("Bomb", false, &root->transform);
    // Hung below the crate rather than the root, so the switch has to reach deeper than the map's
    // direct children.
    Rigidbody* lowercase = body("bombshell", false, &crate->transform());
    Rigidbody* pinned = body("Pinned", true, &root->transform);
    Rigidbody* hidden = body("Hidden", false, &root->transform);
    // Must be hidden before PrepareToTween, as the check is that the call passes over it.
    hidden->gameObject().SetActive(false);

    map->PrepareToTween();
    EXPECT_TRUE(crate->isKinematic());
    EXPECT_TRUE(lowercase->isKinematic()) << "the name test is case-sensitive";
    EXPECT_TRUE(pinned->isKinematic());
    EXPECT_TRUE(fixedBomb->isKinematic());
    EXPECT_FALSE(looseBomb->isKinematic());
    EXPECT_FALSE(hidden->isKinematic()) << "hidden objects are left alone";

    map->DoneTween();
    EXPECT_FALSE(crate->isKinematic());
    EXPECT_FALSE(lowercase->isKinematic());
    EXPECT_FALSE(pinned->isKinematic()) << "back to physics whatever the template said";
    EXPECT_TRUE(fixedBomb->isKinematic());
    EXPECT_FALSE(looseBomb->isKinematic());
}

// Layers 9 to 12 belong to Player1 to Player4, so i = 2 means layer 11 and "Player3". Every pair
// of different layers is asked in both orders, so the collision table has to be symmetric.
TEST_F(Maps, ProjectSettingsGiveEachStickmanItsLayer) {
    const ProjectSettings& s = runtime.settings();
    EXPECT_EQ(s.startScene, "startup") << "the game starts in the remote start-up scene";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.layerNames[9 + i], "Player" + std::to_string(i + 1));
        EXPECT_FALSE(s.LayersCollide(9 + i, 9 + i)) << "a stickman's parts must not collide with each other";
        for (int j = 9; j <= 12; ++j) {
            if (j == 9 + i) continue;
            EXPECT_TRUE(s.LayersCollide(9 + i, j)) << "stickmen " << 9 + i << " and " << j;
        }
        EXPECT_TRUE(s.LayersCollide(9 + i, 0)) << "stickmen stand on the map";
    }
}

}  // namespace
}  // namespace rf::test
