// The simulated advertising service driven by the real frame loop: answers after its latency and only from
// the pump, fill decided by a seeded draw, adverts timed in real time, close early without reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdServicePump.h"
#include "platform/ads/SimulatedAdService.h"
#include "support/RuntimeFixture.h"

namespace rf {
namespace {

// Frames of a quarter second: exact in float, so real-time edges fall on known frames.
constexpr float kFrame = 0.25f;

// Drives SimulatedAdService through the frame loop: Start builds a service and hands it to a pump
// component in the scene, and running frames lets that pump deliver the answers. The tests load an
// advert with a callback, advance time, show the advert, then compare the overlay state and the
// recorded callbacks. Settings, service and pump are shared by the helpers, so Start has to come
// before a load. The clock test at the end works without the fixture: it passes its own clock and
// calls Pump by hand.
class SimulatedAdServiceTest : public test::RuntimeTest {
  protected:
    SimulatedAdSettings settings;
    // Optional so that Start can build a new service in the middle of a test, and so that a test
    // can destroy it while adverts are still held.
    std::optional<SimulatedAdService> service;
    // Null until the first Start. The component lives on a scene object, so the fixture only
    // borrows it.
    AdServicePump* pump = nullptr;

    /// A fresh service with these settings, pumped every frame.
    void Start(SimulatedAdSettings s) {
        // Kept for LoadedRewarded, which works out its wait from the latency. It is a copy: later
        // changes through service->settings() do not show here.
        settings = s;
        service.emplace(s);
        // Later Start calls in the same test reuse this component, so one pump drives the service
        // however often it is rebuilt.
        if (!pump) pump = scene().CreateObject("Pump")->AddComponent<AdServicePump>();
        pump->service = &*service;
    }
    // Rounds to the nearest whole frame, so a small float error cannot drop one: 0.75 s gives 3 +
    // 0.5, cut to 3 frames.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    // What the load callback delivered. The answered flag is separate, so "no answer yet" differs
    // from an answer that lacks an advert.
    struct Loaded {
        std::shared_ptr<RewardedAd> ad;
        std::optional<AdError> error;
        bool answered = false;
    };
    /// Loads a rewarded advert and remembers the answer.
    std::shared_ptr<Loaded> LoadRewarded(const std::string& unit = "unit-rewarded") {
        // Shared with the callback, which may run frames later. The callback's own reference keeps
        // the record valid even if the test has let go of it.
        auto out = std::make_shared<Loaded>();
        service->LoadRewardedAd(unit, AdRequest{},
                                [out](std::shared_ptr<RewardedAd> ad, std::optional<AdError> e) {
                                    out->ad = std::move(ad);
                                    out->error = std::move(e);
                                    out->answered = true;
                                });
        return out;
    }
    std::shared_ptr<RewardedAd> LoadedRewarded() {
        auto l = LoadRewarded();
        // One frame more than the latency, since the answer comes from a pump and not at an exact
        // moment: 0.5 s of latency waits 3 frames.
        RunSeconds(settings.loadLatency + kFrame);
        // An EXPECT, because gtest's fatal ASSERT macros need a function that returns void. After
        // a failure the caller may therefore receive a null advert.
        EXPECT_TRUE(l->answered && l->ad) << "the load should have been filled";
        return l->ad;
    }
};

TEST_F(SimulatedAdServiceTest, LoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
    for (float latency : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE("latency " + std::to_string(latency));
        Start({.loadLatency = latency});
        auto l = LoadRewarded();
        EXPECT_FALSE(l->answered) << "answered inside LoadRewardedAd";
        // Stops one frame short of the due time: 0.5 s gives 1 frame and 2 s gives 7. Zero latency
        // gives -1, which the next line raises to 0.
        int framesBefore = static_cast<int>(latency / kFrame) - 1;
        Frames(std::max(framesBefore, 0), kFrame);
        if (latency > 0) {
            EXPECT_FALSE(l->answered) << "answered before the latency ran out";
        }
        // Carries time from one frame before the due moment to one frame past it: for 0.5 s, from
        // 0.25 s to 0.75 s.
        Frames(2, kFrame);
        EXPECT_TRUE(l->answered);
        EXPECT_TRUE(l->ad && l->ad->CanShowAd());
        EXPECT_FALSE(l->error);
    }
}

TEST_F(SimulatedAdServiceTest, FillRateDecidesTheAnswerAndTheSeedRepeatsIt) {
    // Returns one character per load in request order, '1' for filled and '0' for not, so two runs
    // can be compared draw by draw and not just by their totals.
    auto fills = [this](float rate, uint64_t seed) {
        // A new service for each run restarts the draws from the seed. With no latency, the 200
        // requests made before the frame are all due on that one pump.
        Start({.fillRate = rate, .loadLatency = 0, .seed = seed});
        std::vector<std::shared_ptr<Loaded>> loads;
        for (int i = 0; i < 200; ++i) loads.push_back(LoadRewarded());
        Frames(1, kFrame);
        std::string pattern;
        for (auto& l : loads) {
            EXPECT_TRUE(l->answered);
            EXPECT_EQ(!l->ad, l->error.has_value()) << "an answer has an advert or an error, never both";
            if (l->error) {
                EXPECT_EQ(l->error->code, AdError::NoFill);
            }
            pattern += l->ad ? '1' : '0';
        }
        return pattern;
    };
    // The two ends of the range must be exact: rate 1 never misses and rate 0 never fills,
    // whatever the draw gives.
    EXPECT_EQ(fills(1, 7), std::string(200, '1'));
    EXPECT_EQ(fills(0, 7), std::string(200, '0'));
    std::string half = fills(0.5f, 7);
    long ones = std::count(half.begin(), half.end(), '1');
    // 200 fair draws average 100 fills with a standard deviation of about 7, so 70 and 130 lie
    // some four deviations out. The seed is fixed, so the result does not vary between runs.
    EXPECT_GT(ones, 70);
    EXPECT_LT(ones, 130);
    EXPECT_EQ(fills(0.5f, 7), half) << "same seed, same fills";
    EXPECT_NE(fills(0.5f, 8), half) << "another seed, other fills";
}

TEST_F(SimulatedAdServiceTest, OfflineAndEmptyUnitsFailWithTheirErrors) {
    Start({.loadLatency = 0.5f, .offline = true});
    auto offline = LoadRewarded();
    // The service is offline as well, yet the expected code is InvalidRequest: an empty unit id
    // takes precedence over the network error.
    auto noUnit = LoadRewarded("");
    RunSeconds(1);
    ASSERT_TRUE(offline->answered && offline->error);
    EXPECT_EQ(offline->error->code, AdError::NetworkError);
    EXPECT_FALSE(offline->ad);
    ASSERT_TRUE(noUnit->answered && noUnit->error);
    EXPECT_EQ(noUnit->error->code, AdError::InvalidRequest);

    // The switch is read when the answer is due, so going online during the latency fills it.
    auto back = LoadRewarded();
    service->settings().offline = false;
    RunSeconds(1);
    EXPECT_TRUE(back->ad);
}

TEST_F(SimulatedAdServiceTest, RewardedAdvertPaysOnlyAfterPlayingToItsEndInRealTime) {
    Start({.loadLatency = 0.5f, .advertLength = 5});
    auto ad = LoadedRewarded();
    // Both callbacks write to one list, so the test checks their order as well as their number.
    std::vector<std::string> order;
    ad->OnAdFullScreenContentClosed.Add(this, [&] { order.push_back("closed"); });
    Time::Get().SetTimeScale(0);  // paused game: the advert must still play
    Frames(1, kFrame);

    ad->Show([&](const AdReward&) { order.push_back("reward"); });
    // The advert is used up as soon as Show is called, not when it finishes playing.
    EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";
    AdvertOverlayState s = service->Overlay();
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.format, AdFormat::Rewarded);
    EXPECT_EQ(s.title, "Advertisement");
    EXPECT_EQ(s.secondsLeft, 5);
    // This test leaves closeDelay at its default, and the close control works from the start. The
    // next test sets a delay.
    EXPECT_TRUE(s.closeEnabled);

