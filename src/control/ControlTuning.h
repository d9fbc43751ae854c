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
inline constexpr float kAiFetchGiveUp = 6;          ///< s: a weapon not reached this long is given up
inline constexpr float kAiUnreachableMemory = 15;   ///< s a given-up weapon stays ignored
inline constexpr float kAiHeadway = 1.9f;           ///< m moved that counts as getting somewhere (a body height)
inline constexpr float kAiEscapeTime = 1.2f;        ///< s an escape from a stuck spot lasts
inline constexpr float kAiRestingSpeed = 0.5f;      ///< m/s: slower, a stuck body rests on whatever holds it
inline constexpr float kAiGiveUpWeaponTime = 10;    ///< s a weapon it got stuck going for is left alone
inline constexpr float kAiFeetBelowBody = 1.15f;    ///< m from the main body down to the soles, standing
inline constexpr float kAiApexSpeed = 0.5f;         ///< m/s: rising slower, the air jump of a climb fires
inline constexpr float kAiPlanRefresh = 0.5f;       ///< s between rebuilds of the map's floor plan
inline constexpr float kAiEdgeKeep = 0.5f;          ///< m: this near the map's outer ends, no walking outwards
inline constexpr float kAiOuterFaceReach = 1.5f;    ///< m from an outer wall's face (a limb's reach) within which it gives no jump
inline constexpr float kAiRetargetAfter = 4;        ///< s unarmed with no way to its target before it picks another

// ---- The floor plan an opponent routes on (FloorPlan)
inline constexpr float kFloorHeadroom = 1.8f;    ///< m: a box lower than this over a top leaves no room to stand
inline constexpr float kFloorSnap = 0.35f;       ///< m of sideways slack when finding the floor under a point
inline constexpr float kFloorSnapUp = 0.9f;      ///< m a floor may stand above the point (a body lying on it)
inline constexpr float kFloorMinWidth = 0.4f;    ///< m: narrower stretches of top are no floor
inline constexpr float kFloorStepRise = 0.3f;    ///< m: floors closer in height than this count as level
inline constexpr float kFloorJumpRise = 2.8f;    ///< m: highest floor jumped up onto (a double jump lifts ~3.3)
inline constexpr float kFloorJumpGap = 3;        ///< m: widest gap jumped across
inline constexpr float kFloorClimbRise = 8;      ///< m: highest face climbed by jumping off it again and again
inline constexpr float kFloorFaceGap = 0.6f;     ///< m: a face this near a floor's end can be climbed from it
inline constexpr float kFloorDropReach = 3;      ///< m past an edge that a walk-off still lands
inline constexpr float kFloorLaunchOut = 0.9f;   ///< m outside an overhead floor's end to jump up onto it
inline constexpr float kFloorEdgeInset = 0.4f;   ///< m before an edge to jump across a gap
inline constexpr float kFloorLaunchWindow = 0.35f;  ///< m: this near a launch point, jump
inline constexpr float kFloorLaneWidth = 0.6f;  ///< m: width of the column a stickman rises or falls through
inline constexpr float kFloorHopGap = 2;        ///< m from a climbed face to a floor hung beside it
inline constexpr float kFloorLip = 0.25f;       ///< m a box may jut over a climbed face and still be got past
inline constexpr float kFloorWallTopWidth = 1.6f;  ///< m: a top this narrow at a map's end is an outer wall's
inline constexpr float kFloorWallPerch = 1.5f;     ///< m above an outer wall's top that still counts as on it

// ---- On-screen controls (ButtonLongPressListener)
inline constexpr float kLongPressPoll = 0.1f;  ///< s of game time between checks of a held button
}  // namespace rf::tuning::control
