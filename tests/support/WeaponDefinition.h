#pragma once
// Tests shape a weapon through its definition, as the catalog does; this gives a weapon a definition of
// its own to change.
#include <memory>

#include "progress/CatalogWeapon.h"
#include "weapons/Weapon.h"

namespace rf::test {

/// A fresh copy of the weapon's definition, now the weapon's own; change it through the reference.
inline CatalogWeapon& OwnDefinition(Weapon& w) {
    auto own = std::make_shared<CatalogWeapon>(w.Definition());
    w.definition = own;
    return *own;
}

}  // namespace rf::test
