// The advertising manager on the real frame loop with the simulated service: start-up loads, the first copy
// winning across scene loads, the 30 s rewarded cool-down, rewards only after a full view, reloads, and the
// growing pause between rewarded loads while offline. Time runs in real time; most tests pause the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "engine/AssetSource.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdvertOverlay.h"
#include "platform/ads/SimulatedAdService.h"
#include "support/RuntimeFixture.h"

namespace rf {
namespace {

// Each test loads a scene, or builds a manager in code, and then steps the frame loop by hand
// while a simulated service answers the load and show requests. The fixture counts finished
// rewards and collects notices, and the service counts load requests, so the tests judge the
// manager by those totals at known moments. The service has to be installed before a manager
// starts, because the start-up loads go out straight away. Expected times are sums of whole
// frames, so changing the frame length, load latency or advert length shifts the moments the
// checks rely on.
constexpr float kFrame = 0.25f;  // exact in float: real-time waits end on known frames

class AdsManagerTest : public test::RuntimeTest {
  protected:
    // Half a second to answer a load and five seconds per advert are whole numbers of frames (2
    // and 20). Tests that need other timing change the settings while running.
    SimulatedAdService service{{.loadLatency = 0.5f, .advertLength = 5}};
    std::vector<std::string> notices;
    int completions = 0;

    void SetUp() override {
        RegisterAdsTypes();
        SetAdService(&service);
        runtime.assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_TEST_FIXTURES "/ads"));
    }
    // The global holds a plain pointer to a member of this fixture, so it is cleared before the
    // fixture and its service are destroyed.
    void TearDown() override { SetAdService(nullptr); }

    /// Loads the start-up scene and returns its manager, listening to its notices.
    AdsManager& StartUp() {
        // These are EXPECT checks because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a reference.
        EXPECT_TRUE(runtime.LoadScene("startup"));
        AdsManager* m = AdsManager::Instance.Get();
        EXPECT_NE(m, nullptr);
        m->OnNotice.Add(this, [this](const std::string& t) { notices.push_back(t); });
        return *m;
    }
    // Rounds to the nearest whole frame: 4.75 s gives 19.5, cut to 19 frames. A wait under half a
    // frame runs nothing.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    std::function<void()> Complete() {
        return [this] { completions++; };
    }
    int Loads(AdFormat f) const { return service.LoadRequests(f); }
};

TEST_F(AdsManagerTest, StartUpLoadsOneOfEachAndIsReadyOnlyOnceLoaded) {
    AdsManager& m = StartUp();
    EXPECT_EQ(Time::Get().targetFrameRate, 61);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
    EXPECT_FALSE(m.CanShowRewardAd()) << "ready before any advert loaded";
    // The flag tracks only the cool-down, whereas CanShowRewardAd() tells whether an advert is
    // loaded. The two can disagree in either direction: here the flag is true with nothing loaded,
    // and during a cool-down it is false with an advert ready.
    EXPECT_TRUE(m.canShowReward);
    RunSeconds(0.25f);
    EXPECT_FALSE(m.CanShowRewardAd());
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_TRUE(service.RaisesEventsOnMainThread());
    // Brings the total to 0.75 s, past the 0.5 s latency; the check at 0.25 s fell before it.
    RunSeconds(0.5f);
    EXPECT_TRUE(m.CanShowRewardAd());
    EXPECT_TRUE(m._interstitialAd && m._interstitialAd->CanShowAd());
    EXPECT_EQ(m.admobID.rewarded, "unit-rewarded-0003");
}

