#pragma once
// A simple particle effect: particles leave the object along its forward within a cone, fly with
// gravity, and fade and shrink over their life. Emission is a rate per second plus timed bursts over one
// cycle of `duration`; a looping system starts the next cycle. Playing or stopping a system does the same
// to the particle systems below it, so an effect and its parts act as one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace rf {

struct ParticleBurst {
    float time = 0;  ///< seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Renderer {
  public:
    float duration = 1;  ///< seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1;  ///< seconds
    float startSpeed = 3;     ///< world units per second
    float startSize = 0.2f;   ///< world units
    Color startColor = Color::White();
    /// Colour multiplied in at the end of a particle's life (start of life is white, i.e. unchanged).
    Color endColor{1, 1, 1, 0};
    float endSize = 1;          ///< size multiplier at the end of life
    float gravityModifier = 0;  ///< times the project gravity
    float rateOverTime = 0;     ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    float coneAngle = 25;   ///< half angle in degrees around forward; 180 emits in every direction
    float shapeRadius = 0;  ///< particles start within this distance of the object
    /// Null draws soft-less squares; data usually names sprites/particle.png.
    std::shared_ptr<Sprite> sprite;

    void Play(bool withChildren = true);
    /// Ends emission; particles alive finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Clears and plays from the start of the cycle.
    void Restart(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Emits `n` particles now (fewer when the cap is reached).
    void Emit(int n);
    /// Lets the object go at the end of the frame in which this system and every one below it have finished
    /// (not playing, no particles left): for an effect its owner has let go of, which would otherwise wait,
    /// drawing nothing, for a timed destroy. An object that also carries anything but particle systems is
    /// left alone. Refs to the object read empty from then on.
    void DestroyWhenDone() { destroyWhenDone = true; }
    bool isPlaying() const { return playing; }
    /// Playing or still has particles.
    bool IsAlive() const { return playing || count > 0; }
    int particleCount() const { return count; }
    /// Seconds into the current cycle.
    float time() const { return cycleTime; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList& list, const ViewMapping& view, float alpha) override;

    /// Advances the simulation by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

  private:
    /// Four floats worked on at once (GCC and Clang vector extension); each lane is computed exactly as
    /// a single float would be.
    using Lanes = float __attribute__((vector_size(16)));
    /// Four particles side by side, field by field, so a frame's motion runs on four at once. A lane
    /// past the last particle has an endless life, and what it computes is never read.
    struct Quad {
        Lanes px, py, pz, vx, vy, vz, age, lifetime, size;
        Color color[4];
        Quad();
        void ClearLane(int l);
        void CopyLane(int to, const Quad& from, int l);
    };
    void ClearParticles();
    /// Drops the particles past their life.
    void DropSpent();
    /// Calls fn for this system, and with `withChildren` for every system on its object and below.
    template <class Fn>
    void ForFamily(bool withChildren, Fn fn);
    /// What the object and everything below it are: only finished particle systems, only particle
    /// systems with one still running, or something besides particle systems.
    enum class Effect { Finished, Running, NotOnlyParticles };
    static Effect EffectState(const GameObject& o);

    std::vector<Quad> quads;  // the first `count` lanes hold the particles, oldest first
    int count = 0;
    bool playing = false;
    float cycleTime = 0;
    float emitCarry = 0;
    size_t nextBurst = 0;
    bool destroyWhenDone = false;
    /// The effect's own random stream (splitmix64): every projectile carries an impact effect, and a
    /// Mersenne twister's 2.5 KB state cost more to seed and first draw from than the effect's whole life.
    uint64_t rngState = 0;
    float RandomRange(float lo, float hi);
};

}  // namespace rf
