// The pinned match: the first level of `ragfight --simulate 2 --seed 7`, played headless, with a hash of
// the whole world state (every body's pose and velocity, every stickman's health, the scores and coins)
// compared every kCheckEvery frames against tests/fixtures/pinned-match/seed7-level1.txt. Any change in
// behaviour fails here with the first frame that differs and which part of the state moved.
//
// A change that is meant to alter play re-records the file with one command, then commit it:
//
//     RAGFIGHT_RECORD_MATCH_HASH=1 ./build/tests/test_match --gtest_filter='PinnedMatch.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/RuntimeBuilder.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "match/Game.h"
#include "match/LevelSimulator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "progress/PersistenData.h"

namespace rf::test {
namespace {

// Plays one seeded level and compares digests of its state with a recorded text file. Play builds
// its own runtime and collects the digests through the simulator's afterFrame callback, while
// HashWorld keeps three separate digests so that a failure can name the part that moved. The test
// then either writes the result and skips, or reads the file and compares frame by frame up to the
// first difference. Changing the seed or the interval makes the recorded file out of date.
constexpr uint64_t kSeed = 7;
constexpr int kCheckEvery = 120;  // frames (2 s of game time)
const char* const kRecordVariable = "RAGFIGHT_RECORD_MATCH_HASH";
// The seed is spelled out here and in the header text of Write, so neither follows a change of
// kSeed.
const std::string kFile = RAGFIGHT_TEST_FIXTURES "/pinned-match/seed7-level1.txt";

/// FNV-1a over the exact bits of every value, so the smallest change in a float shows.
class Hash {
  public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Xor comes before the multiply, and the product wraps modulo 2^64, which unsigned
        // arithmetic defines.
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    void Float(float f) {
        // Copying the bits means that 0.0 and -0.0 hash differently although they compare equal.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Vec(Vec3 v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void Text(const std::string& s) {
        // The length goes in first, so "ab" then "c" cannot feed the same bytes as "a" then "bc".
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h; }

  private:
    uint64_t h = 0xcbf29ce484222325ull;
};

struct WorldHash {
    uint64_t bodies = 0, health = 0, scores = 0;
    bool operator==(const WorldHash&) const = default;
};

WorldHash HashWorld(const Scene& scene, const Game& game, int coins) {
    Hash bodies, health, scores;
    for (const Rigidbody* b : scene.FindObjectsOfType<Rigidbody>(true)) {
        // With the path in the digest, a body that is renamed, moved in the hierarchy or visited
        // in another order also changes the result.
        bodies.Text(b->transform().Path());
        bodies.Vec(b->position());
        const Quat q = b->rotation();
        bodies.Float(q.x);
        bodies.Float(q.y);
        bodies.Float(q.z);
        bodies.Float(q.w);
        bodies.Vec(b->velocity());
        bodies.Vec(b->angularVelocity());
    }
    for (const CharacterHealth* h : scene.FindObjectsOfType<CharacterHealth>(true)) {
        health.Text(h->transform().Path());
        health.Float(h->currentHealth);
        health.Float(h->maxHealth);
    }
    for (const CharacterInformation* c : scene.FindObjectsOfType<CharacterInformation>(true)) {
        scores.Text(c->transform().Path());
        scores.Int(c->isAlive);
        scores.Int(c->kills);
        scores.Int(c->headShots);
        scores.Float(c->damage);
        scores.Int(c->waves);
    }
    // Without a session the level and points are simply left out, so a frame before the match can
    // be hashed too.
    if (game.gameSession) {
        scores.Int(game.gameSession->Level());
        scores.Float(game.gameSession->CurrentLevelPoint());
    }
    scores.Int(coins);
    return {bodies.value(), health.value(), scores.value()};
}

struct Pinned {
    std::string levelLine;
    // Ordered by frame: the comparison relies on this to meet the earliest difference first, and
    // rbegin() is the last frame.
    std::map<int, WorldHash> frames;
};

std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// False when the file cannot be opened or holds no frame line; a level line alone is not a
// recording.
bool Read(Pinned& out) {
    std::ifstream in(kFile);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "level") {
            // Skips the blank after the keyword and takes the rest of the line with its inner
            // spaces, because the text is compared exactly.
            std::getline(s >> std::ws, out.levelLine);
        } else if (kind == "frame") {
            int frame = 0;
            std::string b, h, c;
            s >> frame >> b >> h >> c;
            // Hashes are read in base 16, matching Hex: "frame 120 ff 1a 0" becomes frames[120] =
            // {255, 26, 0}.
            out.frames[frame] = {std::stoull(b, nullptr, 16), std::stoull(h, nullptr, 16),
                                 std::stoull(c, nullptr, 16)};
        }
    }
    return !out.frames.empty();
}

