/*
 * Plays whole levels with an automatic player and writes one JSON line per level, then a line on
 * weapon use and a summary. Run puts in a temporary save, seeds the random sources, loads the
 * scene and steps frames until enough levels are done. A LevelRecorder gathers the numbers in two
 * ways: from the match's events, and by sampling weapons and opponents after each frame. Both fill
 * one current record, which the end of a level moves to the finished list that Run prints from.
 */
#include "screens/LevelSimulator.h"

#include <chrono>
#include <cmath>
#include <map>
#include <ostream>

#include "ads/AdsManager.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "control/Controller.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "screens/AutoPlayer.h"
#include "match/Game.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "weapons/Explosion.h"
#include "weapons/Weapon.h"

namespace rf {

namespace {

/// Two decimals, so lines stay short and compare exactly between runs.
double Round2(double v) {
    // Scales to hundredths, rounds and scales back: 3.14159 becomes 314.159, then 314, then 3.14.
    return std::round(v * 100.0) / 100.0;
}

/// Collects the record of the level in play from the match controller's flow events.
class LevelRecorder {
  public:
    LevelRecorder(Game& g, bool narrate) : game(g) {
        game.OnFightStart.Add(this, [this, narrate] {
            fightStart = Time::Get().time;
            // Counted when the fight starts, so a wave that never reports its end is included here
            // but has no entry in waveSeconds.
            ++current.waves;
            if (narrate) log::Info("wave {}: fight", current.waves);
        });
        game.OnWaveEnd.Add(this, [this, narrate](float t) {
            // The event passes a point in game time, not a length: an end at 42.5 after a start at
            // 30 gives 12.5 seconds.
            current.waveSeconds.push_back(t - fightStart);
            if (narrate) log::Info("wave {} over after {:.1f} s", current.waves, t - fightStart);
        });
        game.OnPlayerDeath.Add(this, [this, narrate] {
            ++current.playerDeaths;
            if (narrate) log::Info("the player's stickman died");
        });
        game.OnContinue.Add(this, [this, narrate] {
            ++current.continues;
            if (narrate) log::Info("continued after a rewarded advert");
        });
        game.OnLevelEnd.Add(this, [this, narrate](const LevelResult& r) {
            if (narrate) log::Info("level {} {}", r.level + 1, r.win ? "won" : "lost");
            Finish(r);
        });
        MatchEvents& events = *game.events;
        events.OnShot.Add(this, [this](Weapon&) { ++current.shots; });
        events.OnPickup.Add(this, [this](Weapon&) { ++current.pickups; });
        events.OnExplode.Add(this, [this](Explosion&) { ++current.explosions; });
        events.OnAnyDeath.Add(this, [this](CharacterInformation*, CharacterInformation* killer, int w) {
            // Deaths without a killer, outside gameplay or while the level is already being ended
            // are not counted.
            if (!killer || !game.inGameplay || game.flow.callingEndGame) return;
            ++current.allKills;
            // A negative id means a kill without a weapon. Three kills with ids -1, 0 and 4 make
            // allKills 3 and armedKills 2, with one kill each for weapons 0 and 4.
            if (w < 0) return;
            ++current.armedKills;
            ++weaponUse[w].kills;
        });
    }
    // The handlers capture this recorder, so each subscription made in the constructor needs its
    // Remove here.
    ~LevelRecorder() {
        game.OnFightStart.Remove(this);
        game.OnWaveEnd.Remove(this);
        game.OnPlayerDeath.Remove(this);
        game.OnContinue.Remove(this);
        game.OnLevelEnd.Remove(this);
        game.events->OnShot.Remove(this);
        game.events->OnPickup.Remove(this);
        game.events->OnExplode.Remove(this);
        game.events->OnAnyDeath.Remove(this);
    }

    /// After every frame: the time each weapon was held.
    void CountHeld(float dt) {
        // Each owned weapon gets the full frame time: two weapons held through a frame of 0.02 s
        // gain 0.02 each, whoever holds them.
        if (!game.inGameplay) return;
        for (const Ref<Weapon>& r : game.drops.weaponCreated)
            if (const Weapon* w = r.Get(); w && w->owner) weaponUse[w->Definition().id].heldSeconds += dt;
    }

    // Adds up over the whole run, unlike current, which starts again with each level.
    std::map<int, WeaponUse> weaponUse;

    std::vector<LevelRecord> done;
    LevelRecord current;
    // Game time at which the last level ended, 0 until one has; Run measures the time limit from
    // it.
    float levelStart = 0;

