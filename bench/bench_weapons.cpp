// Weapons' cost, three figures:
//
//   simulation with weapons: quick-play levels played unattended (as `ragfight --simulate`), with the
//   game seconds per wall second and what the weapons did (shots, explosions);
//
//   stress: four stickmen on a closed arena, stepped with 100 projectiles and 20 crates in flight, against
//   the same scene without them, in alternating segments of one run so both see the same machine. Each of
//   the 100 projectile slots keeps its kind (of every 20: 12 bouncing bullets, 5 bullets, 3 grenades) and
//   is filled again before the next frame when its projectile ends (bullets end at the first wall or
//   stickman), so 100 are in flight at the start of every measured frame. Here grenades carry no blast and
//   nothing shoots the crates, so the same 20 crates stay in the air (one that came down is lifted again).
//   The whole frame is timed: the projectiles' swept rays, contacts, effects, the stickmen they knock about,
//   and the starting and ending of the ones replaced all count;
//
//   stress with blasts: the same, but grenades blow up as in play (on a stickman, at rest, at their
//   time-out) and their blasts set off the crates they reach, which are replaced too. Reported beside the
//   goal, not against it: it measures blasts, not flight.
//
//   simulation with weapons R x real time (levels L, shots S, explosions E)
//   stress plain us/frame P weapons us/frame W
//   stress cost ratio C          C = W / P (goal: at most 2)
//   stress with blasts plain us/frame P2 weapons us/frame W2 ratio C2 (B blasts per frame)
//
//   build/bench/bench_weapons [levels=10] [seed=1] [data folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RuntimeBuilder.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "screens/LevelSimulator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Prefs.h"
#include "weapons/BombCrate.h"
#include "weapons/BounceBullet.h"
#include "weapons/Explosion.h"
#include "weapons/Bullet.h"
#include "weapons/Grenade.h"
#include "weapons/WeaponEvents.h"

using namespace rf;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kProjectiles = 100;
constexpr int kCrates = 20;
constexpr int kSegmentFrames = 120;
constexpr int kSegments = 8;  // per side, alternating
constexpr float kArenaHalfWidth = 14, kArenaHeight = 14;
constexpr int kFirstLayer = 9;
/// Projectiles and crates fly on layers that pass through each other, so the crates stay in the air
/// instead of blowing up at the first shot.
constexpr int kShotLayer = 13, kCrateLayer = 14;

void Simulation(int levels, uint64_t seed, const std::string& data) {
    PhysicsWorld world;
    Runtime runtime;
    RuntimeOptions build;
    build.content = {data};
    BuildRuntime(runtime, world, build);
    LevelSimulator::Settings s;
    s.levels = levels;
    s.seed = seed;
    std::ostringstream lines;
    LevelSimulator::Run(runtime, s, lines);
    int shots = 0, explosions = 0;
    double speed = 0;
    std::istringstream in(lines.str());
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        if (j.contains("shots")) shots += j["shots"].get<int>();
        if (j.contains("explosions")) explosions += j["explosions"].get<int>();
        if (j.contains("summary")) speed = j["summary"]["simSecondsPerWallSecond"].get<double>();
    }
    std::printf("simulation with weapons %.1f x real time (levels %d, shots %d, explosions %d)\n", speed, levels,
                shots, explosions);
}

/// The stress arena: a closed box, four stickmen standing in it, and the templates to keep it busy.
struct Arena {
    Runtime runtime;
    PhysicsWorld world;
    std::shared_ptr<Template> bullet, bounce, grenade, crate;
    std::vector<Ref<Bullet>> shots;
    std::vector<Ref<BombCrate>> crates;
    Random random{7};
    /// Whether grenades blow up as in play.
    bool blasts = false;
    int blown = 0;
    /// The arena's projectiles and crates report here, as a match's do.
    std::shared_ptr<WeaponEvents> events = std::make_shared<WeaponEvents>();

