// Whole-match cost against its physics: the gameplay scene played headless with the computer on every
// side, as `ragfight --simulate` plays it, timed per physics step, and in the same run plain Bullet stepping
// the same bodies from the same states (see PlainReplay.h). Each frame's steps are replayed right after the
// frame, so only a step whose bodies changed within that same frame is left out of the plain side, and the
// snapshots' own cost is taken off the game's time. Segments of 60 frames are compared; the result is the
// median of the segments' ratios, so a burst of load on the machine spoils one segment rather than the
// figure:
//
//   match overhead ratio R        R = median over segments of (game us/step / plain us/step)
//
//   build/bench/bench_match [measured frames=7200] [seed=1] [data folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RuntimeBuilder.h"
#include "PlainReplay.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "screens/AutoPlayer.h"
#include "screens/LevelSimulator.h"
#include "match/Game.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"

using namespace rf;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 300;
constexpr int kSegmentFrames = 60;

using bench::Mean;
}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(kSegmentFrames, std::atoi(argv[1])) : 7200;
    uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::string data = argc > 3 ? argv[3] : RAGFIGHT_DATA_DIR;
    log::SetQuiet(true);

    MemoryPreferenceStore store;
    SetPrefs(&store);
    PhysicsWorld world;
    Runtime runtime;
    RuntimeOptions build;
    build.content = {data};
    build.seed = seed;
    BuildRuntime(runtime, world, build);
    DefaultSimulatedAdService().Reseed(seed);

    LevelSimulator::EnsureAdsManager(runtime);
    Game::startInGameplay = true;
    if (!runtime.LoadScene("gameplay") || !AutoPlayer::AttachTo(Game::In(runtime.scene()))) {
        std::fprintf(stderr, "cannot start the gameplay scene from %s\n", data.c_str());
        return 1;
    }
    for (int i = 0; i < kWarmupFrames; ++i) runtime.Frame(kFrame);

    bench::PlainReplay replay(world);
    double gameUs = 0;
    int gameSteps = 0;
    const long placedBefore = world.PlacedByHandCount();
    std::vector<double> plain;
    std::vector<double> segmentRatios;  // game over plain per segment: a load spike spoils one, not the mean
    for (int done = 0; done < frames; done += kSegmentFrames) {
        double segmentUs = 0;
        int segmentSteps = 0;
        std::vector<double> segmentPlain;
        for (int f = 0; f < kSegmentFrames; ++f) {
            // Each frame's steps replay at once, before the match can add or remove a body.
            const bench::PlainReplay::Timed frame = replay.Record([&] { runtime.Frame(kFrame); });
            segmentUs += frame.us;
            segmentSteps += frame.steps;
            std::vector<double> us = replay.Replay();
            segmentPlain.insert(segmentPlain.end(), us.begin(), us.end());
        }
        gameUs += segmentUs;
        gameSteps += segmentSteps;
        plain.insert(plain.end(), segmentPlain.begin(), segmentPlain.end());
        // A segment pairs when nearly all its steps replayed (a step whose bodies changed within its own
        // frame cannot).
        if (segmentSteps > 0 && 4 * static_cast<int>(segmentPlain.size()) >= 3 * segmentSteps)
            segmentRatios.push_back((segmentUs / segmentSteps) / Mean(segmentPlain));
    }
    double g = gameSteps ? gameUs / gameSteps : 0, b = Mean(plain);
    std::printf("match: %d bodies at the end, %d steps, %zu replayed plain, %.2f bodies placed by hand a step\n",
                world.BodyCount(), gameSteps, plain.size(),
                static_cast<double>(world.PlacedByHandCount() - placedBefore) / std::max(1, gameSteps));
    std::printf("game us/step %.1f plain us/step %.1f (ratio of the means %.3f)\n", g, b, b > 0 ? g / b : 0);
    std::printf("Bullet inside the game us/step %.1f\n", replay.InGameBulletUs());
    // The median of the segments' own ratios: each pairs a second of the game with its own plain replay.
    std::sort(segmentRatios.begin(), segmentRatios.end());
    double median = segmentRatios.empty() ? 0 : segmentRatios[segmentRatios.size() / 2];
    std::printf("%zu paired segments\n", segmentRatios.size());
    std::printf("match overhead ratio %.3f\n", median);
    SetPrefs(nullptr);
    return 0;
}
