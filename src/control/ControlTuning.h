#pragma once
// Every number set in code that shapes how the player's controls and the computer opponents play, with
// its unit and what it does. The controllers name these values; change them here.
namespace rf::tuning::control {

// ---- The player's controls (Controller, KeyControls)
inline constexpr float kDeadZone = 0.1f;        ///< stick travel (0..1) that does not walk yet
inline constexpr float kAimRange = 1000;        ///< m: the aim never picks a stickman this far or farther
inline constexpr float kIdleAimDistance = 10;   ///< m: with nobody to aim at, the aim goes this far ahead
inline constexpr float kImmortalSeconds = 5;    ///< s of immortality from the shield power-up or a continue
inline constexpr float kFreezeSeconds = 3;      ///< s the freeze power-up holds everyone else
inline constexpr float kTriggerPressed = 0.5f;  ///< pad trigger travel (0..1) that counts as pressed

// ---- Computer opponents (AIController)
inline constexpr float kAiStartDelay = 2;            ///< s an opponent stands idle after being reset
inline constexpr float kAiCheckInterval = 2;         ///< s between switches to whoever hurt it most
inline constexpr float kAiLowestWeaponY = -6.5f;     ///< m: weapons below this height are never fetched
inline constexpr float kAiWeaponSearchRange = 1000;  ///< m: weapons farther than this are never fetched
inline constexpr float kAiBackOffAfterPunch = 0.5f;  ///< s: unarmed, the keep-away band doubles after a punch
inline constexpr float kAiWallJumpWindow = 0.4f;     ///< s: a wall touched this recently makes it jump
inline constexpr int kAiJumpChance = 3;              ///< per 1000 frames: a random jump
inline constexpr int kAiAttackJumpChance = 2;        ///< per 1000 frames: a jump before an armed attack
inline constexpr int kAiDemoJumpChance = 5;          ///< per 1000 frames: a menu demo stickman's extra jump
inline constexpr float kAiJumpSpacing = 0.2f;        ///< s: no new jump this soon after the last
inline constexpr float kAiCoyoteTime = 0.2f;         ///< s: off the ground this recently still jumps from it
inline constexpr float kAiLedgeHeight = 1;       ///< m: a target this much higher is on a ledge to jump to
inline constexpr float kAiLedgeTurnSpacing = 1;  ///< s between turns while looking for a way up

// ---- On-screen controls (ButtonLongPressListener)
inline constexpr float kLongPressPoll = 0.1f;  ///< s of game time between checks of a held button
}  // namespace rf::tuning::control