TEST_F(AdsManagerTest, FirstCopyWinsAndSurvivesSceneLoads) {
    AdsManager& first = StartUp();
    RunSeconds(1);
    ASSERT_TRUE(first.CanShowRewardAd());

    ASSERT_TRUE(runtime.LoadScene("gameplay"));
    EXPECT_EQ(AdsManager::Instance.Get(), &first);
    EXPECT_EQ(scene().Find("Loading"), nullptr) << "the rest of the start-up scene should be gone";
    EXPECT_TRUE(first.CanShowRewardAd()) << "loaded adverts kept across the load";
    EXPECT_NE(first.GetComponentInChildren<AdvertOverlay>(true), nullptr)
        << "the advert overlay went with the load";

    // The start-up scene again brings a second manager: it goes, and asks the service for nothing.
    ASSERT_TRUE(runtime.LoadScene("startup"));
    // The duplicate's removal is checked after a frame has run, not straight after the load.
    Frames(1, kFrame);
    EXPECT_EQ(AdsManager::Instance.Get(), &first);
    EXPECT_EQ(scene().FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);

    // A copy on an object of another name goes too.
    GameObject* other = scene().CreateObject("Other");
    other->AddComponent<AdsManager>();
    Frames(1, kFrame);
    EXPECT_EQ(scene().Find("Other"), nullptr);
    EXPECT_EQ(AdsManager::Instance.Get(), &first);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

TEST_F(AdsManagerTest, RewardedCoolDownBlocksFor30SecondsInRealTime) {
    // Both passes must block for the same time: a request that finds no advert still starts the
    // cool-down, and gives a notice at once.
    for (float fill : {1.0f, 0.0f}) {
        SCOPED_TRACE(fill == 1 ? "advert loaded" : "no advert");
        // Set before the scene loads, since the start-up requests already depend on it.
        service.settings().fillRate = fill;
        AdsManager& m = StartUp();
        RunSeconds(1);
        // Game time stands still from here, so the advert, the reload and the cool-down can only
        // finish if they run on real time.
        Time::Get().SetTimeScale(0);
        notices.clear();
        completions = 0;

        m.ShowRewardedAd(Complete());
        EXPECT_FALSE(m.canShowReward) << "the cool-down starts with the request";
        EXPECT_EQ(notices.size(), fill == 1 ? 0u : 1u);
        RunSeconds(10);
        if (fill == 1) {
            EXPECT_EQ(completions, 1);
            EXPECT_TRUE(m.CanShowRewardAd()) << "reloaded after the show";
        }
        m.ShowRewardedAd(Complete());  // 10 s later: refused even with an advert ready
        ASSERT_FALSE(notices.empty()) << "no notice for a refused request";
        EXPECT_EQ(notices.back(), "Ads not available now !");
        EXPECT_FALSE(service.Overlay().visible);
        // 10 s and 19.75 s make 29.75 s, one frame short of the limit. The refused request at 10 s
        // must not restart the cool-down, or it would last until 40 s.
        RunSeconds(19.75f);
        EXPECT_FALSE(m.canShowReward) << "free before 30 s";
        RunSeconds(0.25f);
        EXPECT_TRUE(m.canShowReward) << "still blocked after 30 s";
        size_t noticesBefore = notices.size();
        m.ShowRewardedAd(Complete());
        EXPECT_EQ(service.Overlay().visible, fill == 1);
        EXPECT_EQ(notices.size(), noticesBefore + (fill == 1 ? 0 : 1));
        RunSeconds(6);
        EXPECT_EQ(completions, fill == 1 ? 2 : 0);
        Time::Get().SetTimeScale(1);
        // The manager survives scene loads, so it has to go before the next pass, or the new
        // start-up scene's manager would be dropped as a duplicate.
        Destroy(&m.gameObject());
        Frames(1, kFrame);
    }
}

TEST_F(AdsManagerTest, RewardComesOnlyAfterAFullViewAndNeverInsideTheCall) {
    service.settings().advertLength = 0;  // ends at the first pump: still not inside the call
    AdsManager& m = StartUp();
    RunSeconds(1);
    m.ShowRewardedAd(Complete());
    EXPECT_EQ(completions, 0) << "reward paid inside ShowRewardedAd";
    Frames(1, kFrame);
    EXPECT_EQ(completions, 1);
    // Long enough to show that nothing is paid twice, and also to outlast the 30 s cool-down so
    // that the next show is accepted.
    RunSeconds(40);
    EXPECT_EQ(completions, 1) << "paid once per view";

    service.settings().advertLength = 5;
    RunSeconds(1);
    m.ShowRewardedAd(Complete());
    RunSeconds(4.75f);
    EXPECT_EQ(completions, 1) << "paid before the end";
    RunSeconds(0.25f);
    EXPECT_EQ(completions, 2);
}

TEST_F(AdsManagerTest, ClosingEarlyGrantsNothingAndReloadsAtOnce) {
    AdsManager& m = StartUp();
    RunSeconds(1);
    ASSERT_EQ(Loads(AdFormat::Rewarded), 1);
    m.ShowRewardedAd(Complete());
    RunSeconds(2);
    EXPECT_FALSE(m.CanShowRewardAd()) << "a shown advert is spent";
    ASSERT_TRUE(service.CloseOverlay());
    Frames(1, kFrame);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2) << "the next advert should be asked for at once";
    // Runs well past the 5 s mark where a full view would have paid, so a late reward would be
    // caught.
    RunSeconds(10);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(m.CanShowRewardAd());
}

