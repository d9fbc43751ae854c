/*
 * Runs a weapon from cooldown to last shot. Update opens the cooldown gate, Shoot pays the
 * ammunition and picks the firing pattern, and the patterns get their projectiles from Fire, arm
 * them with SetBullet and kick back through RecoilForce. Once the ammunition is spent, Shoot makes
 * the holder let go and books the weapon's destruction. Numbers come from the shared catalog
 * record at the current Level, while FixedUpdate separately keeps the body upright in the hand or
 * tips it over on the ground.
 */
#include "weapons/Weapon.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "progress/PersistenData.h"
#include "weapons/Bullet.h"
#include "weapons/Combatant.h"
#include "weapons/WeaponEvents.h"
#include "weapons/WeaponTuning.h"

namespace rf {

const CatalogWeapon& Weapon::Definition() const {
    static const CatalogWeapon defaults{};
    return definition ? *definition : defaults;
}

int Weapon::MaxAmmo() const {
    return Definition().MaxAmmo(Level);
}
float Weapon::WeaponBaseDamage() const {
    return Definition().damage;
}
float Weapon::WeaponDamage() const {
    return Definition().WeaponDamage(Level);
}
float Weapon::WeaponBaseShootCooldown() const {
    return Definition().shootCooldown;
}
float Weapon::WeaponShootCooldown() const {
    return Definition().WeaponShootCooldown(Level);
}
float Weapon::WeaponBaseRecoilForce() const {
    return Definition().recoilForce;
}
float Weapon::WeaponRecoilForce() const {
    return Definition().WeaponRecoilForce(Level);
}
int Weapon::PriceUpgrade() const {
    return Definition().PriceUpgrade(Level);
}
bool Weapon::CanBuyWithCoin() const {
    return Definition().CanBuyWithCoin();
}

// Awake fills rig; until then the body is looked up on the object, so callers may ask early.
Rigidbody* Weapon::body() const {
    return rig ? rig.Get() : GetComponent<Rigidbody>();
}

void Weapon::SetLevel(int lv) {
    Level = lv;
    currentAmmo = Definition().MaxAmmo(lv);
}

// Ammunition is paid before the pattern runs, and OnShot is raised before an empty weapon is
// dropped, so listeners still find its owner set.
bool Weapon::Shoot(Vec3 /*target*/) {
    if (!canShoot || currentAmmo < 1) return false;
    if (PersistenData::Sound() && shootSound)
        if (AudioSource* s = source.Get()) s->PlayOneShot(shootSound, 1);
    if (ParticleSystem* flash = muzzleFlash.Get()) flash->Restart();
    const CatalogWeapon& def = Definition();
    switch (def.attackType) {
        case Weapon_Attack_Type::Single:
            currentAmmo -= 1;
            SingleShoot();
            break;
        case Weapon_Attack_Type::Multiple:
            currentAmmo -= 1;
            MultipleShoot(def.multipleShotCount);
            break;
        case Weapon_Attack_Type::Burst:
            // All of the burst is paid at once; the last burst may take the count below 0.
            currentAmmo -= def.burstShotCount;
            BurstShoot(def.burstShotCount);
            break;
        case Weapon_Attack_Type::Grenade:
            currentAmmo -= 1;
            GrenadeShoot();
            break;
        case Weapon_Attack_Type::Bounce:
            currentAmmo -= 1;
            BounceShoot();
            break;
        default:
            log::Warning("Why here?");
            break;
    }
    sinceShoot = 0;
    // Closes the gate at once: a second call before the next Update fails even with a very short
    // cooldown.
    canShoot = false;
    if (events) events->OnShot.Raise(*this);
    // Also catches a count below zero: 2 shots left and a burst of 3 give -1.
    if (currentAmmo <= 0) DropAndDestroy();
    return true;
}

// The caller must still call SetBullet on the result, and must expect null when the template or
// muzzle is missing.
Bullet* Weapon::Fire(const std::shared_ptr<Template>& prefab) {
    const Transform* muzzle = muzzleTransform.Get();
    if (!prefab || !muzzle) {
        log::Warning("weapon '{}' has no {} to fire", name(), prefab ? "muzzle" : "projectile template");
        return nullptr;
    }
    GameObject* go = Instantiate(*prefab, muzzle->position(), muzzle->rotation());
    Bullet* b = go->GetComponent<Bullet>();
    if (!b) {
        log::Error("projectile template '{}' of weapon '{}' has no Bullet", prefab->Path(), name());
        Destroy(go);
        return nullptr;
    }
    b->weaponId = Definition().id;
    b->events = events;
    // The launch point is the weapon's own position, not the muzzle's, although the projectile
    // appears at the muzzle.
    b->SetLaunchPoint(transform().position());
    return b;
}

void Weapon::SingleShoot() {
    Combatant* shooter = owner.Get();
    Bullet* b = Fire(bulletPrefab);
    if (!b) return;
    // A spread of 3 tilts the shot by a random angle between -3 and 3 degrees about its local x
    // axis.
    if (const float spread = Definition().spread; spread != 0) {
        Vec3 e = b->transform().localEulerAngles();
        e.x += Random::Global().Range(-spread, spread);
        b->transform().SetLocalEulerAngles(e);
    }
    b->SetBullet(WeaponDamage(), shooter);
    RecoilForce(shooter);
}

// The hand recoil is given once for the whole fan, before any projectile exists. The holder's main
// body gets a further push at the end, which is skipped if a projectile cannot be made.
void Weapon::MultipleShoot(int count) {
    Combatant* shooter = owner.Get();
    RecoilForce(shooter);
    // Odd counts come out centred: 5 gives a half of 2, so with a step of 10 degrees the angles
    // run from -20 to 20.
    const int half = count / 2;
    for (int i = 0; i < count; ++i) {
        Bullet* b = Fire(bulletPrefab);
        if (!b) return;
        b->SetBullet(WeaponDamage(), shooter);
        // The fan is not centred for even counts: 4 projectiles fly at -20, -10, 0 and 10 degrees.
        b->transform().Rotate({-tune::weapons::kFanStep * static_cast<float>(half) +
                                   tune::weapons::kFanStep * static_cast<float>(i),
                               0, 0});
    }
    const Transform* muzzle = muzzleTransform.Get();
    if (Rigidbody* mainBody = shooter ? shooter->MainBody() : nullptr; mainBody && muzzle)
        mainBody->AddForce(-muzzle->forward() * (WeaponRecoilForce() * tune::weapons::kFanBodyRecoil),
                           ForceMode::Impulse);
}

void Weapon::BurstShoot(int count) {
    StartRoutine(coroBurstShot(count));
}

// The holder's hand is kicked once for the burst, while the weapon's own body is kicked again for
// each projectile. The routine reads the weapon's members after every wait, so the weapon must
// outlive the burst: 5 projectiles 0.05 s apart need 0.2 s up to the last one.
Routine Weapon::coroBurstShot(int count) {
    // The last burst empties the weapon and drops it at once: the holder is remembered here, so every
    // projectile is still credited to it and flies on its layer.
    Ref<Combatant> shooter = owner;
    RecoilForce(shooter.Get());
    for (int i = 0; i < count; ++i) {
        const Transform* muzzle = muzzleTransform.Get();
        if (Rigidbody* b = body(); b && muzzle)
            b->AddForce(-muzzle->forward() * tune::weapons::kBurstKick, ForceMode::Impulse);
        if (Bullet* p = Fire(bulletPrefab)) p->SetBullet(WeaponDamage(), shooter.Get());
        co_await WaitSeconds{tune::weapons::kBurstInterval};
    }
}

// Gravity and a launch impulse along the grenade's own forward axis give it an arc. Recoil comes
// after Fire, so a missing template kicks nobody.
void Weapon::GrenadeShoot() {
    Combatant* shooter = owner.Get();
    Bullet* g = Fire(grenadePrefab);
    if (!g) return;
    g->SetBullet(WeaponDamage(), shooter);
    RecoilForce(shooter);
    if (Rigidbody* gb = g->body()) {
        gb->SetUseGravity(true);
        gb->AddForce(g->transform().forward() * tune::weapons::kGrenadeLaunch, ForceMode::Impulse);
    }
}

void Weapon::BounceShoot() {
    Combatant* shooter = owner.Get();
    Bullet* b = Fire(bulletPrefab);
    if (!b) return;
    b->SetBullet(WeaponDamage(), shooter);
    RecoilForce(shooter);
}

void Weapon::RecoilForce() {
    RecoilForce(owner.Get());
}

// Takes the holder as an argument because a burst may go on after owner is cleared. The weapon's
// own kick is the same for every weapon; the hand's follows the catalog record and Level.
void Weapon::RecoilForce(Combatant* holder) {
    const Transform* muzzle = muzzleTransform.Get();
    if (!muzzle) return;
    const Vec3 back = -muzzle->forward();
    if (Rigidbody* b = body()) b->AddForce(back * tune::weapons::kGunKick, ForceMode::Impulse);
    // A weapon nobody holds (any more) kicks only itself.
    if (Rigidbody* hand = holder ? holder->HoldingBody() : nullptr)
        hand->AddForce(back * WeaponRecoilForce(), ForceMode::Impulse);
}

// The holder lets go first, so the hand is not left holding a destroyed object. The delay leaves
// time for a running burst and for the shot sound, whose source sits on this weapon.
void Weapon::DropAndDestroy() {
    if (Combatant* o = owner.Get()) o->DropHeldWeapon();
    Destroy(&gameObject(), tune::weapons::kEmptyDestroyDelay);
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

// Fills up from Level, so a SetLevel made earlier keeps its effect, but a currentAmmo written by
// hand before this point is overwritten.
void Weapon::Start() {
    if (Rigidbody* b = body()) b->SetMaxAngularVelocity(tune::weapons::kMaxAngularVelocity);
    currentAmmo = MaxAmmo();
}

// The time starts at 0, so a fresh weapon also waits out one cooldown. The comparison is strict:
// with a cooldown of 0.5, exactly 0.5 s is not yet enough.
void Weapon::Update() {
    sinceShoot += Time::Get().deltaTime;
    canShoot = WeaponShootCooldown() < sinceShoot;
}

void Weapon::FixedUpdate() {
    Combatant* o = owner.Get();
    Rigidbody* b = body();
    if (!b) return;
    if (!o) {
        TipOverIfOnEnd(*b);
        return;
    }
    const float s = o->AimSide() >= 0 ? -1.0f : 1.0f;
    const Transform& t = transform();
    // Gives the direction the weapon's up axis should take. With the right axis along +z and
    // AimSide 1, s is -1 and v is (0, 1, 0); along -z with AimSide -1 it is again (0, 1, 0). The
    // torque below turns up towards v, harder the larger the angle.
    const Vec3 v = Cross(Vec3::Right(), t.right() * s);
    const Vec3 up = t.up();
    b->AddTorque(Cross(up, v) * Angle(v, up) * tune::weapons::kUprightTorque, ForceMode::Acceleration);
}

void Weapon::TipOverIfOnEnd(Rigidbody& b) {
    const Vec3 barrel = transform().right();
    // The right axis has length 1, so its y is the sine of the tilt from level; anything flatter
    // than the limit is left alone.
    if (std::abs(barrel.y) < tune::weapons::kOnEndSine) return;
    if (b.velocity().SqrMagnitude() > tune::weapons::kTipRestSpeed * tune::weapons::kTipRestSpeed)
        return;  // still flying
    if (b.angularVelocity().SqrMagnitude() > tune::weapons::kTipMaxSpin * tune::weapons::kTipMaxSpin)
        return;  // already falling
    // About the view axis, towards the side the barrel leans (either side when it stands exactly upright).
    const Vec3 flat{0, 0, barrel.z >= 0 ? 1.0f : -1.0f};
    // An upright barrel (0, 1, 0) with flat (0, 0, 1) gives the axis (1, 0, 0), which turns the
    // barrel towards +z. The tilt test above keeps the two from being parallel, so there is a
    // direction to normalise.
    const Vec3 axis = Cross(barrel, flat).Normalized();
    b.AddTorque(axis * tune::weapons::kTipTorque, ForceMode::Acceleration);
}

}  // namespace rf
