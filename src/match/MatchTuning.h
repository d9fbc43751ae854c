#pragma once
// Every number set in code that shapes a quick-play match (level points and health by level, the count-down,
// crate waves, weapon drops, the wave change, the end of a level), with its unit and what it does. The match
// controller and the quick-play state name these values; change them here.
namespace rf::tuning::match {

// ---- Levels (QuickplayMode)
inline constexpr float kStartPoint = 100;            ///< level points needed on level 0
inline constexpr float kPointGrowth = 1.05f;         ///< points needed × this per level
inline constexpr float kKillReward = 100;            ///< level points for an opponent the player killed
inline constexpr float kAssistReward = 50;           ///< level points for an opponent that died any other way
inline constexpr float kEnemyBaseHP = 100;           ///< opponents' maximum health on level 0
inline constexpr float kEnemyHPGrowth = 1.01f;       ///< opponents' health × this per level
inline constexpr float kPlayerBaseHP = 150;          ///< the player's maximum health before the outfit bonus
inline constexpr float kPlayerDamageReduce = 0.75f;  ///< share of each hit's damage the player takes

// ---- Count-down and flow (Game)
inline constexpr float kCountStep = 0.75f;         ///< s between the count-down's numbers
inline constexpr float kCountTextTime = 0.5f;      ///< s each number shows
inline constexpr float kRespawnOfferDelay = 0.5f;  ///< s from the player's death to the continue offer
inline constexpr float kEndgameWait = 2.5f;        ///< s from the end of a level to the post-game panel
inline constexpr int kFreeTryLevel = 10;           ///< upgrade level of a weapon handed out for a free try
inline constexpr float kOutOfWorldY = -60;         ///< m: a living stickman below this has left every map

// ---- Crate waves and weapon drops (Game)
inline constexpr float kCrateWaveChance = 15;  ///< percent of waves that rain exploding crates
inline constexpr float kFirstCrateDelay = 5;   ///< s from the fight's start to the first crate
inline constexpr float kCrateInterval = 1.5f;  ///< s between crates
inline constexpr float kCrateHeight = 6;       ///< m above the map where crates appear
inline constexpr int kCrateMinZ = -10;         ///< m: crates appear across [min, max) along the map
inline constexpr int kCrateMaxZ = 10;
inline constexpr int kMaxLiveCrates = 12;    ///< crates on the map at once; no new one falls past it
inline constexpr float kDropSpin = 1000000;  ///< rad/s² about x given to a weapon dropped on the map

// ---- Wave change (Game)
inline constexpr float kSlowMotionSeconds = 1;      ///< real s of slow motion after a wave's last death
inline constexpr float kSlowMotionScale = 0.5f;     ///< time scale of that slow motion
inline constexpr float kSlowStep = 0.008333334f;    ///< s: physics step during the slow motion
inline constexpr float kNormalStep = 0.016666668f;  ///< s: physics step otherwise
inline constexpr float kMapSlideFrom = -100;        ///< m along the map: a new wave's map slides in from here
inline constexpr float kSlideWait = 0.8f;           ///< s from the slide's start to the next count-down
}  // namespace rf::tuning::match