TEST_F(AdsManagerTest, OfflineRewardedRetryPauseGrowsToAMinuteAndResetsOnSuccess) {
    // With no latency a failure comes back almost at once, so the gap between two loads is the
    // pause itself, give or take a frame.
    service.settings().loadLatency = 0;
    service.settings().offline = true;
    AdsManager& m = StartUp();
    std::vector<float> loadTimes;
    int seen = 0;
    // Steps one frame at a time and stamps each new rewarded load with the real time at which it
    // was noticed. Two loads within one frame get two entries with the same time.
    auto watch = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1, kFrame);
            for (; seen < Loads(AdFormat::Rewarded); ++seen)
                loadTimes.push_back(Time::Get().realtimeSinceStartup);
        }
    };
    // Stands for the start-up load, which went out before watching began; counting it as seen
    // keeps it from being stamped again.
    loadTimes.push_back(0);
    seen = 1;
    // The eight expected pauses add up to 183 s, which leaves room for the extra frames each retry
    // may take.
    watch(250);
    std::vector<float> gaps;
    for (size_t i = 1; i < loadTimes.size(); ++i) gaps.push_back(loadTimes[i] - loadTimes[i - 1]);
    const std::vector<float> expected{1, 2, 4, 8, 16, 32, 60, 60};
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(gaps[i], expected[i], kFrame + 1e-3f) << "pause before load " << i + 2;
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1) << "a failed interstitial waits for the next show";
    m.ShowInterstitialAd();
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);

    // Back online: the waiting retry fills, and the pause starts from 1 s again.
    service.settings().offline = false;
    // One second more than the longest pause, so the waiting retry fires wherever it stood in its
    // wait.
    watch(61);
    ASSERT_TRUE(m.CanShowRewardAd());
    EXPECT_EQ(m.NextRewardedRetryDelay(), tune::ads::kFirstRetryDelay);
    service.settings().offline = true;
    m.ShowRewardedAd(Complete());
    Frames(1, kFrame);
    ASSERT_TRUE(service.CloseOverlay());
    size_t before = loadTimes.size();
    // Loads after the close are recorded only from here, so the entry at index before is the
    // reload and the last one is its retry. The following pause would be 2 s, putting a third load
    // beyond this 3 s window.
    watch(3);
    ASSERT_EQ(loadTimes.size(), before + 2) << "reload after close, then one retry after 1 s";
    EXPECT_NEAR(loadTimes.back() - loadTimes[before], 1, kFrame + 1e-3f);
}

TEST_F(AdsManagerTest, RetriesRunWhileThePauseHoldsGameTime) {
    service.settings().offline = true;
    AdsManager& m = StartUp();
    Time::Get().SetTimeScale(0);
    // Start-up makes the first load, and pauses of 1 s and 2 s lead to the next two. Even with 0.5
    // s for each answer, the third goes out at about 4 s.
    RunSeconds(8);
    EXPECT_GE(Loads(AdFormat::Rewarded), 3) << "retries stood still at time scale 0";
    service.settings().offline = false;
    RunSeconds(10);
    EXPECT_TRUE(m.CanShowRewardAd());
}

