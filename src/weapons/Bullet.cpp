#include "weapons/Bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/Collision.h"
#include "engine/ProjectSettings.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "weapons/BombCrate.h"
#include "weapons/Combatant.h"
#include "weapons/DamageReceiver.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponEvents.h"

namespace rf {

namespace {
/// Hits the swept ray may pass over before it gives up (weapons and projectiles in the way).
constexpr int kMaxSweepSkips = 6;
/// How far past a passed-over collider the ray starts again.
constexpr float kSweepStepOver = 0.01f;
/// Rays one step may cast along the ways a projectile turns to (rebounds in a corner).
constexpr int kMaxSweepLegs = 3;
/// Cosine above which a touch left the flight's direction as it was.
constexpr float kSameWay = 0.9999f;

/// Layers a body on `layer` collides with, as a ray-cast mask.
uint32_t CollidingLayers(int layer) {
    return layer >= 0 && layer < 32 ? ProjectSettings::Current().collisionMatrix[layer] : 0;
}
}  // namespace

Rigidbody* Bullet::body() const {
    if (Rigidbody* r = rig.Get()) return r;
    return GetComponent<Rigidbody>();
}

void Bullet::Awake() {
    rig = GetComponent<Rigidbody>();
    // Its swept ray finds everything it meets, so it needs no contacts of its own: out of the collision
    // pipeline, a hundred of them cost little more than their rays.
    if (Rigidbody* r = rig.Get(); r && SweepsScenery()) r->SetDetectCollisions(false);
    if (const SphereCollider* s = GetComponent<SphereCollider>()) {
        const Vec3 scale = transform().lossyScale();
        radius = s->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    }
}

void Bullet::SetBullet(float dmg, Combatant* by) {
    if (by)
        if (const Rigidbody* main = by->MainBody()) gameObject().SetLayer(main->gameObject().layer());
    shooter = by;
    Transform& t = transform();
    const Vec3 p = t.position();
    t.SetPosition({0, p.y, p.z});
    const Vec3 f = t.forward();
    const Vec3 flat{0, 5 * f.y, 5 * f.z};
    // Aimed straight into depth there is no direction in the plane; it keeps its rotation.
    if (!IsZero(flat)) t.SetRotation(Quat::LookRotation(flat));
    damage = dmg;
    moveDirection = t.forward();
    if (Rigidbody* b = body()) b->SetVelocity(moveDirection * speed);
}

void Bullet::FixedUpdate() {
    if (isSpent) return;
    if (Rigidbody* b = body()) b->SetVelocity(transform().forward() * speed);
    SweepAhead();
}

void Bullet::Update() {
    if (isSpent) return;
    age += Time::Get().deltaTime;
    if (transform().position().SqrMagnitude() >
        tune::weapons::kMaxDistanceFromCentre * tune::weapons::kMaxDistanceFromCentre) {
        Spend();  // it has left the map
        return;
    }
    if (age > MaxFlightTime()) Expire();
}

void Bullet::Expire() {
    Spend();
}

void Bullet::SweepAhead() {
    ++steps;
    Rigidbody* b = body();
    if (!b || isSpent) return;
    const uint32_t mask = CollidingLayers(gameObject().layer());
    // A rebound turns it within the step; the new way is swept too, a few times at most (a corner).
    for (int leg = 0; leg < kMaxSweepLegs && !isSpent; ++leg) {
        const Vec3 v = b->velocity();
        const float travel = v.Magnitude() * Time::Get().fixedDeltaTime;
        if (travel < 1e-6f) return;
        const Vec3 dir = v.Normalized();
        Vec3 origin = transform().position() - dir * tune::weapons::kSweepBackOff;
        float length = travel + radius + tune::weapons::kSweepBackOff;
        if (hasLaunchPoint) {
            hasLaunchPoint = false;
            const Vec3 from{0, launchPoint.y, launchPoint.z};
            length += Distance(from, origin);
            origin = from;
        }
        if (!SweepLeg(*b, origin, dir, length, mask)) return;
        if (isSpent || Dot(b->velocity().Normalized(), dir) > kSameWay) return;
    }
}

bool Bullet::SweepLeg(const Rigidbody& own, Vec3 origin, Vec3 dir, float length, uint32_t mask) {
    for (int i = 0; i <= kMaxSweepSkips && length > 0; ++i) {
        RaycastHit hit;
        // Its own body (a grenade's, in the world) is passed over by the cast itself, not by a second one.
        if (!Physics::Raycast(origin, dir, hit, length, mask, &own)) return false;
        if (PassesThrough(hit.rigidbody)) {
            origin = hit.point + dir * kSweepStepOver;
            length -= hit.distance + kSweepStepOver;
            continue;
        }
        if (!hit.rigidbody && !SweepsScenery()) return false;
        Touch t;
        t.collider = hit.collider;
        t.rigidbody = hit.rigidbody;
        t.object = hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
        t.point = hit.point;
        t.normal = hit.normal;
        t.swept = true;
        lastSwept = hit.collider;
        lastSweptStep = steps;
        HandleTouch(t);
        return true;
    }
    return false;
}

void Bullet::OnCollisionEnter(const Collision& c) {
    if (isSpent || !c.collider) return;
    // The swept ray already handled this touch before the step that made the contact.
    if (c.collider == lastSwept && steps - lastSweptStep <= 2) return;
    Touch t;
    t.collider = c.collider;
    t.rigidbody = c.rigidbody;
    t.object = c.gameObject;
    if (!c.contacts.empty()) {
        t.point = c.contacts.front().point;
        t.normal = c.contacts.front().normal;
    } else {
        t.point = transform().position();
    }
    HandleTouch(t);
}

void Bullet::HandleTouch(const Touch& t) {
    if (IsKillOnTouch(t.object)) {
        Spend();
        return;
    }
    if (PassesThrough(t.rigidbody)) return;  // its velocity is restored at the next step
    if (t.rigidbody) {
        if (DamageReceiver* part = t.rigidbody->GetComponent<DamageReceiver>()) {
            Hurt(*part, moveDirection * hitPush, t.point);
            Spend();
            return;
        }
        if (BombCrate* crate = t.rigidbody->GetComponent<BombCrate>()) {
            crate->Blow(shooter.Get());
            Spend();
            return;
        }
    }
    ReleaseImpactEffect();
    Spend();
}

void Bullet::Hurt(DamageReceiver& part, Vec3 force, Vec3 point) {
    if (events) events->OnHit.Raise(*this, part);
    part.TakeHit({damage, shooter.Get(), weaponId, false, point, force});
}

void Bullet::ReleaseImpactEffect() {
    ParticleSystem* fx = hitpar.Get();
    if (!fx) return;
    fx->transform().SetParent(nullptr, true);
    fx->Restart();
    // It goes once its sparks are out (a quarter second), not a second later with nothing left to draw;
    // the timed destroy bounds an effect that never finishes.
    fx->DestroyWhenDone();
    Destroy(&fx->gameObject(), tune::weapons::kImpactEffectLife);
    hitpar.Reset();
}

void Bullet::Spend() {
    if (isSpent) return;
    isSpent = true;
    // A body that takes no part in collisions is met by nothing already; taking its colliders out would
    // only rebuild its shape once more before it goes.
    Rigidbody* own = body();
    if (!own || own->detectCollisions())
        for (Collider* c : GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    if (own) {
        own->SetVelocity({});
        own->SetUseGravity(false);
    }
    Destroy(&gameObject());
}

bool Bullet::IsKillOnTouch(const GameObject* o) {
    return o && o->CompareTag("KillOnTouch");
}

bool Bullet::PassesThrough(const Rigidbody* r) {
    return r && (r->GetComponent<Weapon>() || r->GetComponent<Bullet>());
}

}  // namespace rf
