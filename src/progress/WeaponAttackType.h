#pragma once
// How a weapon fires; stored in the catalog and on every spawned weapon.
namespace rf {

enum class Weapon_Attack_Type { Single = 0, Multiple = 1, Burst = 2, Grenade = 3, Bounce = 4 };

}  // namespace rf
