// The game-drawn advert: the full-screen panel blocks touches and shows the title, count-down and close
// control, drawn by the offscreen renderer; the close control only works once enabled; the banner strip.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ads/AdService.h"
#include "platform/ads/AdServicePump.h"
#include "platform/ads/AdvertOverlay.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "support/PresentationFixture.h"

namespace rf {
namespace {

// The tests drive a simulated advert service through runtime frames and check the overlay's state,
// its text, its hold on touches and the drawn pixels. A pump on the same object as the overlay
// ties the service to those frames, so a test makes a request, runs at least one frame and then
// looks at the result. Time moves in quarter-second steps, which exact floats can represent, so
// the count-downs land on whole seconds without drift.
constexpr float kFrame = 0.25f;

class AdvertOverlayTest : public test::PresentationFixture {
  protected:
    // Adverts load without delay, run for 5 seconds and can be closed after the first one.
    SimulatedAdService service{{.loadLatency = 0, .advertLength = 5, .closeDelay = 1}};
    AdvertOverlay* overlay = nullptr;
    PointerRouter router;
    const Vec2 onClose{1920 - 100, 1080 - 100};  // the close control, top right on a 1920 x 1080 screen

    void SetUp() override {
        PresentationFixture::SetUp();
        SetAdService(&service);
        Screen::Set(1920, 1080);
        // The pure red background makes any part of the game's view left uncovered easy to tell by
        // its pixel.
        MakeCamera(5, Color{1, 0, 0, 1});
        GameObject* o = scene().CreateObject("AdvertOverlay");
        o->AddComponent<AdServicePump>();
        overlay = o->AddComponent<AdvertOverlay>();
    }
    void TearDown() override {
        // The service belongs to this fixture, so the global pointer to it is cleared before
        // anything is torn down.
        SetAdService(nullptr);
        PresentationFixture::TearDown();
    }
    void RunSeconds(float s) {
        // Adding 0.5 rounds to the nearest frame count: 0.5 s is 2 frames and 1 s is 4.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) runtime->Frame(kFrame);
    }
    // Press and release happen at one point with no frame between them, so effects that wait for a
    // frame are not visible yet when this returns.
    void Tap(Vec2 at) {
        PointerEvent e;
        e.pointerId = 1;
        e.position = e.pressPosition = at;
        router.Handle(scene(), e);
        e.phase = PointerPhase::Up;
        router.Handle(scene(), e);
    }
    std::shared_ptr<RewardedAd> LoadRewarded() {
        std::shared_ptr<RewardedAd> ad;
        service.LoadRewardedAd(
            "unit", AdRequest{},
            [&](std::shared_ptr<RewardedAd> a, std::optional<AdError>) { ad = std::move(a); });
        // The callback writes to a local variable, so the frame that delivers the advert has to
        // run before the return. If none arrives, the result is null and the caller's assertion
        // fails.
        RunSeconds(kFrame);
        return ad;
    }
};

TEST_F(AdvertOverlayTest, NothingShowsOrBlocksWithoutAnAdvert) {
    RunSeconds(kFrame);
    EXPECT_FALSE(overlay->Panel()->activeSelf());
    EXPECT_FALSE(overlay->Banner()->activeSelf());
    EXPECT_EQ(PointerRouter::Raycast(scene(), {960, 540}), nullptr) << "the hidden overlay takes touches";
    Draw(192, 108);
    EXPECT_TRUE(Near(At(96, 54), {255, 0, 0, 255})) << "the game's view should be uncovered";
}

TEST_F(AdvertOverlayTest, RewardedAdvertCoversTheScreenAndClosesOnlyOnceEnabled) {
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    int rewards = 0, closes = 0;
    ad->OnAdFullScreenContentClosed.Add(this, [&] { closes++; });
    ad->Show([&](const AdReward&) { rewards++; });
    RunSeconds(0.5f);

    ASSERT_TRUE(overlay->Panel()->activeInHierarchy());
    EXPECT_EQ(overlay->Title()->text, "Advertisement");
    // Half a second in, 4.5 s remain, and the display rounds up to 5.
    EXPECT_EQ(overlay->CountDown()->text, "Reward in 5 s");
    EXPECT_FALSE(overlay->CloseButton()->interactable);
    Graphic* hit = PointerRouter::Raycast(scene(), {960, 540});
    ASSERT_NE(hit, nullptr) << "touches reach the game through the advert";
    EXPECT_EQ(&hit->gameObject(), overlay->Panel());
    Draw(480, 270);
    test::Pixel centre = At(240, 60);
    EXPECT_TRUE(Near(centre, {15, 15, 23, 255}))
        << "centre " << centre.r << "," << centre.g << "," << centre.b;
    Screen::Set(1920, 1080);  // drawing set the screen to the offscreen size; taps are in 1920 x 1080

    Tap(onClose);  // not yet enabled
    RunSeconds(kFrame);
    EXPECT_TRUE(overlay->Panel()->activeSelf());
    // The advert has now run for 1.75 s, past the 1 s close delay, and the remaining 3.25 s show
    // as 4.
    RunSeconds(1);
    EXPECT_EQ(overlay->CountDown()->text, "Reward in 4 s");
    EXPECT_TRUE(overlay->CloseButton()->interactable);
    Tap(onClose);
    // The tap merely asks for the close; the event is raised in the next frame.
    EXPECT_EQ(closes, 0) << "closed inside the tap";
    RunSeconds(kFrame);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(overlay->Panel()->activeSelf());
    // Runs well past the advert's full 5 s, so a reward still on its way would have arrived.
    RunSeconds(6);
    EXPECT_EQ(rewards, 0) << "closing early paid the reward";
}

TEST_F(AdvertOverlayTest, InterstitialCountsDownInWholeSeconds) {
    std::shared_ptr<InterstitialAd> ad;
    service.LoadInterstitialAd(
        "unit", AdRequest{},
        [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = std::move(a); });
    RunSeconds(kFrame);
    ASSERT_TRUE(ad);
    ad->Show();
    std::vector<std::string> seen;
    // 21 frames make 5.25 s, one frame more than the advert lasts, so it closes by itself inside
    // the loop. Repeated texts are stored once, leaving the sequence of changes.
    for (int i = 0; i < 21; ++i) {
        RunSeconds(kFrame);
        std::string t = overlay->Panel()->activeSelf() ? overlay->CountDown()->text : "closed";
        if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "closed"}));
}

TEST_F(AdvertOverlayTest, LoadedBannerSitsAtTheBottomUntilDestroyed) {
    auto banner = service.CreateBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    RunSeconds(kFrame);
    ASSERT_TRUE(overlay->Banner()->activeSelf());
    EXPECT_FALSE(overlay->Panel()->activeSelf());
    Draw(480, 270);
    // Rows count from the bottom: row 3 lies within the strip, and row 200 of 270 is well above
    // it.
    EXPECT_TRUE(Near(At(240, 3), {217, 217, 204, 255})) << "no banner strip at the bottom";
    EXPECT_TRUE(Near(At(240, 200), {255, 0, 0, 255})) << "the banner covers more than the bottom";
    banner->Destroy();
    RunSeconds(kFrame);
    EXPECT_FALSE(overlay->Banner()->activeSelf());
}

}  // namespace
}  // namespace rf
