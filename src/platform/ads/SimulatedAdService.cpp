/*
 * Imitates an advertising network with a queue of timed callbacks. Loads, refused shows and
 * endings post entries into the shared SimulatedAdCore, and Pump runs those whose time has come.
 * The service owns the core; adverts, banners and queued loads refer to it weakly, and adverts and
 * banners share small flag objects with it that tell what was shown or destroyed. A full-screen
 * advert goes from Load to the caller's callback, then through Begin and BeginShow into the single
 * showing slot, and leaves by Finish, called from Pump at full length or from CloseOverlay.
 */
#include "platform/ads/SimulatedAdService.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace rf {

namespace {

// Shared by an advert and the service: whether it has been shown or destroyed.
struct AdFlags {
    bool shown = false;
    bool destroyed = false;
};

}  // namespace

// Holds the service's state in an object of its own so that others can refer to it weakly. The
// queue lives inside the core, so a queued load that owned the core would keep both alive after
// the service was gone.
struct SimulatedAdCore {
    struct Pending {
        double due;
        uint64_t order;  // keeps posts of the same instant in the order they were made
        std::function<void()> fn;
    };
    // Owning the advert keeps it alive while it plays, even when the game has dropped its own
    // pointer. The flags are kept beside it because FullScreenAd does not expose them.
    struct Showing {
        std::shared_ptr<FullScreenAd> ad;
        std::shared_ptr<AdFlags> flags;
        AdFormat format;
        double startedAt;
        std::function<void(const AdReward&)> onReward;
    };
    struct BannerEntry;

    SimulatedAdSettings settings;
    Random random;
    std::function<double()> clock;
    bool initialized = false;
    bool mainThreadEvents = false;
    std::vector<Pending> queue;
    uint64_t nextOrder = 0;
    std::optional<Showing> showing;
    std::vector<std::weak_ptr<AdFlags>> loadedBanners;  // flags of banners on screen
    int loadRequests[3] = {0, 0, 0};
    int fills = 0;
    double lastPump = 0;

    double Now() const { return clock(); }

    void Post(double due, std::function<void()> fn) { queue.push_back({due, nextOrder++, std::move(fn)}); }

    /// The answer to a load of `unitId`, decided when the answer is due.
    std::optional<AdError> Decide(const std::string& unitId) {
        // The checks run in order, so an empty id is reported as InvalidRequest even when offline.
        if (unitId.empty()) return AdError{AdError::InvalidRequest, "Invalid request: no ad unit id"};
        if (settings.offline) return AdError{AdError::NetworkError, "Network error: the device is offline"};
        float rate = std::clamp(settings.fillRate, 0.0f, 1.0f);
        // Rates of 0 and 1 are settled without a draw and leave the random sequence where it was.
        // At 0.3, a draw of 0.25 fills and one of 0.6 does not.
        bool fill = rate >= 1 || (rate > 0 && random.Value() < rate);
        if (!fill) return AdError{AdError::NoFill, "No fill"};
        return std::nullopt;
    }

    std::string NextResponse() { return "simulated service, fill " + std::to_string(++fills); }

    void BeginShow(std::shared_ptr<FullScreenAd> ad, std::shared_ptr<AdFlags> flags, AdFormat format,
                   std::function<void(const AdReward&)> onReward) {
        if (flags->destroyed) {
            log::Warning("simulated ads: a destroyed {} advert was asked to show", AdFormatName(format));
            return;
        }
        std::optional<AdError> error;
        // A refusal with AnotherAdShowing leaves shown false, so the same advert can be tried
        // again once the slot is free. CanShowAd does not look at the slot and may have returned
        // true.
        if (flags->shown)
            error = AdError{AdError::AlreadyShown, "The advert has already been shown"};
        else if (showing)
            error = AdError{AdError::AnotherAdShowing, "Another advert is already showing"};
        if (error) {
            // The lambda owns the advert, so it lives until the event is raised. The destroyed
            // flag is tested again at delivery because Destroy may be called in between.
            Post(Now(), [ad, flags, e = *error] {
                if (!flags->destroyed) ad->OnAdFullScreenContentFailed.Raise(e);
            });
            return;
        }
        flags->shown = true;
        showing = Showing{std::move(ad), std::move(flags), format, Now(), std::move(onReward)};
    }

