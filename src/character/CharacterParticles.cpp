/*
 * Places and starts the effects, mostly through PlayAt, which moves a system and then restarts it.
 * The aimed effects set their rotation before that call, so the burst begins with both its new
 * place and its new direction. An effect that is not assigned is skipped.
 */
#include "character/CharacterParticles.h"

#include "platform/render/ParticleSystem.h"

namespace rf {

namespace {
constexpr float kAimDistance = 5;
}

void CharacterParticles::PlayAt(ParticleSystem* effect, Vec3 position) {
    if (!effect) return;
    effect->transform().SetPosition(position);
    effect->Restart();
}

void CharacterParticles::SetParticleColors(Color c) {
    if (ParticleSystem* p = fallOutEffect.Get()) p->startColor = c;
    if (ParticleSystem* p = takeDamageEffect.Get()) p->startColor = c;
}

void CharacterParticles::PlayFalloutEffect(Vec3 position, Vec3 euler) {
    ParticleSystem* p = fallOutEffect.Get();
    if (!p) return;
    p->transform().SetRotation(Quat::Euler(euler));
    PlayAt(p, position);
}

void CharacterParticles::PlayJumpEffect(Vec3 position) {
    PlayAt(jumpEffect.Get(), position);
}

void CharacterParticles::PlayPunchEffect(Vec3 position, Vec3 target) {
    ParticleSystem* p = punchEffect.Get();
    if (!p) return;
    const Vec3 d = target - position;
    // A target equal to the position gives no direction, so the previous rotation stays. From (0,
    // 1, 0) to (0, 1, 2), d is (0, 0, 2) and the effect faces +z.
    if (!IsZero(d)) p->transform().SetRotation(Quat::LookRotation(d, Vec3::Up()));
    PlayAt(p, position);
}

void CharacterParticles::PlayTakeDamageEffect(Vec3 position, Vec3 direction) {
    ParticleSystem* p = takeDamageEffect.Get();
    if (!p) return;
    // Looks at position + unit(direction) × 5; a direction too short to have a unit leaves the aim alone.
    const Vec3 lookAt = position + direction.Normalized() * kAimDistance;
    // For position (0, 1, 0) and direction (0, 0, 3), lookAt is (0, 1, 5) and d is (0, 0, 5): the
    // strength of the hit does not change the aim.
    const Vec3 d = lookAt - position;
    if (!IsZero(d)) p->transform().SetRotation(Quat::LookRotation(d, Vec3::Up()));
    PlayAt(p, position);
}

void CharacterParticles::PlayHealthEffect(Vec3 position) {
    PlayAt(healEffect.Get(), position);
}

// Plays wherever the effect already is, without PlayAt's move and restart; StopImmoEffect ends it.
void CharacterParticles::PlayImmoEffect() {
    if (ParticleSystem* p = immoEffect.Get()) p->Play();
}

void CharacterParticles::StopImmoEffect() {
    if (ParticleSystem* p = immoEffect.Get()) p->Stop();
}

void CharacterParticles::PlayFreezeEffect(Vec3 position) {
    PlayAt(freezeEffect.Get(), position);
}

}  // namespace rf