    // Holds each value only when it changes. Seconds left are rounded up: 4.75 s reads 5 after the
    // first frame, 4.0 s reads 4 after the fourth, and the last 0.25 s reads 1, so 0 is not seen
    // while the advert plays.
    std::vector<int> countDown;
    for (int i = 0; i < 19; ++i) {  // 4.75 s
        Frames(1, kFrame);
        if (countDown.empty() || countDown.back() != service->Overlay().secondsLeft)
            countDown.push_back(service->Overlay().secondsLeft);
    }
    EXPECT_EQ(countDown, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(order.empty()) << "paid before the end";
    Frames(1, kFrame);  // 5 s
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(service->Overlay().visible);
    // Runs well past the end, so a second reward or close from a timer left running would show up
    // in the list.
    RunSeconds(10);
    EXPECT_EQ(order.size(), 2u) << "one reward and one close per show";
}

TEST_F(SimulatedAdServiceTest, ClosingEarlyGrantsNothingAndTheCloseArrivesFromThePump) {
    Start({.advertLength = 5, .closeDelay = 1});
    auto ad = LoadedRewarded();
    int rewards = 0, closes = 0;
    ad->OnAdFullScreenContentClosed.Add(this, [&] { closes++; });
    ad->Show([&](const AdReward&) { rewards++; });

    // Half of the one-second close delay, so the close control must still refuse.
    RunSeconds(0.5f);
    EXPECT_FALSE(service->Overlay().closeEnabled);
    EXPECT_FALSE(service->CloseOverlay()) << "the close control is not live yet";
    // Now 2 s in: past the close delay but 3 s short of the end, which makes this an early close.
    RunSeconds(1.5f);
    EXPECT_TRUE(service->Overlay().closeEnabled);
    EXPECT_TRUE(service->CloseOverlay());
    EXPECT_EQ(closes, 0) << "closed inside the call";
    // The overlay goes at once, while the closed event waits for the next pump. Code that listens
    // for the close sees it a frame after the picture has gone.
    EXPECT_FALSE(service->Overlay().visible);
    Frames(1, kFrame);
    EXPECT_EQ(closes, 1);
    // Goes past the moment the 5 s advert would have ended, so a reward timer that survived the
    // close would be caught.
    RunSeconds(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(service->CloseOverlay()) << "nothing left to close";
}

TEST_F(SimulatedAdServiceTest, ShowFailuresAndDestroyedAdverts) {
    Start({.loadLatency = 0});
    auto first = LoadRewarded();
    auto second = LoadRewarded();
    Frames(1, kFrame);
    ASSERT_TRUE(first->ad && second->ad);
    std::vector<int> failures;
    // The two adverts report into the same list, which ties each failure to the order of the Show
    // calls below.
    first->ad->OnAdFullScreenContentFailed.Add(this, [&](const AdError& e) { failures.push_back(e.code); });
    second->ad->OnAdFullScreenContentFailed.Add(this, [&](const AdError& e) { failures.push_back(e.code); });

    first->ad->Show({});
    second->ad->Show({});  // one full-screen advert at a time
    // The first advert is also still on screen here, but AlreadyShown is the code expected, so
    // that check comes before the one for another advert showing.
    first->ad->Show({});   // and each advert once
    EXPECT_TRUE(failures.empty()) << "failures reported inside Show";
    Frames(1, kFrame);
    EXPECT_EQ(failures, (std::vector<int>{AdError::AnotherAdShowing, AdError::AlreadyShown}));

    // A destroyed advert goes quiet, but a viewer who watched to the end is still paid.
    int closes = 0, rewards = 0;
    // Lets the first advert finish. If it were still playing, the third Show would be refused and
    // its reward would never come.
    RunSeconds(6);
    auto third = LoadedRewarded();
    third->OnAdFullScreenContentClosed.Add(this, [&] { closes++; });
    third->Show([&](const AdReward&) { rewards++; });
    // Destroyed while it is on screen, so the reward has to survive without the advert's own
    // events.
    third->Destroy();
    EXPECT_FALSE(third->CanShowAd());
    RunSeconds(6);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedAdServiceTest, InterstitialPlaysAndClosesByItself) {
    Start({.loadLatency = 0.5f, .advertLength = 3});
    std::shared_ptr<InterstitialAd> ad;
    service->LoadInterstitialAd("unit-interstitial", AdRequest{},
                                [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) { ad = a; });
    RunSeconds(0.75f);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->GetResponseInfo().find("unit-interstitial"), std::string::npos)
        << "unit id in the response";
    int closes = 0;
    ad->OnAdFullScreenContentClosed.Add(this, [&] { closes++; });
    ad->Show();
    EXPECT_EQ(service->Overlay().format, AdFormat::Interstitial);
    // 11 frames, one short of the 3 s length; the single frame after it brings the close.
    RunSeconds(2.75f);
    EXPECT_EQ(closes, 0);
    RunSeconds(0.25f);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(service->LoadRequests(AdFormat::Interstitial), 1);
}

TEST_F(SimulatedAdServiceTest, BannerShowsOnceLoadedUntilDestroyed) {
    Start({.loadLatency = 0.5f, .offline = true});
    auto banner = service->CreateBannerView("unit-banner", AdSize::Banner(), AdPosition::Bottom);
    int loaded = 0, failed = 0;
    banner->OnBannerAdLoaded.Add(this, [&] { loaded++; });
    banner->OnBannerAdLoadFailed.Add(this, [&](const AdError&) { failed++; });
    banner->LoadAd(AdRequest{});
    RunSeconds(1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(service->Overlay().bannerVisible);

    service->settings().offline = false;
    // The same view is loaded again after its failure, so a failed load must not leave the banner
    // unusable.
    banner->LoadAd(AdRequest{});
    EXPECT_EQ(loaded, 0);
    RunSeconds(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(banner->IsLoaded());
    EXPECT_TRUE(service->Overlay().bannerVisible);
    // No frame runs between this and the check: the banner leaves the overlay inside the call,
    // without waiting for the pump.
    banner->Destroy();
    EXPECT_FALSE(service->Overlay().bannerVisible);
}

TEST_F(SimulatedAdServiceTest, InitializeCompletesFromThePump) {
    Start({});
    bool done = false;
    service->Initialize([&] { done = true; });
    service->SetRaiseAdEventsOnMainThread(true);
    EXPECT_FALSE(done);
    // The flag reads back at once, unlike the initialisation callback, which needs a pump.
    EXPECT_TRUE(service->RaisesEventsOnMainThread());
    Frames(1, kFrame);
    EXPECT_TRUE(done);
    EXPECT_TRUE(service->IsInitialized());
}

TEST_F(SimulatedAdServiceTest, AdvertsOutliveTheirServiceSafely) {
    Start({.loadLatency = 0});
    auto ad = LoadedRewarded();
    // One advert already loaded and one request still waiting, so both kinds of leftover are held
    // when the service goes.
    auto pending = LoadRewarded();
    service.reset();
    EXPECT_FALSE(ad->CanShowAd());
    ad->Show([](const AdReward&) { ADD_FAILURE() << "paid by a service that is gone"; });
    ad->Destroy();
    // A waiting request is dropped with the service. It is not answered with an error during
    // destruction.
    EXPECT_FALSE(pending->answered);
}

// The request made at 100 is due at 100.5, so 0.3 s remain at the pump at 100.2. After the restart
// at 0 that remainder must carry over: no answer at 0.25, an answer by 0.35. Keeping the old due
// time would wait about 100 s, and starting the latency again would answer only at 0.5.
TEST(SimulatedAdServiceClock, WaitingAnswersSurviveTheClockStartingAgain) {
    double now = 100;
    SimulatedAdService service({.loadLatency = 0.5f}, [&] { return now; });
    bool answered = false;
    service.LoadRewardedAd("unit", AdRequest{}, [&](auto, auto) { answered = true; });
    now = 100.2;
    service.Pump();
    now = 0;  // a new frame loop: real time from 0 again
    service.Pump();
    now = 0.25;
    service.Pump();
    EXPECT_FALSE(answered) << "answered early";
    now = 0.35;
    service.Pump();
    EXPECT_TRUE(answered) << "the answer was left in the old clock's future";
}

}  // namespace
}  // namespace rf
