#pragma once
// Every number set in code that shapes the economy: what a finished level pays and how weapons grow and
// cost with their upgrade level, with its unit and what it does. Prices and stats of each weapon and outfit
// are catalog data and live there.
namespace rf::tuning::progress {

// ---- Post-game pay (PostGameReward)
inline constexpr int kLevelCoins = 25;         ///< coins per level number (1-based) for a win
inline constexpr int kKillCoins = 100;         ///< coins per opponent the player killed
inline constexpr float kDamageCoins = 0.5f;    ///< coins per point of damage the player dealt
inline constexpr int kHeadshotCoins = 20;      ///< coins per headshot
inline constexpr float kRewardGrowth = 1.01f;  ///< kill, damage and headshot pay × this per level
inline constexpr float kLossFactor = 0.5f;     ///< share of the kill, damage and headshot pay for a loss

// ---- Weapon upgrades (WeaponScaling)
inline constexpr float kDamageGrowth = 1.03f;    ///< damage × this per level
inline constexpr float kCooldownGrowth = 0.97f;  ///< seconds between shots × this per level
inline constexpr float kRecoilGrowth = 0.98f;    ///< recoil force × this per level
inline constexpr float kPriceGrowth = 1.25f;     ///< upgrade price × this per level
}  // namespace rf::tuning::progress