    explicit Arena(const std::string& data) {
        RuntimeOptions build;
        build.content = {data};
        build.adjustSettings = [](ProjectSettings& settings) {
            settings.SetLayersCollide(kShotLayer, kCrateLayer, false);
            settings.SetLayersCollide(kShotLayer, kShotLayer, false);
        };
        BuildRuntime(runtime, world, build);
        Scene& scene = runtime.scene();
        auto box = [&](Vec3 at, Vec3 size) {
            GameObject* o = scene.CreateObject("Wall");
            o->tag = "Ground";
            o->transform.SetPosition(at);
            o->AddComponent<BoxCollider>()->size = size;
        };
        box({0, -0.5f, 0}, {1, 1, 2 * kArenaHalfWidth + 2});
        box({0, kArenaHeight + 0.5f, 0}, {1, 1, 2 * kArenaHalfWidth + 2});
        box({0, kArenaHeight / 2, kArenaHalfWidth + 0.5f}, {1, kArenaHeight, 1});
        box({0, kArenaHeight / 2, -kArenaHalfWidth - 0.5f}, {1, kArenaHeight, 1});
        auto stickman = runtime.assets().Load<Template>("templates/stickman.json");
        bullet = runtime.assets().Load<Template>("templates/projectiles/bullet.json");
        bounce = runtime.assets().Load<Template>("templates/projectiles/bounce_bullet.json");
        grenade = runtime.assets().Load<Template>("templates/projectiles/grenade.json");
        crate = runtime.assets().Load<Template>("templates/crate.json");
        if (!stickman || !bullet || !bounce || !grenade || !crate) {
            std::fprintf(stderr, "bench_weapons: templates missing under %s\n", data.c_str());
            std::exit(1);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* go = Instantiate(*stickman, Vec3{0, 0, -6.0f + 4.0f * i}, Quat::Identity());
            std::vector<GameObject*> stack{go};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->SetLayer(kFirstLayer + i);
                for (Transform* k : o->transform.children()) stack.push_back(&k->gameObject());
            }
            // Nobody dies while measured, and a blast only throws them about.
            if (auto* h = go->GetComponentInChildren<CharacterHealth>(true)) h->Respawn(1e9f);
        }
        for (int i = 0; i < 120; ++i) runtime.Frame(kFrame);
        events->OnExplode.Add(this, [this](Explosion&) { ++blown; });
    }
    ~Arena() { events->OnExplode.Remove(this); }

    /// Projectiles flying in all directions across the arena, harmless to each other.
    void KeepProjectiles() {
        shots.resize(kProjectiles);
        for (int i = 0; i < kProjectiles; ++i) {
            if (shots[i] && !shots[i]->spent()) continue;
            // A slot keeps its kind, so the mix holds however long each kind lasts.
            const int kind = i % 20;
            const auto& t = kind < 12 ? bounce : kind < 17 ? bullet : grenade;
            const Vec3 at{0, random.Range(2.0f, kArenaHeight - 2), random.Range(-kArenaHalfWidth + 1, kArenaHalfWidth - 1)};
            const float a = random.Range(0.0f, 360.0f);
            Bullet* b = Instantiate(*t, at, Quat::Euler(a, 0, 0))->GetComponent<Bullet>();
            if (auto* g = dynamic_cast<Grenade*>(b)) {
                g->bounceCount = 1000000;  // not blowing up on the floor
                if (!blasts) g->explode.Reset();
                if (Rigidbody* r = g->body()) r->SetUseGravity(true);
            }
            if (auto* bb = dynamic_cast<BounceBullet*>(b)) bb->bounceCount = 1000000;
            b->SetBullet(1, nullptr);
            b->events = events;
            b->gameObject().SetLayer(kShotLayer);
            shots[i] = b;
        }
    }
    /// Crates falling from the top; one that came down is lifted again, so 20 are always in the air.
    void KeepCrates() {
        std::erase_if(crates, [](const Ref<BombCrate>& c) { return !c; });
        for (const Ref<BombCrate>& c : crates)
            if (c->transform().position().y < 1.5f) {
                c->transform().SetPosition({0, kArenaHeight - 1.5f, c->transform().position().z});
                if (Rigidbody* r = c->GetComponent<Rigidbody>()) r->SetVelocity({});
            }
        while (static_cast<int>(crates.size()) < kCrates) {
            const Vec3 at{0, random.Range(3.0f, kArenaHeight - 1.5f), random.Range(-kArenaHalfWidth + 1, kArenaHalfWidth - 1)};
            GameObject* c = Instantiate(*crate, at, Quat::Identity());
            c->SetLayer(kCrateLayer);
            BombCrate* box = c->GetComponent<BombCrate>();
            box->events = events;
            crates.emplace_back(box);
        }
    }
    void Clear() {
        for (const Ref<Bullet>& b : shots)
            if (b) Destroy(&b->gameObject());
        for (const Ref<BombCrate>& c : crates)
            if (c) Destroy(&c->gameObject());
        shots.clear();
        crates.clear();
        // Blasts and impact effects let go by projectiles outlive them; none may spill into the plain
        // segment that follows.
        for (ParticleSystem* fx : runtime.scene().FindObjectsOfType<ParticleSystem>(true))
            if (!fx->transform().parent()) Destroy(&fx->gameObject());
        runtime.Frame(kFrame);
    }
    /// Wall-clock microseconds per frame over one segment.
    double Segment(bool busy) {
        double us = 0;
        for (int f = 0; f < kSegmentFrames; ++f) {
            if (busy) {
                KeepProjectiles();
                KeepCrates();
            }
            const auto t0 = Clock::now();
            runtime.Frame(kFrame);
            us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        return us / kSegmentFrames;
    }
};

/// Median microseconds per frame of the plain and the busy segments, alternating.
std::pair<double, double> Stress(Arena& arena) {
    std::vector<double> plain, busy;
    for (int i = 0; i < kSegments; ++i) {
        plain.push_back(arena.Segment(false));
        busy.push_back(arena.Segment(true));
        arena.Clear();
    }
    // The median of each side: one slow segment from a busy machine does not decide the figure.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(plain), median(busy)};
}

void Stress(const std::string& data) {
    Arena arena(data);
    const auto [p, w] = Stress(arena);
    std::printf("stress plain us/frame %.1f weapons us/frame %.1f\n", p, w);
    std::printf("stress cost ratio %.3f\n", p > 0 ? w / p : 0.0);
    arena.blasts = true;
    arena.blown = 0;
    const auto [p2, w2] = Stress(arena);
    std::printf("stress with blasts plain us/frame %.1f weapons us/frame %.1f ratio %.3f (%.2f blasts per frame)\n",
                p2, w2, p2 > 0 ? w2 / p2 : 0.0, static_cast<double>(arena.blown) / (kSegments * kSegmentFrames));
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 10;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const std::string data = argc > 3 ? argv[3] : RAGFIGHT_DATA_DIR;
    log::SetQuiet(true);
    MemoryPreferenceStore store;
    SetPrefs(&store);
    Simulation(levels, seed, data);
    Stress(data);
    SetPrefs(nullptr);
    return 0;
}
