#include "weapons/Weapon.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "weapons/WeaponHolder.h"

namespace rf {

namespace {
constexpr float kMaxAngularVelocity = 15;  // rad/s
constexpr float kUprightTorque = 500;
constexpr float kDestroyDelay = 1;  // s after the last shot
}  // namespace

// Level scaling in single precision throughout, so shown and paid figures match on every machine.
float Weapon::WeaponDamage() const {
    return damage * std::pow(1.03f, static_cast<float>(Level));
}
float Weapon::WeaponShootCooldown() const {
    return shootCooldown * std::pow(0.97f, static_cast<float>(Level));
}
float Weapon::WeaponRecoilForce() const {
    return recoilForce * std::pow(0.98f, static_cast<float>(Level));
}
int Weapon::PriceUpgrade() const {
    const float price = static_cast<float>(priceCoin) * std::pow(1.25f, static_cast<float>(Level));
    return RoundHalfEven(price);  // held at int's top for a price past it
}

Rigidbody* Weapon::body() const {
    return rig ? rig.Get() : GetComponent<Rigidbody>();
}

void Weapon::SetLevel(int lv) {
    Level = lv;
    currentAmmo = baseAmmo + upgradeAmmo * lv;
}

void Weapon::DropAndDestroy() {
    if (auto* h = dynamic_cast<WeaponHolder*>(holder.Get())) h->DropWeapon();
    Destroy(&gameObject(), kDestroyDelay);
}

void Weapon::Awake() {
    AudioSource* s = gameObject().AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    source = s;
    rig = GetComponent<Rigidbody>();
    cols.clear();
    for (Collider* c : GetComponentsInChildren<Collider>(true)) cols.emplace_back(c);
    // Weapons draw over the stickmen.
    for (Renderer* r : GetComponentsInChildren<Renderer>(true)) {
        r->sortingLayerName = "Top";
        r->sortingOrder = 100;
        break;
    }
}

void Weapon::Start() {
    if (Rigidbody* b = body()) b->SetMaxAngularVelocity(kMaxAngularVelocity);
    currentAmmo = MaxAmmo();
}

void Weapon::Update() {
    sinceShoot += Time::Get().deltaTime;
    canShoot = WeaponShootCooldown() < sinceShoot;
}

void Weapon::FixedUpdate() {
    const auto* h = dynamic_cast<const WeaponHolder*>(holder.Get());
    Rigidbody* b = body();
    if (!owner || !b) return;
    const Transform* aimTarget = h ? h->AimTarget() : nullptr;
    const float aimZ = aimTarget ? aimTarget->localPosition().z : 0;
    const float s = aimZ >= 0 ? -1.0f : 1.0f;
    const Transform& t = transform();
    const Vec3 v = Cross(Vec3::Right(), t.right() * s);
    const Vec3 up = t.up();
    b->AddTorque(Cross(up, v) * Angle(v, up) * kUprightTorque, ForceMode::Acceleration);
}

}  // namespace rf
