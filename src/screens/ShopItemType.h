#pragma once

namespace rf {

/// The shop's kinds of item; SpecialBundle has no list.
enum class ShopItemType { Outfit = 0, Weapon = 1, PowerUp = 2, SpecialBundle = 3 };

}  // namespace rf
