// Crowd cost: 4, 8 and 16 stickmen of the match's template fighting on a wide map, all driven by the
// computer opponent, stepped by the whole game (headless frames) and, in the same run, by plain Bullet on
// the same bodies (see PlainReplay.h). One line per count, then how the game's cost grows from 4 to 16
// stickmen against how plain Bullet's grows:
//
//   stickmen N game us/step G plain us/step B
//   crowd scaling ratio R        R = (G16 / G4) / (B16 / B4)
//
//   build/bench/bench_crowd [measured frames per count=1200] [data folder]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RuntimeBuilder.h"
#include "PlainReplay.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "control/AIController.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"

using namespace rf;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 240;  // past the opponents' start delay, into the fight
constexpr int kSegmentFrames = 60;  // game frames recorded before each plain replay
constexpr float kSpacing = 3;       // m between neighbours at the start
constexpr int kFirstLayer = 9;
constexpr float kHealth = 1e6f;  // nobody dies while measured: a limp body costs less than a fighter

struct Result {
    double gameUs = 0, plainUs = 0;
    int bodies = 0;
    long contacts = 0;
};

using bench::Mean;

Result RunCrowd(int count, int frames, const std::string& data) {
    Runtime runtime;
    PhysicsWorld world;
    RuntimeOptions build;
    build.content = {data};
    build.seed = 1;
    // One layer per stickman, as the match gives its four: parts of one stickman do not collide.
    build.adjustSettings = [count](ProjectSettings& settings) {
        for (int i = 0; i < count; ++i) {
            int layer = kFirstLayer + i;
            for (int other = 0; other < 32; ++other) {
                bool hit = other != layer;
                settings.collisionMatrix[layer] = hit ? settings.collisionMatrix[layer] | (1u << other)
                                                      : settings.collisionMatrix[layer] & ~(1u << other);
                settings.collisionMatrix[other] = hit ? settings.collisionMatrix[other] | (1u << layer)
                                                      : settings.collisionMatrix[other] & ~(1u << layer);
            }
        }
    };
    BuildRuntime(runtime, world, build);

    const float width = kSpacing * static_cast<float>(count) + 10;
    Scene& scene = runtime.scene();
    GameObject* ground = scene.CreateObject("Ground");
    ground->tag = "Ground";
    ground->transform.SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1, 1, width};
    for (float side : {-1.0f, 1.0f}) {
        GameObject* wall = scene.CreateObject("Wall");
        wall->tag = "Ground";
        wall->transform.SetPosition({0, 6, side * (width / 2 + 0.5f)});
        wall->AddComponent<BoxCollider>()->size = {1, 12, 1};
    }

    std::shared_ptr<Template> stickman = runtime.assets().Load<Template>("templates/stickman.json");
    if (!stickman) {
        std::fprintf(stderr, "cannot load templates/stickman.json from %s\n", data.c_str());
        std::exit(1);
    }
    std::vector<Ref<CharacterInformation>> all;
    for (int i = 0; i < count; ++i) {
        float z = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kSpacing;
        GameObject* go = Instantiate(*stickman, Vec3{0, 0, z}, Quat::Identity());
        go->name = "Stickman " + std::to_string(i + 1);
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->SetLayer(kFirstLayer + i);
            for (Transform* k : o->transform.children()) stack.push_back(&k->gameObject());
        }
        all.emplace_back(go->GetComponent<CharacterInformation>());
    }
    for (const Ref<CharacterInformation>& c : all) {
        if (CharacterHealth* h = c->GetComponentInChildren<CharacterHealth>(true)) h->Respawn(kHealth);
        if (AIController* ai = c->GetComponent<AIController>()) {
            ai->SetEnabled(true);
            ai->RegisterEnemies(all);
        }
    }

    for (int i = 0; i < kWarmupFrames; ++i) runtime.Frame(kFrame);

    bench::PlainReplay replay(world);
    double gameUs = 0;
    int gameSteps = 0;
    std::vector<double> plain;
    long contacts = 0;
    for (int done = 0; done < frames; done += kSegmentFrames) {
        const bench::PlainReplay::Timed segment = replay.Record([&] {
            for (int f = 0; f < kSegmentFrames; ++f) runtime.Frame(kFrame);
        });
        gameUs += segment.us;
        gameSteps += segment.steps;
        std::vector<double> us = replay.Replay();
        plain.insert(plain.end(), us.begin(), us.end());
        contacts += replay.ContactPoints();
    }
    return {gameSteps ? gameUs / gameSteps : 0, Mean(plain), world.BodyCount(), contacts};
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(kSegmentFrames, std::atoi(argv[1])) : 1200;
    const std::string data = argc > 2 ? argv[2] : RAGFIGHT_DATA_DIR;
    log::SetQuiet(true);
    MemoryPreferenceStore store;
    SetPrefs(&store);

    const int counts[3] = {4, 8, 16};
    Result best[3];
    // Rounds alternate the counts so all see the same machine; the best of each is kept.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) {
            Result r = RunCrowd(counts[i], frames, data);
            if (round == 0 || r.gameUs < best[i].gameUs) best[i].gameUs = r.gameUs;
            if (round == 0 || r.plainUs < best[i].plainUs) best[i].plainUs = r.plainUs;
            best[i].bodies = r.bodies;
            best[i].contacts = r.contacts;
        }
    for (int i = 0; i < 3; ++i)
        std::printf("stickmen %d game us/step %.1f plain us/step %.1f\n", counts[i], best[i].gameUs,
                    best[i].plainUs);
    std::printf("(bodies %d / %d / %d)\n", best[0].bodies, best[1].bodies, best[2].bodies);
    double ratio = (best[2].gameUs / best[0].gameUs) / (best[2].plainUs / best[0].plainUs);
    std::printf("crowd scaling ratio %.3f\n", ratio);
    SetPrefs(nullptr);
    return 0;
}