    /// After every frame: the opponents' acting and stuck time of that frame.
    void Sample() {
        const float dt = Time::Get().deltaTime;
        // Starts at 1 because slot 0 is not an opponent.
        for (size_t i = 1; i < game.players.size(); ++i) {
            const CharacterInformation* c = game.players[i].Get();
            const AIController* ai = c ? c->GetComponent<AIController>() : nullptr;
            if (!ai) continue;
            // StuckSeconds is a running total, so only its growth since the last frame is added:
            // 1.2 seen before and 1.5 now adds 0.3. When it reads less than before, say 0.1, the
            // count starts over from 0 and adds 0.1.
            float& last = stuckSeen[ai];
            if (ai->StuckSeconds() < last) last = 0;  // a new opponent where an old one was
            current.stuckSeconds += ai->StuckSeconds() - last;
            last = ai->StuckSeconds();
            // Acting: the start delay after every (re)start is idling by design, like a freeze.
            if (ai->enabled() && c->isAlive && !c->freeze && ai->startDelay <= 0 && dt > 0) {
                // Summed over opponents, so three of them acting for one second add three.
                // outerWallSeconds grows only inside this branch and therefore never exceeds it.
                current.opponentSeconds += dt;
                if (ai->OnOuterWall()) current.outerWallSeconds += dt;
            }
        }
    }

  private:
    void Finish(const LevelResult& result) {
        current.level = result.level;
        current.won = result.win;
        // The match paid for the player's stickman as it stands (a continue starts new counters).
        const Controller* pc = game.playerController.Get();
        if (const CharacterInformation* p = pc ? pc->info.Get() : nullptr) {
            current.kills = p->kills;
            current.damage = p->damage;
            current.headshots = p->headShots;
        }
        current.coins = result.reward.total;
        done.push_back(current);
        // Reset only after the copy is stored. weaponUse and stuckSeen are kept, since they run on
        // across levels.
        current = LevelRecord{};
        levelStart = Time::Get().time;
    }

