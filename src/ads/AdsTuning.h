#pragma once
// Every number set in code that shapes how often adverts are asked for, with its unit and what it does.
namespace rf::tuning::ads {

inline constexpr int kRewardCoolDownSeconds = 30;  ///< real s: one rewarded request per this long
inline constexpr float kFirstRetryDelay = 1;       ///< s before asking again after a failed rewarded load
inline constexpr float kMaxRetryDelay = 60;        ///< s: the retry pause doubles per failure up to this
}  // namespace rf::tuning::ads