    /// Ends the playing advert; the reward (when it played to its end) comes before the closed event.
    void Finish(bool completed) {
        // Callers must have checked that showing is set. The slot is emptied before the events are
        // posted, so a handler of the closed event can show the next advert at once.
        Showing s = std::move(*showing);
        showing.reset();
        double now = Now();
        // A viewer who watched to the end has earned the reward even if the game dropped the advert.
        if (completed && s.onReward) Post(now, [cb = std::move(s.onReward)] { cb(AdReward{}); });
        // Both posts carry the same due time, so their order numbers decide: a reward posted as 7
        // runs before a closed event posted as 8.
        Post(now, [ad = s.ad, flags = s.flags] {
            if (!flags->destroyed) ad->OnAdFullScreenContentClosed.Raise();
        });
    }

    double Elapsed() const { return showing ? Now() - showing->startedAt : 0; }
};

namespace {

using Core = SimulatedAdCore;

// Common part of both full-screen formats. shared_from_this needs the object to be owned by a
// shared_ptr, which Load ensures with make_shared.
template <class Base>
class SimulatedFullScreenAd : public Base, public std::enable_shared_from_this<SimulatedFullScreenAd<Base>> {
  public:
    SimulatedFullScreenAd(std::weak_ptr<Core> c, AdFormat f, std::string r)
        : core(std::move(c)), format(f), response(std::move(r)) {}

    bool CanShowAd() const override { return !flags->shown && !flags->destroyed && !core.expired(); }
    std::string GetResponseInfo() const override { return response; }
    void Destroy() override { flags->destroyed = true; }

  protected:
    void Begin(std::function<void(const AdReward&)> onReward) {
        auto c = core.lock();
        if (!c) return;  // the service is gone; nothing can open
        c->BeginShow(this->shared_from_this(), flags, format, std::move(onReward));
    }

  private:
    std::weak_ptr<Core> core;
    std::shared_ptr<AdFlags> flags = std::make_shared<AdFlags>();
    AdFormat format;
    std::string response;
};

class SimulatedInterstitialAd final : public SimulatedFullScreenAd<InterstitialAd> {
  public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;
    void Show() override { Begin({}); }
};

class SimulatedRewardedAd final : public SimulatedFullScreenAd<RewardedAd> {
  public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;
    void Show(std::function<void(const AdReward&)> onUserEarnedReward) override {
        // An empty callback still shows: the viewer sees the advert, nobody is paid.
        Begin(onUserEarnedReward ? std::move(onUserEarnedReward) : [](const AdReward&) {});
    }
};

class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
  public:
    SimulatedBannerView(std::weak_ptr<Core> c, std::string unit)
        : core(std::move(c)), unitId(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto c = core.lock();
        if (!c || flags->destroyed) return;
        c->loadRequests[static_cast<int>(AdFormat::Banner)]++;
        // A pending load does not keep the banner alive: one dropped while loading gets no event.
        std::weak_ptr<SimulatedBannerView> self = shared_from_this();
        c->Post(c->Now() + std::max(0.0f, c->settings.loadLatency), [self, weakCore = core] {
            auto b = self.lock();
            auto c = weakCore.lock();
            if (!b || !c || b->flags->destroyed) return;
            if (auto error = c->Decide(b->unitId)) {
                b->OnBannerAdLoadFailed.Raise(*error);
                return;
            }
            // Loading a loaded banner again repeats the event but adds no second entry. The loaded
            // flag is set before the event so that a handler sees IsLoaded() true.
            if (!b->loaded) c->loadedBanners.push_back(b->flags);
            b->loaded = true;
            b->OnBannerAdLoaded.Raise();
        });
    }
    // Only sets the shared flag: Overlay stops counting the banner at once, and a later Pump
    // removes its entry.
    void Destroy() override { flags->destroyed = true; }
    bool IsLoaded() const override { return loaded && !flags->destroyed; }

