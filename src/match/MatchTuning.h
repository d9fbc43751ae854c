#pragma once
// Every number set in code that shapes a quick-play match (level points and health by level, the count-down,
// crate waves, weapon drops, the wave change, the end of a level), with its unit and what it does. The match
// controller and the quick-play state name these values; change them here.
namespace rf {

struct MatchTuning {
    // ---- Levels (QuickplayMode)
    static constexpr float kStartPoint = 100;       ///< level points needed on level 0
    static constexpr float kPointGrowth = 1.05f;    ///< points needed × this per level
    static constexpr float kKillReward = 100;       ///< level points for an opponent the player killed
    static constexpr float kAssistReward = 50;      ///< level points for an opponent that died any other way
    static constexpr float kEnemyBaseHP = 100;      ///< opponents' maximum health on level 0
    static constexpr float kEnemyHPGrowth = 1.01f;  ///< opponents' health × this per level
    static constexpr float kPlayerBaseHP = 150;     ///< the player's maximum health before the outfit bonus
    static constexpr float kPlayerDamageReduce = 0.75f;  ///< share of each hit's damage the player takes

    // ---- Count-down and flow (Game)
    static constexpr float kCountStep = 0.75f;         ///< s between the count-down's numbers
    static constexpr float kCountTextTime = 0.5f;      ///< s each number shows
    static constexpr float kRespawnOfferDelay = 0.5f;  ///< s from the player's death to the continue offer
    static constexpr float kEndgameWait = 2.5f;        ///< s from the end of a level to the post-game panel
    static constexpr int kFreeTryLevel = 10;    ///< upgrade level of a weapon handed out for a free try
    static constexpr float kOutOfWorldY = -60;  ///< m: a living stickman below this has left every map

    // ---- Crate waves and weapon drops (Game)
    static constexpr float kCrateWaveChance = 15;  ///< percent of waves that rain exploding crates
    static constexpr float kFirstCrateDelay = 5;   ///< s from the fight's start to the first crate
    static constexpr float kCrateInterval = 1.5f;  ///< s between crates
    static constexpr float kCrateHeight = 6;       ///< m above the map where crates appear
    static constexpr int kCrateMinZ = -10;         ///< m: crates appear across [min, max) along the map
    static constexpr int kCrateMaxZ = 10;
    static constexpr int kMaxLiveCrates = 12;         ///< crates on the map at once; no new one falls past it
    static constexpr float kDropSpin = 1000000;  ///< rad/s² about x given to a weapon dropped on the map

    // ---- Wave change (Game)
    static constexpr float kSlowMotionSeconds = 1;      ///< real s of slow motion after a wave's last death
    static constexpr float kSlowMotionScale = 0.5f;     ///< time scale of that slow motion
    static constexpr float kSlowStep = 0.008333334f;    ///< s: physics step during the slow motion
    static constexpr float kNormalStep = 0.016666668f;  ///< s: physics step otherwise
    static constexpr float kMapSlideFrom = -100;  ///< m along the map: a new wave's map slides in from here
    static constexpr float kSlideWait = 0.8f;     ///< s from the slide's start to the next count-down
};

}  // namespace rf