TEST_F(AdsManagerTest, AnswerToAnOlderRequestIsDropped) {
    // Built in code so it starts with no unit identifiers, as before the remote configuration arrived.
    GameObject* o = scene().CreateObject("AdsManager");
    o->SetActive(false);
    auto* m = o->AddComponent<AdsManager>();
    o->SetActive(true);
    // The configuration arrives before the first answers: its identifiers and a second load.
    m->admobID.interstitial = "unit-i";
    m->admobID.rewarded = "unit-r";
    m->LoadAdsWhenLoadID();
    // Both answers arrive within this second. The one to the first request must neither replace
    // the result of the second nor start a retry.
    RunSeconds(1);
    EXPECT_TRUE(m->CanShowRewardAd());
    EXPECT_TRUE(m->_interstitialAd && m->_interstitialAd->CanShowAd());
    EXPECT_FALSE(m->IsRewardedRetryWaiting()) << "the stale failure scheduled a retry";
    // The first retry pause is 1 s, so a wrongly scheduled retry would show up here as a third
    // load.
    RunSeconds(5);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
}

TEST_F(AdsManagerTest, InterstitialShowsWhenReadyAndReloadsAfterClosing) {
    AdsManager& m = StartUp();
    m.ShowInterstitialAd();  // not loaded yet: asks again instead
    EXPECT_FALSE(service.Overlay().visible);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
    RunSeconds(1);
    m.ShowInterstitialAd();
    EXPECT_TRUE(service.Overlay().visible);
    EXPECT_EQ(service.Overlay().format, AdFormat::Interstitial);
    RunSeconds(5);
    EXPECT_FALSE(service.Overlay().visible);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 3) << "reload after the close";
    EXPECT_TRUE(notices.empty()) << "interstitials never bother the player";
}

TEST_F(AdsManagerTest, BannerLoadsAtTheBottomAndGoesWhenDestroyed) {
    AdsManager& m = StartUp();
    m.LoadAd();
    ASSERT_TRUE(m._bannerView);
    RunSeconds(1);
    EXPECT_TRUE(service.Overlay().bannerVisible);
    m.LoadAd();  // keeps the banner it has
    // Keeping the view does not skip the request: each LoadAd() call asks for a new banner advert.
    EXPECT_EQ(Loads(AdFormat::Banner), 2);
    m.CreateBannerView();  // replaces it
    EXPECT_FALSE(service.Overlay().bannerVisible);
    m.DestroyBannerView();
    EXPECT_FALSE(m._bannerView);
}

TEST_F(AdsManagerTest, CoolDownEndsEvenIfTheManagerWasHiddenMeanwhile) {
    AdsManager& m = StartUp();
    RunSeconds(1);
    m.ShowRewardedAd(Complete());
    RunSeconds(10);
    m.gameObject().SetActive(false);
    RunSeconds(5);
    m.gameObject().SetActive(true);
    EXPECT_FALSE(m.canShowReward);
    // This check comes 35 s after the show. A cool-down that started over when the object was
    // shown again would run until 45 s and fail.
    RunSeconds(20);
    EXPECT_TRUE(m.canShowReward) << "the cool-down stopped with the hidden routines";
    EXPECT_TRUE(m.CanShowRewardAd());
}

TEST(AdmobIDTest, ShortenedForLogs) {
    EXPECT_EQ(AdmobID::Shorten(""), "(none)");
    // A long identifier keeps its first six and last four characters, enough to tell units apart.
    // A short one keeps only three, so that it is not printed whole.
    EXPECT_EQ(AdmobID::Shorten("ca-app-pub-1234567890/9876543210"), "ca-app…3210");
    EXPECT_EQ(AdmobID::Shorten("short"), "sho…");
}

}  // namespace
}  // namespace rf