    // The banner going away takes it off the screen.
    ~SimulatedBannerView() override { flags->destroyed = true; }

  private:
    std::weak_ptr<Core> core;
    std::string unitId;
    std::shared_ptr<AdFlags> flags = std::make_shared<AdFlags>();
    bool loaded = false;
};

template <class Ad, class Concrete>
void Load(const std::shared_ptr<Core>& core, AdFormat format, const std::string& unitId,
          IAdService::LoadCallback<Ad> onLoaded) {
    // Counted when asked, so loads still waiting or later refused are included.
    core->loadRequests[static_cast<int>(format)]++;
    std::weak_ptr<Core> weak = core;
    // A negative latency counts as zero. With the clock at 10 and a latency of 0.5, the answer is
    // due at 10.5.
    core->Post(core->Now() + std::max(0.0f, core->settings.loadLatency),
               [weak, format, unitId, cb = std::move(onLoaded)] {
                   auto c = weak.lock();
                   if (!c) return;
                   // Decided before the callback is tested, so a load with an empty callback can
                   // still use up a random draw, though it builds no advert and takes no fill
                   // number.
                   std::optional<AdError> error = c->Decide(unitId);
                   if (!cb) return;
                   if (error) {
                       cb(nullptr, error);
                       return;
                   }
                   cb(std::make_shared<Concrete>(weak, format, c->NextResponse()), std::nullopt);
               });
}

}  // namespace

SimulatedAdService::SimulatedAdService(SimulatedAdSettings settings, std::function<double()> clock)
    : core(std::make_shared<SimulatedAdCore>()) {
    core->settings = settings;
    core->random.Seed(settings.seed);
    // Time is read through a function so that a caller can supply its own; an empty one falls back
    // to the engine's clock.
    core->clock =
        clock ? std::move(clock) : [] { return static_cast<double>(Time::Get().realtimeSinceStartup); };
}

SimulatedAdService::~SimulatedAdService() = default;

void SimulatedAdService::Initialize(std::function<void()> onComplete) {
    std::weak_ptr<Core> weak = core;
    // Completion waits for a pump like the load answers do. Loads do not test initialized, so they
    // work before it is set.
    core->Post(core->Now(), [weak, cb = std::move(onComplete)] {
        if (auto c = weak.lock()) c->initialized = true;
        if (cb) cb();
    });
}

void SimulatedAdService::SetRaiseAdEventsOnMainThread(bool value) {
    // Everything here already happens on the main thread; the switch is kept for callers that check it.
    core->mainThreadEvents = value;
}

void SimulatedAdService::LoadInterstitialAd(const std::string& unitId, const AdRequest&,
                                            LoadCallback<InterstitialAd> onLoaded) {
    Load<InterstitialAd, SimulatedInterstitialAd>(core, AdFormat::Interstitial, unitId, std::move(onLoaded));
}

void SimulatedAdService::LoadRewardedAd(const std::string& unitId, const AdRequest&,
                                        LoadCallback<RewardedAd> onLoaded) {
    Load<RewardedAd, SimulatedRewardedAd>(core, AdFormat::Rewarded, unitId, std::move(onLoaded));
}

std::shared_ptr<BannerView> SimulatedAdService::CreateBannerView(const std::string& unitId, AdSize,
                                                                 AdPosition) {
    return std::make_shared<SimulatedBannerView>(core, unitId);
}