void Write(const Pinned& p) {
    std::ofstream out(kFile);
    out << "# World-state hashes of the first level of `ragfight --simulate 2 --seed 7`, every "
        << kCheckEvery
        << " frames\n# (bodies, health, scores), written by tests/match/PinnedMatchTest.cpp. Re-record after "
           "a\n"
        << "# change meant to alter play:\n"
        << "#   " << kRecordVariable << "=1 ./build/tests/test_match --gtest_filter='PinnedMatch.*'\n"
        << "level " << p.levelLine << '\n';
    for (const auto& [frame, h] : p.frames)
        out << "frame " << frame << ' ' << Hex(h.bodies) << ' ' << Hex(h.health) << ' ' << Hex(h.scores)
            << '\n';
}

/// The level played exactly as `--simulate` plays it, with the world hashed on every checked frame and on
/// the level's last frame.
Pinned Play() {
    // Declared before the runtime that is built on it, so that it is destroyed after it.
    PhysicsWorld world;
    Runtime runtime;
    RuntimeOptions build;
    build.content = {RAGFIGHT_DATA_DIR};
    BuildRuntime(runtime, world, build);

    Pinned got;
    Ref<Game> listened;
    bool ended = false;
    LevelSimulator::Settings settings;
    settings.levels = 1;
    settings.seed = kSeed;
    settings.afterFrame = [&](int frame) {
        Game* game = Game::instance.Get();
        if (!game) return;
        // The listener can only be attached once a Game exists, hence from inside the callback.
        // Comparing with the current instance adds it once per Game, not once per frame.
        if (listened.Get() != game) {
            listened = game;
            game->OnLevelEnd.Add(&got, [&ended](int, bool) { ended = true; });
        }
        // Every checked frame, and the level's last one: the simulator stops right after it.
        if (frame % kCheckEvery == 0 || ended)
            got.frames[frame] = HashWorld(runtime.scene(), *game, PersistenData::Coin());
    };
    std::ostringstream out;
    log::SetQuiet(true);
    const int code = LevelSimulator::Run(runtime, settings, out);
    log::SetQuiet(false);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ended) << "the level never ended";
    // The listener refers to the local variable ended, so it has to go before this function
    // returns; &got is the key it was added under.
    if (Game* game = listened.Get()) game->OnLevelEnd.Remove(&got);
    std::getline(std::istringstream(out.str()), got.levelLine);
    // This test has no fixture, so the global state that MatchTest::TearDown would reset is put
    // back here.
    Game::startInGameplay = false;
    ProjectSettings::Current() = ProjectSettings{};
    Time::Get().SetTimeScale(1);
    return got;
}

TEST(PinnedMatch, FirstLevelOfSeedSevenPlaysAsRecorded) {
    const Pinned got = Play();
    // Stands before the recording branch, so a run cut short cannot overwrite the file. It also
    // ensures that rbegin() below has an entry.
    ASSERT_GT(got.frames.size(), 2u) << "the level ended before its second check";

    // Only the exact value "1" records. The skip leaves the test, so a recording run compares
    // nothing.
    if (const char* v = std::getenv(kRecordVariable); v && std::string(v) == "1") {
        Write(got);
        GTEST_SKIP() << "recorded " << got.frames.size() << " frames into " << kFile;
    }

    Pinned want;
    ASSERT_TRUE(Read(want)) << "no recorded hashes in " << kFile << "; record them with " << kRecordVariable
                            << "=1";
    // Walks the recorded frames only; extra frames from a longer level show up in the last-frame
    // check after the loop.
    for (const auto& [frame, w] : want.frames) {
        auto it = got.frames.find(frame);
        if (it == got.frames.end()) {
            ADD_FAILURE() << "frame " << frame << ": the level ended at frame " << got.frames.rbegin()->first
                          << ", before this recorded frame";
            break;
        }
        const WorldHash& g = it->second;
        if (g == w) continue;
        // Game time at 60 frames a second: frame 240 is reported as 4 s.
        ADD_FAILURE() << "frame " << frame << " (" << frame / 60.0
                      << " s): the world differs from the recording in"
                      << (g.bodies != w.bodies ? " bodies" : "") << (g.health != w.health ? " health" : "")
                      << (g.scores != w.scores ? " scores" : "")
                      << ". If the change is meant, re-record with " << kRecordVariable << "=1.";
        break;  // later frames follow from this one
    }
    EXPECT_EQ(got.frames.rbegin()->first, want.frames.rbegin()->first) << "the level's last frame";
    EXPECT_EQ(got.levelLine, want.levelLine) << "the level's line as --simulate prints it";
}

}  // namespace
}  // namespace rf::test
