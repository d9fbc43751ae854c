#pragma once
// The one way from a catalog entry to a weapon that fires. The catalog holds each weapon's record (name,
// price, ammunition, damage, cooldown, recoil, pattern); its template holds the body, colliders, muzzle,
// projectiles, effects and sound. Loading a template makes the record the template Weapon's definition,
// which every copy spawned from it, in a match, a drill or a test, shares and reads.
#include <memory>
#include <string>
#include <vector>

namespace rf {

class Assets;
class Template;
class Weapon;
struct CatalogWeapon;

class WeaponCatalog {
  public:
    /// The entry's template with its record stamped on, or null with an error line naming the problem:
    /// no template, no Weapon on its root, no muzzle, or no projectile of the kind its pattern fires.
    static std::shared_ptr<Template> LoadTemplate(const CatalogWeapon& entry, Assets& assets,
                                                  std::string* problem = nullptr);
    /// What is wrong with a template for this entry, or empty when it fires as the entry says.
    static std::string Check(const CatalogWeapon& entry, const Template& t);
    /// Makes (a shared copy of) the record the weapon's definition.
    static void ApplyRecord(const CatalogWeapon& entry, Weapon& w);
    /// The template of every catalog weapon that loads, in catalog order: the match's spawn list.
    static std::vector<std::shared_ptr<Template>> SpawnList(const std::vector<CatalogWeapon>& entries,
                                                            Assets& assets);
    /// Names of the Weapon fields the catalog owns; weapon templates leave them out, so the numbers live
    /// in one place.
    static const std::vector<std::string>& RecordFields();
};

}  // namespace rf