void SimulatedAdService::Pump() {
    double now = core->Now();
    // A new frame loop starts its real-time clock from 0: carry what is waiting over to the new clock.
    if (now < core->lastPump) {
        // If the last pump was at 100 and the clock now reads 0, shift is -100: an answer due at
        // 100.5 becomes due at 0.5, and an advert started at 97 moves to -3, keeping its 3 seconds
        // played.
        double shift = now - core->lastPump;
        for (auto& p : core->queue) p.due += shift;
        if (core->showing) core->showing->startedAt += shift;
    }
    core->lastPump = now;
    std::erase_if(core->loadedBanners, [](const std::weak_ptr<AdFlags>& w) {
        auto f = w.lock();
        return !f || f->destroyed;
    });
    // Comes before the split so that, if the clock has not moved since, the reward and closed
    // event go out in this same pump.
    if (core->showing && core->Elapsed() >= core->settings.advertLength) core->Finish(true);

    // Take what is due now; anything posted while delivering waits for the next pump, so a callback
    // that loads again (a retry, a reload after close) can never spin inside one frame.
    auto& q = core->queue;
    // Entries still waiting move to the front and the due ones to the back. The due ones then get
    // their own vector, so callbacks can post to the queue without disturbing the loop that runs
    // them.
    auto split = std::stable_partition(q.begin(), q.end(),
                                       [now](const SimulatedAdCore::Pending& p) { return p.due > now; });
    std::vector<SimulatedAdCore::Pending> due(std::make_move_iterator(split),
                                              std::make_move_iterator(q.end()));
    q.erase(split, q.end());
    // Earlier due times run first, then earlier posts: entries (1.2, 0), (1.0, 1) and (1.0, 2) run
    // in the order 1, 2, 0.
    std::stable_sort(due.begin(), due.end(),
                     [](const SimulatedAdCore::Pending& a, const SimulatedAdCore::Pending& b) {
                         return a.due != b.due ? a.due < b.due : a.order < b.order;
                     });
    // Keep the core alive even if a callback drops the last handle to the service.
    std::shared_ptr<SimulatedAdCore> keep = core;
    // Entries see the effects of those before them: an advert destroyed by one callback raises no
    // event from a later entry of the same batch.
    for (auto& p : due) p.fn();
}

AdvertOverlayState SimulatedAdService::Overlay() const {
    AdvertOverlayState s;
    if (core->showing) {
        double left = std::max(0.0, core->settings.advertLength - core->Elapsed());
        s.visible = true;
        s.format = core->showing->format;
        // With 4.2 seconds left this gives 5. The small subtraction keeps rounding noise from
        // adding a second: 5.0000001 gives 5, not 6.
        s.secondsLeft = static_cast<int>(std::ceil(left - 1e-6));
        s.closeEnabled = core->Elapsed() >= core->settings.closeDelay;
    }
    s.bannerVisible = std::any_of(core->loadedBanners.begin(), core->loadedBanners.end(),
                                  [](const std::weak_ptr<AdFlags>& w) {
                                      auto f = w.lock();
                                      return f && !f->destroyed;
                                  });
    return s;
}

bool SimulatedAdService::CloseOverlay() {
    if (!core->showing || core->Elapsed() < core->settings.closeDelay) return false;
    // Time played decides the reward: with advertLength 5 and closeDelay 2, a press at 1 is
    // refused, one at 3 closes without a reward, and one at 5 counts as completed.
    core->Finish(core->Elapsed() >= core->settings.advertLength);
    return true;
}

// A live reference: fillRate and offline apply when an answer falls due, loadLatency to loads
// asked afterwards, and advertLength and closeDelay even to the advert now playing.
SimulatedAdSettings& SimulatedAdService::settings() {
    return core->settings;
}
// Writing settings().seed alone does not touch the generator; this seeds it as well.
void SimulatedAdService::Reseed(uint64_t seed) {
    core->settings.seed = seed;
    core->random.Seed(seed);
}
bool SimulatedAdService::IsInitialized() const {
    return core->initialized;
}
bool SimulatedAdService::RaisesEventsOnMainThread() const {
    return core->mainThreadEvents;
}
int SimulatedAdService::LoadRequests(AdFormat format) const {
    return core->loadRequests[static_cast<int>(format)];
}
// While Pump delivers a batch, those entries have already left the queue and are not counted.
int SimulatedAdService::PendingCount() const {
    return static_cast<int>(core->queue.size());
}

}  // namespace rf