    Game& game;
    float fightStart = 0;
    // Last StuckSeconds seen per controller. The pointer serves only as a key and is not followed
    // through this map.
    std::map<const AIController*, float> stuckSeen;
};

}  // namespace

std::string LevelSimulator::LevelLine(const LevelRecord& r) {
    Json seconds = Json::array();
    for (float s : r.waveSeconds) seconds.push_back(Round2(s));
    Json j = {{"level", r.level},         {"won", r.won},     {"waves", r.waves},
              {"waveSeconds", seconds},   {"kills", r.kills}, {"damage", Round2(r.damage)},
              {"headshots", r.headshots}, {"coins", r.coins}, {"playerDeaths", r.playerDeaths},
              {"continues", r.continues}, {"shots", r.shots}, {"pickups", r.pickups},
              {"explosions", r.explosions}, {"allKills", r.allKills}, {"armedKills", r.armedKills}};
    j["stuckSeconds"] = Round2(r.stuckSeconds);
    j["opponentSeconds"] = Round2(r.opponentSeconds);
    j["outerWallSeconds"] = Round2(r.outerWallSeconds);
    // The key is present only for a level ended by the time limit; readers should take its absence
    // as false.
    if (r.stalled) j["stalled"] = true;
    return j.dump();
}

std::string LevelSimulator::SummaryLine(int levels, int won, double gameSeconds, double wallSeconds) {
    Json s = {{"levels", levels},
              {"won", won},
              {"gameSeconds", Round2(gameSeconds)},
              {"wallSeconds", Round2(wallSeconds)},
              {"simSecondsPerWallSecond", wallSeconds > 0 ? Round2(gameSeconds / wallSeconds) : 0.0}};
    return Json{{"summary", s}}.dump();
}

std::string LevelSimulator::WeaponLine(const std::map<int, WeaponUse>& use,
                                       const std::map<int, std::string>& names) {
    Json perMinute = Json::object(), held = Json::object();
    for (const auto& [id, u] : use) {
        // An id without a known name is still reported: id 7 appears as "weapon 7".
        auto it = names.find(id);
        const std::string name = it != names.end() ? it->second : "weapon " + std::to_string(id);
        held[name] = Round2(u.heldSeconds);
        // 3 kills in 45 held seconds give 3 * 60 / 45 = 4 per minute. A weapon with no held time
        // is listed under secondsHeld only, which avoids dividing by zero.
        if (u.heldSeconds > 0) perMinute[name] = Round2(u.kills * 60.0 / u.heldSeconds);
    }
    return Json{{"weapons", {{"killsPerMinuteHeld", perMinute}, {"secondsHeld", held}}}}.dump();
}

void LevelSimulator::EnsureAdsManager(Runtime& runtime) {
    // The start-up scene's manager survives into the gameplay scene; a headless run starts without it.
    if (AdsManager::Instance) return;
    AdsManager* ads = runtime.scene().CreateObject("AdsManager")->AddComponent<AdsManager>();
    // The ids have to be set before the load call below, which is what puts them to use.
    ads->admobID.interstitial = "sim-interstitial";
    ads->admobID.rewarded = "sim-rewarded";
    ads->admobID.banner = "sim-banner";
    ads->LoadAdsWhenLoadID();
}

int LevelSimulator::Run(Runtime& runtime, const Settings& settings, std::ostream& out) {
    // A fresh save: a fresh install's level, coins and weapons, and nothing written to the real profile.
    MemoryPreferenceStore store;
    // The temporary store is a local object, so each return from here on must first put the
    // previous store back, or Prefs would refer to a destroyed one.
    IPreferenceStore* previous = &Prefs();
    SetPrefs(&store);
    // The game and the simulated adverts draw from separate sources, so both are seeded; otherwise
    // one of them would still vary between runs with equal settings.
    Random::Global().Seed(settings.seed);
    DefaultSimulatedAdService().Reseed(settings.seed);

    EnsureAdsManager(runtime);
    // Set before LoadScene, so that the game created by the scene finds it.
    Game::startInGameplay = true;
    if (!runtime.LoadScene(settings.scene)) {
        SetPrefs(previous);
        return 1;
    }
    Game* game = Game::In(runtime.scene());
    // A frame may destroy the match controller. This Ref shows it, which the plain pointer can't,
    // and is tested after each frame.
    const Ref<Game> alive(game);
    if (!AutoPlayer::AttachTo(game)) {
        SetPrefs(previous);
        return 1;
    }

    int exitCode = 0;
    {
        // Has a block of its own so that its handlers are removed before the save is switched
        // back.
        LevelRecorder recorder(*game, settings.narrate);
        const auto wallStart = std::chrono::steady_clock::now();
        const double gameStart = Time::Get().time;
        size_t printed = 0;
        int frame = 0;
        while (static_cast<int>(recorder.done.size()) < settings.levels) {
            // A frame that returns false ends the run early but not as a failure: the exit code
            // stays 0 and the levels finished so far are reported.
            if (!runtime.Frame(settings.frameTime)) break;
            // Both samplers run after the frame, so the delta time they read is that of the frame
            // just played.
            recorder.CountHeld(Time::Get().deltaTime);
            recorder.Sample();
            if (settings.afterFrame) settings.afterFrame(++frame);
            if (!alive) {
                log::Error("simulate: the match controller is gone");
                exitCode = 1;
                break;
            }
            for (; printed < recorder.done.size(); ++printed)
                out << LevelLine(recorder.done[printed]) << std::endl;  // whole lines, even if killed
            // Measured in game time since the last level ended: with a limit of 300 and a previous
            // end at 120, the level is cut off in the first frame past 420. The other two
            // conditions keep a level that is already ending from being ended twice.
            if (Time::Get().time - recorder.levelStart > settings.levelTimeLimit && game->inGameplay &&
                !game->flow.callingEndGame) {
                log::Warning("simulate: level {} ran past {} s of game time; ending it as lost",
                             game->gameSession->Level(), settings.levelTimeLimit);
                // Marked before EndGame, because the level-end event stores the current record and
                // starts an empty one; a later mark could land on the next level.
                recorder.current.stalled = true;
                // What holds the wave open, for whoever looks into it.
                for (const Ref<CharacterInformation>& p : game->players)
                    if (const CharacterInformation* c = p.Get()) {
                        const Vec3 at = c->mainRig ? c->mainRig->position() : c->transform().position();
                        log::Warning("simulate:   '{}' alive {} frozen {} at ({:.1f}, {:.1f})", c->name(), c->isAlive,
                                     c->freeze, at.y, at.z);
                    }
                game->EndGame();
            }
        }
        // Both breaks leave the loop ahead of its printing, so a level that finished in that last
        // frame is written here.
        for (; printed < recorder.done.size(); ++printed) out << LevelLine(recorder.done[printed]) << std::endl;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        int won = 0;
        for (const LevelRecord& r : recorder.done) won += r.won ? 1 : 0;
        // Names come from the weapon pool; WeaponLine makes one up from the id for a weapon that
        // isn't in it.
        std::map<int, std::string> names;
        for (const auto& t : game->weaponPool)
            if (const Weapon* w = t ? t->Root().GetComponent<Weapon>() : nullptr) names[w->Definition().id] = w->Definition().itemName;
        out << WeaponLine(recorder.weaponUse, names) << '\n';
        out << SummaryLine(static_cast<int>(recorder.done.size()), won, Time::Get().time - gameStart, wall)
            << std::endl;
    }
    SetPrefs(previous);
    return exitCode;
}

}  // namespace rf
