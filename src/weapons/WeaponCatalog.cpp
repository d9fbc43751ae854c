/*
 * Joins catalog records to weapon templates and refuses pairs that could not fire. LoadTemplate
 * finds and loads the template, lets Check compare it with the entry's firing pattern, and only
 * then writes the record and icon into the template's Weapon. SpawnList repeats this for a whole
 * catalog and keeps what loads.
 */
#include "weapons/WeaponCatalog.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Sprite.h"
#include "progress/CatalogWeapon.h"
#include "weapons/BounceBullet.h"
#include "weapons/Bullet.h"
#include "weapons/Grenade.h"
#include "weapons/Weapon.h"

namespace rf {

namespace {
/// The projectile template's root component of type P, or null.
template <class P>
const P* ProjectileOf(const std::shared_ptr<Template>& t) {
    return t ? t->Root().GetComponent<P>() : nullptr;
}
}  // namespace

// These names must stay equal to the ones RegisterWeaponTypes gives the fields. The sprite is
// listed too, though it is no part of the record: LoadTemplate sets it from sprName.
const std::vector<std::string>& WeaponCatalog::RecordFields() {
    static const std::vector<std::string> fields = {
        "id",          "sprite",        "itemName", "priceCoin",  "baseAmmo",          "upgradeAmmo",
        "sprName",     "damage",        "shootCooldown", "recoilForce", "spread", "attackType",
        "multipleShotCount", "burstShotCount"};
    return fields;
}

// The weapon gets its own copy, so a later change to the entry does not reach it until the record
// is applied again.
void WeaponCatalog::ApplyRecord(const CatalogWeapon& e, Weapon& w) {
    w.definition = std::make_shared<const CatalogWeapon>(e);
}

// Reports the first problem found. The Weapon is tested first because the later tests read through
// it.
std::string WeaponCatalog::Check(const CatalogWeapon& e, const Template& t) {
    const Weapon* w = t.Root().GetComponent<Weapon>();
    if (!w) return "its root has no Weapon";
    if (!w->muzzleTransform) return "its Weapon has no muzzleTransform";
    if (!t.Root().GetComponent<Rigidbody>()) return "its root has no Rigidbody";
    switch (e.attackType) {
        case Weapon_Attack_Type::Grenade:
            if (!ProjectileOf<Grenade>(w->grenadePrefab)) return "its grenadePrefab is missing or not a Grenade";
            break;
        case Weapon_Attack_Type::Bounce:
            if (!ProjectileOf<BounceBullet>(w->bulletPrefab))
                return "its bulletPrefab is missing or not a BounceBullet";
            break;
        case Weapon_Attack_Type::Single:
        case Weapon_Attack_Type::Multiple:
        case Weapon_Attack_Type::Burst:
            if (!ProjectileOf<Bullet>(w->bulletPrefab)) return "its bulletPrefab is missing or not a Bullet";
            break;
        default:
            return "its attack type is unknown";
    }
    // A fan of 0 would spend a shot and release nothing, so the count must be at least 1 for the
    // pattern that uses it.
    if (e.attackType == Weapon_Attack_Type::Multiple && e.multipleShotCount < 1) return "multipleShotCount < 1";
    if (e.attackType == Weapon_Attack_Type::Burst && e.burstShotCount < 1) return "burstShotCount < 1";
    return {};
}

std::shared_ptr<Template> WeaponCatalog::LoadTemplate(const CatalogWeapon& e, Assets& assets,
                                                      std::string* problem) {
    // Every refusal leaves through here, so the log line, the caller's reason and the null result
    // stay together.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Template> {
        log::Error("catalog: weapon {} ('{}'): template '{}' {}", e.id, e.itemName, e.templatePath, why);
        if (problem) *problem = why;
        return nullptr;
    };
    if (e.templatePath.empty()) return fail("is not named");
    if (!assets.Exists(e.templatePath)) return fail("does not exist");
    std::shared_ptr<Template> t = assets.Load<Template>(e.templatePath);
    if (!t) return fail("does not load");
    // Checking before ApplyRecord leaves a refused template unchanged, and it proves that the
    // Weapon dereferenced next exists.
    if (std::string why = Check(e, *t); !why.empty()) return fail(why);
    Weapon& w = *t->Root().GetComponent<Weapon>();
    ApplyRecord(e, w);
    // The icon doubles as the weapon's picture in shop, backpack and weapon choice.
    if (!e.sprName.empty()) {
        const std::string icon = "sprites/" + e.sprName + ".png";
        // A missing icon is no failure; the weapon keeps the sprite its template had.
        if (assets.Exists(icon)) w.sprite = assets.Load<Sprite>(icon);
    }
    // Clears a reason left from an earlier call when the caller reuses the string.
    if (problem) problem->clear();
    return t;
}

std::vector<std::shared_ptr<Template>> WeaponCatalog::SpawnList(const std::vector<CatalogWeapon>& entries,
                                                                Assets& assets) {
    // Entries that fail are skipped, so positions may shift against the catalog: 5 entries with
    // one failure give 4 templates.
    std::vector<std::shared_ptr<Template>> out;
    for (const CatalogWeapon& e : entries)
        if (auto t = LoadTemplate(e, assets)) out.push_back(std::move(t));
    return out;
}

}  // namespace rf
