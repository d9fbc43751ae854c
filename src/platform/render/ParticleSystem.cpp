/*
 * Simulates and draws particles stored four to a Quad, one per lane, so that one vector operation
 * moves four. The live ones fill lanes 0 to count - 1 without gaps, and `quads` holds just enough
 * Quads for them; Emit and DropSpent both keep this. Each Update ages and moves the particles,
 * drops the spent ones and then emits, so a new particle first moves on the next step. Play must
 * come before timed emission, while Emit also works on a stopped system.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/ViewMapping.h"

namespace rf {

// Each system takes the next value as it awakes, so systems differ from one another, yet a run
// that awakes them in the same order repeats their streams.
static uint64_t gParticleSeed = 0x5eed;

template <class Fn>
void ParticleSystem::ForFamily(bool withChildren, Fn fn) {
    // Without children only this system is visited, even if its object carries others.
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

ParticleSystem::Quad::Quad() {
    for (int l = 0; l < 4; ++l) ClearLane(l);
}

void ParticleSystem::Quad::ClearLane(int l) {
    px[l] = py[l] = pz[l] = vx[l] = vy[l] = vz[l] = age[l] = size[l] = 0;
    // An infinite lifetime keeps a spare lane from ever counting as spent, although Simulate ages
    // it along with the rest.
    lifetime[l] = std::numeric_limits<float>::infinity();
    color[l] = Color{};
}

void ParticleSystem::Quad::CopyLane(int to, const Quad& from, int l) {
    px[to] = from.px[l];
    py[to] = from.py[l];
    pz[to] = from.pz[l];
    vx[to] = from.vx[l];
    vy[to] = from.vy[l];
    vz[to] = from.vz[l];
    age[to] = from.age[l];
    lifetime[to] = from.lifetime[l];
    size[to] = from.size[l];
    color[to] = from.color[l];
}

void ParticleSystem::ClearParticles() {
    quads.clear();
    count = 0;
}

// Drops the particles as well as the playing flag, so nothing old shows when the system is enabled
// again.
void ParticleSystem::OnDisable() {
    playing = false;
    ClearParticles();
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& p) {
        // A system that is already playing keeps its cycle; Restart stops it first to get past
        // this check.
        if (p.playing) return;
        p.playing = true;
        p.cycleTime = 0;
        p.emitCarry = 0;
        p.nextBurst = 0;
        // Simulate walks the bursts with one index and stops at the first that is not yet due, so
        // they must be in time order.
        std::sort(p.bursts.begin(), p.bursts.end(),
                  [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForFamily(withChildren, [clear](ParticleSystem& p) {
        p.playing = false;
        if (clear) p.ClearParticles();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem& p) { p.ClearParticles(); });
}

void ParticleSystem::Restart(bool withChildren) {
    Stop(withChildren, true);
    Play(withChildren);
}

void ParticleSystem::Emit(int emitCount) {
    // With a cap of 100 and 90 alive, a request for 25 yields 10; a full system or a negative
    // request yields nothing.
    const int n = std::min(emitCount, maxParticles - count);
    if (n <= 0) return;
    // A burst grows the list once; a steady rate still grows it geometrically, up to the cap.
    const size_t need = (static_cast<size_t>(count) + static_cast<size_t>(n) + 3) / 4;
    if (need > quads.capacity())
        quads.reserve(std::max(need, std::min((static_cast<size_t>(maxParticles) + 3) / 4, 2 * quads.capacity())));
    // The object does not move while it emits: one look at its pose serves the whole burst.
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f);
    const Quat rot = transform().rotation();
    const Vec3 origin = transform().position();
    const float lifetime = std::max(0.01f, startLifetime);
    for (int i = 0; i < n; ++i, ++count) {
        // A direction within the cone around forward: tilt from forward, then spin around it.
        const float tilt = RandomRange(0.0f, cone) * kDeg2Rad;
        const float spin = RandomRange(0.0f, 2 * kPi);
        const Vec3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
        const Vec3 dir = rot * local;
        Vec3 position = origin;
        // The offset follows the particle's own direction, so the starting points stay inside the
        // cone. A zero radius draws no random number, which leaves the sequence for later
        // particles different.
        if (shapeRadius > 0) position += dir * RandomRange(0.0f, shapeRadius);
        const Vec3 velocity = dir * startSpeed;
        // A Quad is added when the last one is full: particle 8 opens Quad 2 at lane 0. Writing to
        // back() is right only because `quads` has no unused Quads at its end.
        if (count % 4 == 0) quads.emplace_back();
        Quad& q = quads.back();
        const int l = count % 4;
        q.px[l] = position.x;
        q.py[l] = position.y;
        q.pz[l] = position.z;
        q.vx[l] = velocity.x;
        q.vy[l] = velocity.y;
        q.vz[l] = velocity.z;
        q.age[l] = 0;
        q.lifetime[l] = lifetime;
        q.size[l] = startSize;
        q.color[l] = startColor;
    }
}

float ParticleSystem::RandomRange(float lo, float hi) {
    // A SplitMix64 step: the state advances by a fixed odd constant and a mixed copy gives the
    // output, so neighbouring seeds still produce unlike numbers. The top 24 bits fit a float
    // exactly.
    uint64_t z = (rngState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // 24 bits over 2^24 - 1 reaches both ends.
    const float u = static_cast<float>(static_cast<uint32_t>(z >> 40)) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * u;
}

void ParticleSystem::Update() {
    // Most systems wait idle on their projectile or crate: nothing to simulate.
    if (IsAlive()) Simulate(Time::Get().deltaTime);
    // Asked again because Simulate may just have ended the last particle. The IsDestroyed test
    // stops a second system on the same object from destroying it twice.
    if (destroyWhenDone && !IsAlive() && !gameObject().IsDestroyed()) {
        switch (EffectState(gameObject())) {
            case Effect::Finished: Destroy(&gameObject()); break;
            case Effect::Running: break;
            case Effect::NotOnlyParticles: destroyWhenDone = false; break;  // its owner decides when it goes
        }
    }
}

// Looks through the object and everything below it. A running system does not end the search,
// because a component of another type found later must still win; that one returns at once.
ParticleSystem::Effect ParticleSystem::EffectState(const GameObject& o) {
    Effect state = Effect::Finished;
    for (const auto& c : o.Components()) {
        const auto* p = ComponentCast<ParticleSystem>(c.get());
        if (!p) return Effect::NotOnlyParticles;
        if (p->IsAlive()) state = Effect::Running;
    }
    for (const Transform* k : o.transform.children()) {
        const Effect below = EffectState(k->gameObject());
        if (below == Effect::NotOnlyParticles) return below;
        if (below == Effect::Running) state = Effect::Running;
    }
    return state;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0 || !IsAlive()) return;
    if (count > 0) {
        // Every lane moves, the spare ones too, and the spent are dropped after.
        const Vec3 gdt = ProjectSettings::Current().gravity * gravityModifier * dt;
        // Adding a scalar to a zero vector copies it into all four lanes.
        const Lanes step = Lanes{} + dt, gx = Lanes{} + gdt.x, gy = Lanes{} + gdt.y, gz = Lanes{} + gdt.z;
        using Mask = decltype(step < step);
        Mask spent{};
        for (Quad& q : quads) {
            q.age += step;
            spent |= q.age >= q.lifetime;
            // Velocity changes before position and the new velocity is used: from rest, with
            // gravity -10 and a step of 0.1, vy becomes -1 and y moves by -0.1.
            q.vx += gx;
            q.vy += gy;
            q.vz += gz;
            q.px += q.vx * step;
            q.py += q.vy * step;
            q.pz += q.vz * step;
        }
        // The mask gathers expired lanes from all Quads, so the compaction is skipped in steps
        // where nothing expired.
        if (spent[0] | spent[1] | spent[2] | spent[3]) DropSpent();
    }

    // A system stopped without clearing gets this far: its particles live out their time, but no
    // new ones come.
    if (!playing) return;
    // The lower bound makes each wrap take at least 0.01 off t, so the loop ends.
    float cycle = std::max(0.01f, duration);
    float t = cycleTime + dt;
    // Bursts and rate emission up to the end of the cycle, then wrap or stop.
    while (true) {
        // With a cycle of 1, cycleTime 0.9 and a step of 0.3, the first pass emits up to 1.0 and
        // the second from 0 to 0.2.
        float end = std::min(t, cycle);
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= end) Emit(bursts[nextBurst++].count);
        // The fraction is carried over: at 10 per second and steps of 0.016 each adds 0.16, so the
        // first particle comes on the 7th.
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

void ParticleSystem::DropSpent() {
    // Kept in order: the survivors close up over the lanes of the spent.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Quad& from = quads[static_cast<size_t>(i / 4)];
        const int l = i % 4;
        if (from.age[l] >= from.lifetime[l]) continue;
        // `kept` never passes i, so a copy lands only on lanes already read. With 6 particles of
        // which 1 and 4 are spent, 2, 3 and 5 move to 1, 2 and 3, and one Quad remains.
        if (kept != i) quads[static_cast<size_t>(kept / 4)].CopyLane(kept % 4, from, l);
        ++kept;
    }
    count = kept;
    quads.resize(static_cast<size_t>(count + 3) / 4);
    // The tail of the last Quad still holds old particles; uncleared, their ages would set the
    // spent mask in later steps.
    if (count % 4 != 0)
        for (int l = count % 4; l < 4; ++l) quads.back().ClearLane(l);
}

void ParticleSystem::Draw(DrawList& list, const ViewMapping& view, float alpha) {
    if (count == 0) return;
    float k = view.PixelsPerUnit();
    // The whole system is one item at the depth of its transform, so particles overlap in emission
    // order, not by their own depth.
    list.Begin(SortingLayerIndex(), sortingOrder, view.Depth(transform().position()), sprite.get());
    for (int i = 0; i < count; ++i) {
        const Quad& q = quads[static_cast<size_t>(i / 4)];
        const int l = i % 4;
        float f = Clamp01(q.age[l] / q.lifetime[l]);
        Color c = q.color[l] * Color::Lerp(Color::White(), endColor, f);
        c.a *= alpha;
        if (c.a <= 0.002f) continue;
        // Size 0.2 with endSize 0, halfway through its life at 100 pixels per unit, gives 0.2 *
        // 0.5 * 0.5 * 100 = 5 pixels each way.
        float half = q.size[l] * Lerp(1.0f, endSize, f) * 0.5f * k;
        Vec2 s = view.WorldToScreen({q.px[l], q.py[l], q.pz[l]});
        list.Rect({s.x - half, s.y - half}, {s.x + half, s.y + half}, c);
    }
}

}  // namespace rf
