#pragma once
// Every number set in code that shapes how a stickman stands, walks, jumps, punches and takes damage, with
// its unit and what it does. The components name these values; change them here. Numbers that come with
// the stickman template (masses, joint springs, forces in stickman.json) are data and live there. The
// fighting component's numbers (punch timing, held weapons) are kept beside it.
namespace rf::tuning::character {

// ---- Health (CharacterHealth)
inline constexpr float kHitInterval = 0.1f;      ///< s: a hit this soon after the last is dropped...
inline constexpr float kBigHit = 500;            ///< damage: ...unless it deals at least this much
inline constexpr float kSpawnProtection = 0.5f;  ///< s: no damage this long after a respawn
inline constexpr float kKillCreditTime = 5;      ///< s: a death this soon after an enemy's hit is its kill
inline constexpr float kBorderDamage = 1000;     ///< damage dealt by touching a "KillOnTouch" border

// ---- Punch (CharacterPunch)
inline constexpr float kPunchMinHitSpeed = 5;     ///< m/s: slower fist or knee contacts do nothing
inline constexpr float kPunchHurtWindow = 0.2f;   ///< s: a punch shorter than 1 s hurts only this long
inline constexpr float kPunchDamage = 15;         ///< damage of one landed punch
inline constexpr float kPunchPushPerDamage = 75;  ///< push per point of damage, times the force multiplier

// ---- Walking and jumping (CharacterMovement, JumpRules)
inline constexpr float kPunchMoveBlock = 0.25f;  ///< s: no walking this long after a punch starts
inline constexpr float kMoverForce = 700;        ///< m/s² per s of frame: extra sideways pull of the movers
inline constexpr float kWalkTopSpeed = 7.0f;      ///< m/s: ground speed the walk drive pulls towards
inline constexpr float kWalkSpeedGain = 6.0f;     ///< 1/s: drive acceleration per m/s short of that speed
inline constexpr float kWalkMaxDrive = 30.0f;     ///< m/s²: most the walk drive adds to every body
inline constexpr float kWalkDriveGround = 0.2f;   ///< s: the drive works this long after the last contact
inline constexpr float kWallPush = 0.35f;        ///< share of a wall jump along the wall's normal
inline constexpr float kWallUp = 0.85f;          ///< share of a wall jump straight up
inline constexpr float kForcedJumpShare = 0.3f;  ///< a knock-up is this share of a normal jump
inline constexpr float kSitShare = 0.85f;        ///< share of the jump force pressing down while sitting
inline constexpr float kEdgeGrace = 0.2f;        ///< s: a ground jump still counts this long off an edge
inline constexpr float kJumpGroundBlock = 0.2f;  ///< s: after a jump nothing counts as ground this long

// ---- Ground and walls (PartCheckCollision)
inline constexpr float kGroundAngle = 75;  ///< degrees from up: contacts up to this are ground
inline constexpr float kWallAngle = 95;    ///< degrees from up: up to this walls, beyond undersides

// ---- Standing, balance and stepping (CharacterStanding, CharacterBalance, CharacterStep)
inline constexpr float kStandMinTimeScale = 0.1f;    ///< below this time scale standing pauses
inline constexpr float kKneeForceGroundTime = 0.3f;  ///< s: knee forces stay on after the last contact
inline constexpr float kStandDamping = 30;           ///< m/s² per m/s: damps the lifted torso's rise and fall
inline constexpr float kBalanceForceScale = 10000;   ///< m/s² per unit of lean and of balanceForce, per s
inline constexpr float kSwingGroundTime = 0.5f;      ///< s: legs swing only this long off the ground
inline constexpr float kSwitchGroundTime = 0.1f;     ///< s: the swing reverses only this close to ground
inline constexpr float kRunKneeSpring = 40;          ///< knee joint spring while running
inline constexpr float kRunKneeDamper = 5;           ///< knee joint damper while running
inline constexpr float kIdleKneeSpring = 4;          ///< knee joint spring while standing still
inline constexpr float kIdleKneeDamper = 0;          ///< knee joint damper while standing still
// The standing stance: while a stickman stands idle its hip, shoulder and elbow joints get a narrower twist
// range with a soft spring beyond it, so it stands as a figure (feet apart, arms off the torso) instead of
// one line.
inline constexpr float kStanceLegAngle = 16;    ///< degrees: each thigh at least this far ahead or behind
inline constexpr float kStanceFrontArm = 20;    ///< degrees: the front upper arm at least this far ahead
inline constexpr float kStanceBackArm = 25;     ///< degrees: the back upper arm at least this far behind
inline constexpr float kStanceElbow = 10;       ///< degrees: each forearm bent at least this far forward
inline constexpr float kStanceLegSpring = 80;   ///< N·m per radian a thigh is outside its stance range
inline constexpr float kStanceArmSpring = 60;   ///< N·m per radian an arm part is outside its range
inline constexpr float kStanceDamper = 3;       ///< N·m·s per radian of those springs
inline constexpr float kStanceSettle = 0.3f;    ///< s: the stance starts this long after a punch ends
inline constexpr float kStanceGround = 0.4f;    ///< s: ...and after this long on the ground (a landing)
inline constexpr float kFacingDistance = 10;         ///< m: facing target ahead of the hip

// ---- The whole body (CharacterInformation, CharacterPart)
inline constexpr float kBodyMaxAngularVelocity = 20;       ///< rad/s: spin limit of the main bodies
inline constexpr float kPartMaxAngularVelocity = 30;       ///< rad/s: spin limit of each body part
inline constexpr float kDeadFallen = -10;                  ///< s: the fallen clock is held here while dead
inline constexpr float kRunProgressScale = 1.0f / 250.0f;  ///< run mission units per m/s, each frame
}  // namespace rf::tuning::character
