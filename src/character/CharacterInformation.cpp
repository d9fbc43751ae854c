/*
 * Keeps the per-frame state of one stickman and applies whole-body actions to its ragdoll. Awake
 * gathers the bodies that Start and SetFrozen loop over, and Start gathers the ground checkers
 * that CheckIfGrounded reads on every Update. Timed immortality is a routine that switches
 * CanTakeDamage on the CharacterHealth beside it, and EndImmortality undoes it whether the time
 * runs out or the object is disabled.
 */
#include "character/CharacterInformation.h"

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterParticles.h"
#include "character/CharacterRenderer.h"
#include "character/CharacterServices.h"
#include "character/CharacterTuning.h"
#include "character/PartCheckCollision.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "progress/OutfitData.h"

namespace rf {

namespace {}  // namespace

void CharacterInformation::Awake() {
    AudioSource* s = gameObject().AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    source = s;
    rigidbodies.clear();
    for (Rigidbody* rb : GetComponentsInChildren<Rigidbody>(true)) rigidbodies.emplace_back(rb);
    aimHelper = GetComponentInChildren<AimHelper>(true);
}

void CharacterInformation::Start() {
    groundCheckers.clear();
    for (PartCheckCollision* p : GetComponentsInChildren<PartCheckCollision>(true))
        groundCheckers.emplace_back(p);
    for (const Ref<Rigidbody>& rb : rigidbodies)
        if (rb) rb->SetMaxAngularVelocity(tune::character::kBodyMaxAngularVelocity);
}

void CharacterInformation::Update() {
    const float dt = Time::Get().deltaTime;
    // Rewritten every frame while dead, so the dt added below cannot build up: at 0.02 s a frame
    // the value stays at -9.98.
    if (!isAlive) isFallen = tune::character::kDeadFallen;
    // Has to come before sinceGrounded is updated below, which uses the fresh isGrounded. It sees
    // sinceJumped as the previous frame left it.
    CheckIfGrounded();
    isFallen += dt;
    sinceJumped += dt;
    sinceWall += dt;
    sinceGrounded = isGrounded ? 0 : sinceGrounded + dt;
    // Per frame on purpose: the run mission counts speed samples, not distance.
    if (mainRig && CharacterServices::IsPlayer(this))
        OnPlayerRun.Raise(mainRig->velocity().Magnitude() * tune::character::kRunProgressScale);
}

void CharacterInformation::CheckIfGrounded() {
    isGrounded = false;
    const Vec3 head = headTransform ? headTransform->position() : transform().position();
    for (const Ref<PartCheckCollision>& checker : groundCheckers) {
        if (!checker || !checker->isGrounded) continue;
        float d = Distance(head, checker->collisionPosition);
        // isGrounded is still false at the first touching checker, so that one replaces last
        // frame's distance. After that only a nearer one wins: with contacts at 1.7 and then 1.2,
        // 1.2 is kept. With no contact, the old distance and position stay.
        if (d < shortestDistanceFromHeadToGround || !isGrounded) {
            shortestDistanceFromHeadToGround = d;
            landPosition = checker->collisionPosition;
        }
        // Feet may still touch the ground just after a jump; without this delay the stickman would
        // count as grounded again at once. It is set after the comparison, which relies on the old
        // value.
        if (sinceJumped > tune::character::kJumpGroundBlock) isGrounded = true;
    }
}

void CharacterInformation::SetFrozen(bool frozen, bool enableCollider) {
    freeze = frozen;
    for (const Ref<Rigidbody>& rb : rigidbodies) {
        if (!rb) continue;
        rb->SetIsKinematic(frozen);
        for (Collider* c : rb->gameObject().GetComponents<Collider>()) c->SetEnabled(enableCollider);
    }
}

void CharacterInformation::Freeze(bool enableCollider) {
    SetFrozen(true, enableCollider);
}

// Turns the colliders on whatever Freeze was given, so a collider that was off before the freeze
// comes back enabled.
void CharacterInformation::DeFreeze() {
    SetFrozen(false, true);
}

// Refills health but leaves isAlive alone, so it does not revive a dead stickman.
void CharacterInformation::Heal() {
    if (auto* particles = GetComponent<CharacterParticles>())
        particles->PlayHealthEffect(mainRig ? mainRig->position() : transform().position());
    if (auto* health = GetComponent<CharacterHealth>()) {
        health->currentHealth = health->maxHealth;
        health->ShowHealthBar();
    }
}

void CharacterInformation::Immortal(float duration) {
    // The old routine must not reach its end, or it would cut the new one short: after calls of 5
    // s at 0 s and at 3 s, immortality ends at 8 s, not 5 s.
    if (cImmo) StopRoutine(cImmo);
    cImmo = StartRoutine(coroImmortal(duration));
}

Routine CharacterInformation::coroImmortal(float duration) {
    if (auto* particles = GetComponent<CharacterParticles>()) particles->PlayImmoEffect();
    if (auto* health = GetComponent<CharacterHealth>()) health->CanTakeDamage = false;
    immortalRunning = true;
    co_await WaitSeconds{duration};
    EndImmortality();
}

void CharacterInformation::EndImmortality() {
    immortalRunning = false;
    cImmo = {};
    if (auto* particles = GetComponent<CharacterParticles>()) particles->StopImmoEffect();
    if (auto* health = GetComponent<CharacterHealth>()) health->CanTakeDamage = true;
}

// The immortalRunning test also protects a CanTakeDamage that is false for another reason, as on
// menu demo stickmen, because EndImmortality sets it to true.
void CharacterInformation::OnDisable() {
    // Hiding ends the routine before its last step; without this a stickman hidden while immortal
    // would come back immortal for good.
    if (immortalRunning) EndImmortality();
}

void CharacterInformation::SetColor(Color c) {
    if (CharacterRenderer* r = characterRenderer.Get()) r->SetColor(c, true);
    if (auto* particles = GetComponent<CharacterParticles>()) particles->SetParticleColors(c);
}

void CharacterInformation::SetOutFit(const OutfitData* od) {
    if (!od) {
        log::Error("stickman '{}': SetOutFit without an outfit; the outfit stays as it was", name());
        return;
    }
    activeOutfit = od;
    // The outfit id is the index into OutfitSet: id 2 shows the third decoration and hides the
    // others. An id outside the list hides them all.
    for (size_t i = 0; i < OutfitSet.size(); ++i)
        if (GameObject* o = OutfitSet[i].Get()) o->SetActive(static_cast<int>(i) == od->id);
}

Rigidbody* CharacterInformation::MainBody() const {
    return mainRig.Get();
}

Rigidbody* CharacterInformation::HoldingBody() const {
    return holderRig.Get();
}

// Returns 0 without an aim helper or target, the same as for a target at local z 0.
float CharacterInformation::AimSide() const {
    const AimHelper* aim = aimHelper.Get();
    return aim && aim->aimTarget ? aim->aimTarget->localPosition().z : 0;
}

void CharacterInformation::DropHeldWeapon() {
    if (auto* f = GetComponent<CharacterFighting>()) f->DropWeapon();
}

void CharacterInformation::ShowHit() {
    if (CharacterRenderer* r = characterRenderer.Get()) r->FlashColorOnHit();
}

// The clip methods below all pass through here, so muting, the sound setting and a missing clip
// are handled once.
void CharacterInformation::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (muted) return;
    if (!CharacterServices::SoundOn()) return;
    if (AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip, 1.0f);
}

void CharacterInformation::PlayGetHit() {
    PlayClip(gethit);
}
void CharacterInformation::PlayJump() {
    PlayClip(jump);
}
void CharacterInformation::PlayPickup() {
    PlayClip(pickup);
}
void CharacterInformation::PlaySwing() {
    PlayClip(swing);
}
void CharacterInformation::PlayDie() {
    PlayClip(die);
}

}  // namespace rf
