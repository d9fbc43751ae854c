#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ProjectSettings.h"
#include "engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewMapping.h"

namespace rf {

static uint64_t gParticleSeed = 0x5eed;

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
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
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->playing) continue;
        p->playing = true;
        p->cycleTime = 0;
        p->emitCarry = 0;
        p->nextBurst = 0;
        std::sort(p->bursts.begin(), p->bursts.end(),
                  [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->playing = false;
        if (clear) p->particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->particles.clear();
}

void ParticleSystem::Restart(bool withChildren) {
    Stop(withChildren, true);
    Play(withChildren);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle p;
    // A direction within the cone around forward: tilt from forward, then spin around it.
    float tilt = RandomRange(0.0f, std::clamp(coneAngle, 0.0f, 180.0f)) * kDeg2Rad;
    float spin = RandomRange(0.0f, 2 * kPi);
    Vec3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
    Quat rot = transform().rotation();
    Vec3 dir = rot * local;
    p.position = transform().position();
    if (shapeRadius > 0) p.position += dir * RandomRange(0.0f, shapeRadius);
    p.velocity = dir * startSpeed;
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles.push_back(p);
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
}

void ParticleSystem::Simulate(float dt) {
    // Most systems wait idle on their projectile or crate for the one moment they play.
    if (dt <= 0 || (particles.empty() && !playing)) return;
    Vec3 g = ProjectSettings::Current().gravity * gravityModifier;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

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
