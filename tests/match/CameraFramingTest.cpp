// The camera in a real match: every map framed wall to wall at every window shape, with the on-screen
// controls over the floor band; a living stickman anywhere inside the kill borders stays on screen; and,
// over autoplay on every map, how often a control covers the player's stickman.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "screens/AutoPlayer.h"
#include "match/CameraFraming.h"
#include "match/FlowFixture.h"
#include "match/Map.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace rf::test {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
const Shape kShapes[] = {{"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}};

struct ScreenBox {
    Vec2 lo, hi;
    bool Overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

class Framing : public FlowTest {
  protected:
    void TearDown() override {
        Screen::Set(1920, 1080);
        FlowTest::TearDown();
    }
    Camera* Cam() { return Camera::main(); }
    /// Starts a match and swaps its map for map `id`, with the stickmen on that map's start points.
    void StartOn(int id) {
        Start();
        game->SpawnMap(id);
        Map* map = game->playingMap.Get();
        ASSERT_TRUE(map) << "map " << id;
        for (int i = 0; i < 4; ++i) {
            CharacterInformation* p = P(i);
            TweenPosition* tw = p->tweener.Get();
            (tw ? tw->transform() : p->transform()).SetPosition(map->spawnPosition[i]->position());
        }
    }
    Vec2 OnScreen(Vec3 world) {
        Vec3 s = Cam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    bool Inside(Vec2 p, float slack = 0.5f) {
        return p.x >= -slack && p.y >= -slack && p.x <= Screen::width + slack && p.y <= Screen::height + slack;
    }
    ScreenBox Body(CharacterInformation* c) {
        ScreenBox b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        // Limbs and the head reach about a head's radius past the bodies' centres.
        float pad = 0.3f * Cam()->View().PixelsPerUnit();
        for (const Ref<Rigidbody>& r : c->rigidbodies)
            if (r) {
                Vec2 p = OnScreen(r->position());
                b.lo = {std::min(b.lo.x, p.x - pad), std::min(b.lo.y, p.y - pad)};
                b.hi = {std::max(b.hi.x, p.x + pad), std::max(b.hi.y, p.y + pad)};
            }
        return b;
    }
    /// The touch controls' rectangles as laid out for touch play, shown or not (autoplay hides them,
    /// keys fade them). The floating stick's ring and knob are left out: they sit under the finger.
    std::vector<std::pair<std::string, ScreenBox>> Controls() {
        std::vector<std::pair<std::string, ScreenBox>> out;
        const char* paths[] = {"Controller/Controls/Jump", "Controller/Controls/Attack",
                               "Canvas/IngameUI/Panel/Inplay/PowerUps/Heal",
                               "Canvas/IngameUI/Panel/Inplay/PowerUps/Immortal",
                               "Canvas/IngameUI/Panel/Inplay/PowerUps/Freeze",
                               "Canvas/IngameUI/Panel/Inplay/PauseButton"};
        for (const char* path : paths) {
            GameObject* o = scene().Find(path);
            EXPECT_TRUE(o) << path;
            if (!o) continue;
            ScreenBox b;
            RectTransform::Of(*o).ScreenBounds(b.lo, b.hi);
            out.push_back({path, b});
        }
        return out;
    }
};

TEST_F(Framing, EveryMapShowsWallToWallWithTheControlsOverTheFloorBand) {
    for (int id = 0; id < 10; ++id) {
        StartOn(id);
        Map* map = game->playingMap.Get();
        for (const Shape& s : kShapes) {
            Screen::Set(s.w, s.h);
            Frames(60);  // a new window shape is eased into
            std::string what = "map " + std::to_string(id) + " at " + s.name;
            float floorTop = 1e9f, highest = -1e9f;
            for (BoxCollider* b : map->gameObject().GetComponentsInChildren<BoxCollider>()) {
                if (b->gameObject().CompareTag("KillOnTouch") || b->gameObject().GetComponentInParent<Rigidbody>())
                    continue;
                const Transform& t = b->transform();
                for (int i = 0; i < 8; ++i) {
                    Vec3 corner = b->center + Vec3{(i & 1 ? 0.5f : -0.5f) * b->size.x,
                                                   (i & 2 ? 0.5f : -0.5f) * b->size.y,
                                                   (i & 4 ? 0.5f : -0.5f) * b->size.z};
                    Vec3 w = t.TransformPoint(corner);
                    if (w.y < -4.5f) w.y = -4.5f;  // the depth of the floor need not show
                    EXPECT_TRUE(Inside(OnScreen(w))) << what << ": corner of " << b->name() << " off screen";
                }
                floorTop = std::min(floorTop, t.TransformPoint(b->center + Vec3{0, b->size.y * 0.5f, 0}).y);
                highest = std::max(highest, t.TransformPoint(b->center + Vec3{0, b->size.y * 0.5f, 0}).y);
            }
            // A stickman standing on the highest platform shows whole.
            EXPECT_TRUE(Inside(OnScreen({0, highest + 2.3f, 0}))) << what;
            float floorY = OnScreen({0, floorTop, 0}).y;
            for (auto& [path, box] : Controls()) {
                if (path.find("PauseButton") != std::string::npos) continue;
                EXPECT_LE(box.hi.y, floorY + 1) << what << ": " << path << " reaches above the floor";
            }
        }
    }
}

TEST_F(Framing, ALivingStickmanInsideTheBordersIsNeverOffScreen) {
    StartOn(0);
    ASSERT_TRUE(RunToFight());
    Screen::Set(1440, 1080);
    Frames(30);
    const float framed = Cam()->size;
    CharacterInformation* c = P(2);
    // Thrown high up the side, short of the kill border; the view takes it in that very frame.
    for (Vec3 to : {Vec3{0, 12, 16.5f}, Vec3{0, -8.5f, -16.5f}}) {
        c->transform().SetPosition(c->transform().position() + (to - c->mainRig->position()));
        Frames(1);
        ASSERT_TRUE(c->isAlive);
        ScreenBox b = Body(c);
        EXPECT_TRUE(Inside(b.lo, 2) && Inside(b.hi, 2))
            << "stickman at (" << to.y << ", " << to.z << ") drawn from (" << b.lo.x << ", " << b.lo.y
            << ") to (" << b.hi.x << ", " << b.hi.y << ")";
    }
    // Back among the others, the view settles back to the map.
    EXPECT_GT(Cam()->size, framed * 1.1f) << "the view widened";
    c->transform().SetPosition(c->transform().position() + (Vec3{0, -3, 4} - c->mainRig->position()));
    Frames(120);
    EXPECT_NEAR(Cam()->size, framed, framed * 0.02f);
}

TEST_F(Framing, ControlsRarelyCoverThePlayerInAutoplay) {
    int samples = 0, covered = 0;
    std::string where;
    for (int id = 0; id < 10; ++id) {
        StartOn(id);
        AutoPlayer::AttachTo(game);
        ASSERT_TRUE(RunToFight()) << "map " << id;
        for (int k = 0; k < 20; ++k) {
            Frames(30);
            CharacterInformation* player = Player();
            if (!player || !player->isAlive) continue;
            ++samples;
            ScreenBox body = Body(player);
            for (auto& [path, box] : Controls())
                if (box.Overlaps(body)) {
                    ++covered;
                    where += " map " + std::to_string(id) + ": " + path + ";";
                    break;
                }
        }
    }
    ASSERT_GE(samples, 100) << "the player was alive in too few of the 200 sampled frames";
    double share = static_cast<double>(covered) / samples;
    std::printf("controls covered the player in %d of %d autoplay frames (%.1f %%)\n", covered, samples,
                share * 100);
    EXPECT_LT(share, 0.05) << where;
}

}  // namespace
}  // namespace rf::test
