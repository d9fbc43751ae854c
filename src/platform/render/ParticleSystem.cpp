#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewMapping.h"

namespace rf {

static uint64_t gParticleSeed = 0x5eed;

template <class Fn>
void ParticleSystem::ForFamily(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Depth first, as GetComponentsInChildren lists them, without building the list: every projectile
    // restarts its impact effect once.
    struct Walk {
        static void Visit(const GameObject& o, Fn& f) {
            for (const auto& c : o.Components())
                if (auto* p = ComponentCast<ParticleSystem>(c.get())) f(*p);
            for (Transform* k : o.transform.children()) Visit(k->gameObject(), f);
        }
    };
    Walk::Visit(gameObject(), fn);
}

void ParticleSystem::Awake() {
    // Own stream: effects never shift the game's random sequence.
    rngState = gParticleSeed++;
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    playing = false;
    particles.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& p) {
        if (p.playing) return;
        p.playing = true;
        p.cycleTime = 0;
        p.emitCarry = 0;
        p.nextBurst = 0;
        std::sort(p.bursts.begin(), p.bursts.end(),
                  [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForFamily(withChildren, [clear](ParticleSystem& p) {
        p.playing = false;
        if (clear) p.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& p) { p.particles.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
    Stop(withChildren, true);
    Play(withChildren);
}

void ParticleSystem::Emit(int count) {
    const size_t have = particles.size();
    const int room = maxParticles - static_cast<int>(have);
    const int n = std::min(count, room);
    if (n <= 0) return;
    // A burst grows the list once; a steady rate still grows it geometrically, up to the cap.
    const size_t need = have + static_cast<size_t>(n);
    if (need > particles.capacity())
        particles.reserve(std::max(need, std::min(static_cast<size_t>(maxParticles), 2 * particles.capacity())));
    // The object does not move while it emits: one look at its pose serves the whole burst.
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f);
    const Quat rot = transform().rotation();
    const Vec3 origin = transform().position();
    const float lifetime = std::max(0.01f, startLifetime);
    for (int i = 0; i < n; ++i) {
        // A direction within the cone around forward: tilt from forward, then spin around it.
        const float tilt = RandomRange(0.0f, cone) * kDeg2Rad;
        const float spin = RandomRange(0.0f, 2 * kPi);
        const Vec3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
        const Vec3 dir = rot * local;
        Particle& p = particles.emplace_back();
        p.position = origin;
        if (shapeRadius > 0) p.position += dir * RandomRange(0.0f, shapeRadius);
        p.velocity = dir * startSpeed;
        p.lifetime = lifetime;
        p.size = startSize;
        p.color = startColor;
    }
}

float ParticleSystem::RandomRange(float lo, float hi) {
    uint64_t z = (rngState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // 24 bits over 2^24 - 1 reaches both ends.
    const float u = static_cast<float>(static_cast<uint32_t>(z >> 40)) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * u;
}

void ParticleSystem::Update() {
    Simulate(Time::Get().deltaTime);
    if (destroyWhenDone && !IsAlive() && !gameObject().IsDestroyed()) {
        const GameObject& o = gameObject();
        if (OnlyFinishedEffects(o))
            Destroy(&gameObject());
        else if (std::any_of(o.Components().begin(), o.Components().end(),
                             [](const auto& c) { return !ComponentCast<ParticleSystem>(c.get()); }))
            destroyWhenDone = false;  // something else lives here: its owner decides when it goes
    }
}

bool ParticleSystem::OnlyFinishedEffects(const GameObject& o) const {
    for (const auto& c : o.Components()) {
        const auto* p = ComponentCast<ParticleSystem>(c.get());
        if (!p || p->IsAlive()) return false;
    }
    for (const Transform* k : o.transform.children())
        if (!OnlyFinishedEffects(k->gameObject())) return false;
    return true;
}

void ParticleSystem::Simulate(float dt) {
    // Most systems wait idle on their projectile or crate for the one moment they play.
    if (dt <= 0 || (particles.empty() && !playing)) return;
    if (!particles.empty()) {
        // One pass ages, moves and drops the spent, keeping the order of the rest.
        const Vec3 gdt = ProjectSettings::Current().gravity * gravityModifier * dt;
        size_t kept = 0;
        for (size_t i = 0, n = particles.size(); i < n; ++i) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) continue;
            p.velocity += gdt;
            p.position += p.velocity * dt;
            if (kept != i) particles[kept] = p;
            ++kept;
        }
        particles.resize(kept);
    }

    if (!playing) return;
    float cycle = std::max(0.01f, duration);
    float t = cycleTime + dt;
    // Bursts and rate emission up to the end of the cycle, then wrap or stop.
    while (true) {
        float end = std::min(t, cycle);
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= end) Emit(bursts[nextBurst++].count);
        emitCarry += rateOverTime * (end - cycleTime);
        int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
        cycleTime = end;
        if (t < cycle) break;
        if (!looping) {
            playing = false;
            break;
        }
        t -= cycle;
        cycleTime = 0;
        nextBurst = 0;
    }
}

void ParticleSystem::Draw(DrawList& list, const ViewMapping& view, float alpha) {
    if (particles.empty()) return;
    float k = view.PixelsPerUnit();
    list.Begin(SortingLayerIndex(), sortingOrder, view.Depth(transform().position()), sprite.get());
    for (const Particle& p : particles) {
        float f = Clamp01(p.age / p.lifetime);
        Color c = p.color * Color::Lerp(Color::White(), endColor, f);
        c.a *= alpha;
        if (c.a <= 0.002f) continue;
        float half = p.size * Lerp(1.0f, endSize, f) * 0.5f * k;
        Vec2 s = view.WorldToScreen(p.position);
        list.Rect({s.x - half, s.y - half}, {s.x + half, s.y + half}, c);
    }
}

}  // namespace rf
