/*
 * Plays versus rounds by stepping the runtime's frames itself and reports them as JSON lines. Run
 * swaps in a preference store held in memory, seeds the random sources, loads the scene and steps
 * until enough rounds have arrived through the match's events, beginning again whenever a seat
 * wins the match. The event handlers fill local lists by reference, which the summary is then
 * worked out from. A watch around the store notes keys written during the matches and turns them
 * into a failing exit code.
 */
#include "screens/VersusSimulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <set>

#include "ads/AdsManager.h"
#include "engine/Registry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"

namespace rf {

namespace {

// Scales, rounds and scales back: 12.346 becomes 1234.6, then 1235, then 12.35.
double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

/// A store that notes every key written through it once armed, so a run can show it kept nothing.
class WriteWatch final : public IPreferenceStore {
  public:
    // Holds the inner store by reference, so that store must outlive this one.
    explicit WriteWatch(IPreferenceStore& inner) : inner(inner) {}
    bool armed = false;
    std::set<std::string> written;

    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override { return inner.GetString(k, d); }
    // The comma operator notes the key first and then returns the inner store's result, so a write
    // that fails is noted too.
    bool SetInt(const std::string& k, int v) override { return Note(k), inner.SetInt(k, v); }
    bool SetFloat(const std::string& k, float v) override { return Note(k), inner.SetFloat(k, v); }
    bool SetString(const std::string& k, const std::string& v) override { return Note(k), inner.SetString(k, v); }
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    bool DeleteKey(const std::string& k) override { return Note(k), inner.DeleteKey(k); }
    // There is no single key to name here, so an asterisk stands for all of them.
    bool DeleteAll() override { return Note("*"), inner.DeleteAll(); }

  private:
    void Note(const std::string& key) {
        if (armed) written.insert(key);
    }
    IPreferenceStore& inner;
};

}  // namespace

// ordered_json keeps the keys in the order given here. timedOut is written only when true, so a
// reader has to take its absence as false.
std::string VersusSimulator::RoundLine(const VersusRound& r) {
    nlohmann::ordered_json j = {{"round", r.round}, {"winner", r.winner}, {"seconds", Round2(r.seconds)}, {"kills", r.kills}};
    if (r.timedOut) j["timedOut"] = true;
    return j.dump();
}

int VersusSimulator::Run(Runtime& runtime, const Settings& settings, std::ostream& out) {
    MemoryPreferenceStore memory;
    WriteWatch store(memory);
    // Each return below has to put this store back: the new one lives on this function's stack,
    // and the global pointer would dangle.
    IPreferenceStore* previous = &Prefs();
    SetPrefs(&store);
    // Seeded ahead of LoadScene, so that numbers drawn while the scene loads follow the seed as
    // well.
    Random::Global().Seed(settings.seed);
    DefaultSimulatedAdService().Reseed(settings.seed);
    if (!AdsManager::Instance) runtime.scene().CreateObject("AdsManager")->AddComponent<AdsManager>();

    Game::startInGameplay = false;
    if (!runtime.LoadScene(settings.scene)) {
        SetPrefs(previous);
        return 1;
    }
    Game* game = Game::In(runtime.scene());
    if (!game) {
        log::Error("versus: the scene '{}' has no match controller", settings.scene);
        SetPrefs(previous);
        return 1;
    }
    // A ref instead of the bare pointer lets the loop notice when a frame has destroyed the
    // controller.
    const Ref<Game> alive(game);
    // The menu's first frame (its start-of-day checks) is the game's, not the match's.
    runtime.Frame(settings.frameTime);
    store.armed = true;

    VersusMatch* versus = &VersusMatch::On(*game);
    versus->seats = settings.seats;
    versus->roundsToWin = settings.roundsToWin;
    // Nobody reads a scoreboard here.
    versus->scoreboardSeconds = 0;
    std::vector<VersusRound> rounds;
    std::vector<int> roundWins(kMaxSeats, 0), matchWins(kMaxSeats, 0);
    int matchOver = -1;
    versus->OnRoundEnd.Add(versus, [&](const VersusRound& r) {
        rounds.push_back(r);
        // A negative winner is a draw: the round counts, but no seat's tally moves. Other values
        // index the list and must stay below kMaxSeats.
        if (r.winner >= 0) ++roundWins[r.winner];
    });
    versus->OnMatchEnd.Add(versus, [&](int seat) {
        ++matchWins[seat];
        matchOver = seat;
    });

    int exitCode = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = Time::Get().time;
    if (!versus->Begin()) exitCode = 1;
    size_t printed = 0;
    // Counts rounds and not matches, so a run may end in the middle of a match.
    while (exitCode == 0 && static_cast<int>(rounds.size()) < settings.rounds) {
        if (!runtime.Frame(settings.frameTime)) break;
        if (!alive) {
            log::Error("versus: the match controller is gone");
            exitCode = 1;
            break;
        }
        // printed marks how far the output has got, so each round is written once even if one
        // frame adds several. endl flushes, which lets a reader follow the run live.
        for (; printed < rounds.size(); ++printed) out << RoundLine(rounds[printed]) << std::endl;
        if (matchOver >= 0 && static_cast<int>(rounds.size()) < settings.rounds) {
            // Cleared before Begin, so one win leads to one restart.
            matchOver = -1;
            if (!versus->Begin()) exitCode = 1;
        }
    }
    // The loop can break right after a frame that added rounds; those are written here.
    for (; printed < rounds.size(); ++printed) out << RoundLine(rounds[printed]) << std::endl;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::vector<double> seconds;
    int draws = 0;
    for (const VersusRound& r : rounds) {
        seconds.push_back(r.seconds);
        draws += r.winner < 0 ? 1 : 0;
    }
    std::sort(seconds.begin(), seconds.end());
    double median = 0;
    // An even count takes the mean of the middle two: 10, 20, 30 and 50 give 25. No rounds leave
    // the median at 0.
    if (!seconds.empty())
        median = seconds.size() % 2 ? seconds[seconds.size() / 2]
                                    : (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]) / 2;
    Json share = Json::array();
    // The share is of all rounds, draws included, so the seats may add up to less than 100. Three
    // wins in 8 rounds give 37.5.
    for (int w : roundWins) share.push_back(rounds.empty() ? 0.0 : Round2(100.0 * w / rounds.size()));
    Json written = Json::array();
    for (const std::string& k : store.written) written.push_back(k);
    Json s = {{"rounds", rounds.size()},
              {"roundWins", roundWins},
              {"winPercent", share},
              {"draws", draws},
              {"matchWins", matchWins},
              {"medianSeconds", Round2(median)},
              {"longestSeconds", seconds.empty() ? 0.0 : Round2(seconds.back())},
              {"storeWrites", written},
              {"gameSeconds", Round2(Time::Get().time - gameStart)},
              {"wallSeconds", Round2(wall)}};
    out << Json{{"summary", s}}.dump() << std::endl;
    // Fails the run even when every round was played to its end.
    if (!store.written.empty()) {
        log::Error("versus wrote {} saved keys; it must keep nothing", store.written.size());
        exitCode = 1;
    }
    versus->OnRoundEnd.Remove(versus);
    versus->OnMatchEnd.Remove(versus);
    SetPrefs(previous);
    return exitCode;
}

}  // namespace rf
