// The pre-game card (hint, weapon choice or free-try offer, start) sits where no stickman stands: on every
// shipped map, at 16:9, 20:9 and 4:3, for a choice of one row or two and for the offer; and the spot
// chooser's own rules on small cases.
#include <gtest/gtest.h>

#include <string>

#include "match/FlowFixture.h"
#include "match/Map.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "progress/PersistenData.h"
#include "screens/PreGamePlacement.h"

namespace rf::test {
namespace {

ScreenRect Box(float x0, float y0, float x1, float y1) {
    ScreenRect r;
    r.Add(Vec2{x0, y0});
    r.Add(Vec2{x1, y1});
    return r;
}

TEST(PreGameSpot, HomeWhenFreeElseTheNearestFreeSpotThenTheLeastCovered) {
    const Vec2 screen{1000, 500}, size{200, 100}, home{500, 400};
    struct Case {
        const char* what;
        std::vector<ScreenRect> hard, soft;
        float x, y;  // expected centre; NAN where only the rules below apply
    } cases[] = {
        {"nothing in the way", {}, {}, 500, 400},
        {"a stickman at home: the nearest free spot", {Box(450, 300, 550, 500)}, {}, NAN, NAN},
        {"the legend at home moves the card too", {}, {Box(380, 330, 620, 480)}, NAN, NAN},
    };
    for (const Case& c : cases) {
        const Vec2 at = PreGamePlacement::ChooseCentre(size, screen, home, 10, c.hard, c.soft);
        ScreenRect card = Box(at.x - 100, at.y - 50, at.x + 100, at.y + 50);
        for (const ScreenRect& r : c.hard) EXPECT_EQ(card.Overlap(r), 0) << c.what;
        for (const ScreenRect& r : c.soft) EXPECT_EQ(card.Overlap(r), 0) << c.what;
        EXPECT_GE(card.lo.x, 10 - 0.01f) << c.what;
        EXPECT_LE(card.hi.x, 990 + 0.01f) << c.what;
        EXPECT_LE(card.hi.y, 490 + 0.01f) << c.what;
        EXPECT_GE(at.y, 250 - 0.01f) << c.what << ": the upper half";
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(at.x, c.x, 1) << c.what;
            EXPECT_NEAR(at.y, c.y, 1) << c.what;
        }
    }
    // A stickman beside home: the card steps just clear of it, not to a far corner.
    const Vec2 near = PreGamePlacement::ChooseCentre(size, screen, home, 10, {Box(560, 300, 600, 500)}, {});
    EXPECT_LT(near.x, 460 + 20);
    EXPECT_GT(near.x, 360);
    // Stickmen across the whole upper half: the least covered spot, still on screen.
    const Vec2 cornered = PreGamePlacement::ChooseCentre(size, screen, home, 10,
                                                         {Box(0, 250, 1000, 500), Box(0, 250, 400, 500)}, {});
    EXPECT_GE(cornered.x - 100, 10 - 0.01f);
    EXPECT_LE(cornered.x + 100, 990 + 0.01f);
}

class PreGameCard : public FlowTest {
  protected:
    void TearDown() override {
        Screen::Set(1920, 1080);
        FlowTest::TearDown();
    }
    /// The match's map replaced by map `id`, the held stickmen moved onto its start points.
    void PlayOn(int id) {
        game->gameSession->currentMapID = id;
        game->SpawnMap(id);
        for (int i = 0; i < 4; ++i) {
            CharacterInformation* p = P(i);
            TweenPosition* tw = p->tweener.Get();
            Transform& root = tw ? tw->transform() : p->transform();
            root.SetPosition(game->playingMap->spawnPosition[i]->position());
        }
        Frames(3);
    }
    /// Every body centre of every stickman, on screen.
    std::vector<Vec2> BodyPoints() {
        std::vector<Vec2> out;
        const Camera* cam = Camera::main();
        for (int i = 0; i < 4; ++i)
            for (const Ref<Rigidbody>& rb : P(i)->rigidbodies) {
                const Vec3 s = cam->WorldToScreenPoint(rb->position());
                out.push_back({s.x, s.y});
            }
        return out;
    }
    void CheckEveryMapAndShape(const std::string& what) {
        PreGamePlacement* card = game->ingameUI->panelPregame->GetComponentInChildren<PreGamePlacement>();
        ASSERT_TRUE(card);
        for (auto [w, h] : {std::pair{1920, 1080}, {2400, 1080}, {1600, 1200}}) {
            Screen::Set(w, h);
            for (const auto& t : game->mapPrefabs) {
                const int id = t->Root().GetComponent<Map>()->id;
                PlayOn(id);
                const std::string where = what + " on map " + std::to_string(id) + " at " +
                                          std::to_string(w) + "x" + std::to_string(h);
                const ScreenRect r = card->CardRect();
                ASSERT_TRUE(r.valid) << where;
                EXPECT_GE(r.lo.x, 0) << where;
                EXPECT_GE(r.lo.y, 0) << where;
                EXPECT_LE(r.hi.x, w) << where;
                EXPECT_LE(r.hi.y, h) << where;
                EXPECT_GE(r.Centre().y, h * 0.5f - 1) << where << ": a top band or a side";
                // The body centres with a limb's reach (0.25 m) around them stay outside the card.
                const float reach = 0.25f * std::abs(Camera::main()->WorldToScreenPoint(Vec3{0, 1, 0}).y -
                                                     Camera::main()->WorldToScreenPoint(Vec3{0, 0, 0}).y);
                const ScreenRect near = r.Grown(reach);
                int covered = 0;
                for (Vec2 p : BodyPoints())
                    if (p.x > near.lo.x && p.x < near.hi.x && p.y > near.lo.y && p.y < near.hi.y) ++covered;
                EXPECT_EQ(covered, 0) << where << ": body parts under the card";
            }
        }
    }
};

TEST_F(PreGameCard, TheWeaponChoiceSitsOffTheStickmenOnEveryMapAndShape) {
    PersistenData::SetWeaponLevel(0, 0);  // one row: no weapon and one
    Start(0);
    ASSERT_TRUE(Active(game->ingameUI->panelSelectWeapon));
    CheckEveryMapAndShape("a one-row choice");

    for (int id = 1; id < 5; ++id) PersistenData::SetWeaponLevel(id, 0);
    game->ingameUI->Replay();  // two rows
    ASSERT_GE(game->ingameUI->currentListing.size(), 5u);
    CheckEveryMapAndShape("a two-row choice");
}

TEST_F(PreGameCard, TheFreeTryOfferSitsOffTheStickmenOnEveryMapAndShape) {
    PersistenData::SetWeaponLevel(0, 0);
    Start(0);
    // The offer as it shows when an advert is ready for a player who owns nothing.
    game->ingameUI->panelSelectWeapon->SetActive(false);
    game->ingameUI->panelFreeWeapon->SetActive(true);
    CheckEveryMapAndShape("the free-try offer");
}

}  // namespace
}  // namespace rf::test
