#pragma once
// Every number set in code that shapes what the screens offer the player: the advert coin bonus, the rate
// dialog and the continue count-down, with its unit and what it does.
namespace rf {

struct ScreensTuning {
    static constexpr int kMinMultiplier = 4;  ///< advert coin bonus multiplier, drawn from [min, max)
    static constexpr int kMaxMultiplier = 11;
    static constexpr int kRateEvery = 5;         ///< the rate dialog comes up on every n-th post-game screen
    static constexpr float kContinueTime = 10;   ///< s the continue offer counts down
    static constexpr float kDeclineShowsAt = 5;  ///< s left on the count-down when "no thanks" appears
};

}  // namespace rf
