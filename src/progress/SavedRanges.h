#pragma once
// The valid range of every saved number. A stored value outside its range (a damaged or edited store)
// reads as the nearest end of the range, with one warning per key and session; writes are held in range
// the same way, so arithmetic on saved numbers cannot overflow.
namespace rf::saved {

struct IntRange {
    int lo, hi;
    constexpr int Clamp(int v) const { return v < lo ? lo : (v > hi ? hi : v); }
    constexpr bool Contains(int v) const { return v >= lo && v <= hi; }
};

/// Coin balance, in coins.
inline constexpr IntRange kCoins{0, 999'999'999};
/// Quick-play level: levels won on the ladder.
inline constexpr IntRange kQuickPlayLevel{0, 9'999};
/// Power-ups of one type in stock, or bought and not yet moved into the stock.
inline constexpr IntRange kPowerUpCount{0, 9'999};
/// Level of a weapon or outfit: -1 not owned, 0 and up the upgrade level.
inline constexpr IntRange kItemLevel{-1, 99};
/// Id of the equipped outfit.
inline constexpr IntRange kOutfitId{0, 9'999};
/// Id of the weapon chosen to start matches with; -1 none.
inline constexpr IntRange kChosenWeapon{-1, 9'999};
/// The last played entry of the quick-play map groups; -1 none.
inline constexpr IntRange kLastPlayedGroup{-1, 9'999};
/// Language index.
inline constexpr IntRange kLanguage{0, 99};
/// Daily-reward card collected last; -1 none.
inline constexpr IntRange kRewardProgress{-1, 9'999};
/// Mission kind stored in a slot (the enumeration's number).
inline constexpr IntRange kMissionType{0, 99};
/// Stars of one adventure level; -1 not played.
inline constexpr IntRange kStars{-1, 99};
/// Largest factor a power of the saved level reaches (level targets, opponents' health, reward growth),
/// so every figure of the highest level stays finite and fits an int where it is paid.
inline constexpr float kMaxLevelGrowth = 1e9f;
/// Mission target and progress, in the mission's unit (kills, wins, damage): 0 up to this.
inline constexpr float kMaxMissionAmount = 1e9f;

}  // namespace rf::saved
