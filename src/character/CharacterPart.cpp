/*
 * Routes hits and contacts on one limb to the stickman's health, fighting and particles. OnEnable
 * and Start resolve the references that the other methods use. TakeHit forwards to the health
 * first and then pushes the limb, while a deadly border goes straight to the health, without the
 * head mark or a push.
 */
#include "character/CharacterPart.h"

#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterParticles.h"
#include "character/CharacterTuning.h"
#include "engine/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Weapon.h"

namespace rf {

namespace {

struct BorderEffect {
    const char* name;
    Vec3 euler;
};
// Which way the fall-out burst faces for each deadly border of a map.
constexpr BorderEffect kBorderEffects[] = {
    {"Left", {180, 0, 0}}, {"Right", {0, 0, 0}}, {"Top", {90, 0, 0}}, {"Bottom", {-90, 0, 0}}};
}  // namespace

void CharacterPart::OnEnable() {
    currentGunHp = gunHp;
    // Looked up on enabling as well as before the first frame, so a hit that lands before the part's
    // first frame still reaches the health.
    if (!health) health = GetComponentInParent<CharacterHealth>();
    if (!fighting) fighting = GetComponentInParent<CharacterFighting>();
    if (!rig) rig = GetComponent<Rigidbody>();
}

void CharacterPart::Start() {
    // Start overwrites all three references, whereas OnEnable fills only the empty ones.
    fighting = GetComponentInParent<CharacterFighting>();
    health = GetComponentInParent<CharacterHealth>();
    rig = GetComponent<Rigidbody>();
    if (Rigidbody* r = rig.Get()) r->SetMaxAngularVelocity(tune::character::kPartMaxAngularVelocity);
}

void CharacterPart::LateUpdate() {
    if (Rigidbody* r = rig.Get()) lastVelocity = r->velocity();
}

void CharacterPart::TakeHit(const Hit& hit) {
    CharacterHealth* h = health.Get();
    if (h) {
        // The hit arrives const, so a copy carries the mark; whatever head value the caller set is
        // replaced.
        Hit onPart = hit;
        onPart.head = isHead;
        h->TakeHit(onPart);
    }
    // The comparison is strict: a push of (0, 0.6, 0.8) has length 1 and moves nothing, while (0,
    // 3, 4) has length 5 and does.
    if (hit.push.Magnitude() > 1) {
        if (Rigidbody* r = rig.Get()) r->AddForce(hit.push, ForceMode::Impulse);
        if (h)
            if (auto* particles = h->GetComponent<CharacterParticles>())
                particles->PlayTakeDamageEffect(transform().position(), hit.push);
    }
}

void CharacterPart::OnCollisionEnter(const Collision& c) {
    CharacterHealth* h = health.Get();
    if (!h || !c.gameObject) return;
    CharacterInformation* hub = h->GetComponent<CharacterInformation>();
    if (!hub || !hub->isAlive) return;

    if (c.gameObject->CompareTag("KillOnTouch")) {
        h->TakeHit({tune::character::kBorderDamage, nullptr, -1, false,
                    c.contacts.empty() ? transform().position() : c.contacts.front().point, Vec3{}});
        // The damage has already been dealt; only the burst needs a contact point to appear at.
        if (c.contacts.empty()) return;
        for (const BorderEffect& e : kBorderEffects)
            if (c.name() == e.name) {
                if (auto* particles = h->GetComponent<CharacterParticles>())
                    particles->PlayFalloutEffect(c.contacts.front().point, e.euler);
                break;
            }
        // A border never falls through to the weapon pickup, even when its name matches no table
        // entry.
        return;
    }

    CharacterFighting* f = fighting.Get();
    if (!f || !c.rigidbody || f->hasWeapon()) return;
    Weapon* w = c.rigidbody->GetComponent<Weapon>();
    // A weapon that already has an owner is left alone, so touching an armed stickman does not
    // disarm him.
    if (w && !w->owner) f->PickupWeapon(w, false);
}

}  // namespace rf
