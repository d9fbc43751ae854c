#pragma once
// The stickman's particle effects; each is one reused object that is moved, aimed and restarted per call.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class ParticleSystem;

class CharacterParticles : public Component {
  public:
    Ref<ParticleSystem> fallOutEffect, footEffect, jumpEffect, punchEffect, takeDamageEffect, healEffect,
        immoEffect, freezeEffect;

    /// Start colour of the fall-out and take-damage effects.
    void SetParticleColors(Color c);
    /// euler in degrees.
    void PlayFalloutEffect(Vec3 position, Vec3 euler);
    void PlayJumpEffect(Vec3 position);
    void PlayPunchEffect(Vec3 position, Vec3 target);
    /// Aimed along direction (unaimed for a direction shorter than 1e-5).
    void PlayTakeDamageEffect(Vec3 position, Vec3 direction);
    void PlayHealthEffect(Vec3 position);
    void PlayImmoEffect();
    void StopImmoEffect();
    void PlayFreezeEffect(Vec3 position);

  private:
    static void PlayAt(ParticleSystem* effect, Vec3 position);
};

}  // namespace rf
