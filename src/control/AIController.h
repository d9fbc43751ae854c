#pragma once
// Drives a computer-controlled stickman through the same operations the player's controls use: Move,
// Jump, TargetAim and Attack. Every stickman template carries one; the match enables it on the opponents
// (and, when the computer plays the player's stickman, on that one too) and the menu on its demo
// stickmen. It picks a living enemy at random, fetches the nearest free weapon while unarmed, keeps a
// randomised distance band from its target (close for fists, farther for guns), attacks when in range
// and jumps off walls, at random, towards weapons above it and up to an unarmed fight on a ledge above.
// Every 2 s it turns on whoever hurt it most. A floor plan of the map tells it the way to a weapon or an
// unarmed fight on another floor, and which weapons and enemies have no way to them at all. The map's outer
// walls are no part of the fight: their faces give no jumps (but for a climb to a floor hung beside one),
// and one knocked up onto a wall's top walks off it on the map's side.
//
// The decisions are plain functions (RangeWish, MoveDirection, PickWeapon, PickRandomEnemy,
// TakeMostDamage) so they can be checked without a ragdoll.
#include <vector>

#include "control/ControlTuning.h"
#include "control/DamageInfomation.h"
#include "control/FloorPlan.h"
#include "control/StuckWatch.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class AimHelper;
class CharacterFighting;
class CharacterHealth;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class Random;
class Weapon;

class AIController : public Component {
  public:
    // Template references; filled from the stickman when left empty.
    Ref<CharacterInformation> info;
    Ref<AimHelper> aimHelper;
    Ref<CharacterFighting> fighting;
    Ref<CharacterHealth> health;
    Ref<CharacterMovement> movement;
    Ref<CharacterStep> step;
    /// Declared for the template; not used.
    Ref<CharacterRotation> rotation;
    std::vector<Ref<AIController>> otherAIs;

    /// Every stickman of the match, itself included.
    std::vector<Ref<CharacterInformation>> listEnemy;
    /// Distance for punching; also the sideways window for jumping towards a weapon above (template).
    float punchRange = 1.5f;
    /// Distance to keep while armed (template).
    float gunRange = 6;
    /// Widens the distance band; drawn in [0.2, 0.5] at every RegisterEnemies.
    float rangeDelta = 0.2f;
    /// Seconds of idling before acting.
    float startDelay = 2;
    /// Seconds to the next damage check.
    float delayCheck = 3;
    /// Standing inside the distance band.
    bool canAttack = false;
    /// One record per entry of listEnemy, same order.
    std::vector<DamageInfomation> damageInfos;
    Ref<CharacterInformation> targetEnemy;
    /// The weapon walked to while unarmed.
    Ref<Weapon> targetWeapon;
    /// Seconds spent walking to the current targetWeapon without getting it.
    float fetchTime = 0;
    /// Weapons given up as out of reach (on a ledge it cannot climb), with the seconds they stay ignored.
    std::vector<std::pair<Ref<Weapon>, float>> unreachable;
    /// When set, the opponent does not walk; it only aims and attacks.
    Ref<Transform> specialTarget;

    static constexpr float kZeroSqr = 9.9999994e-11f;

    /// The map's floors as this opponent last saw them (rebuilt every tune::control::kAiPlanRefresh seconds
    /// while acting).
    FloorPlan plan;
    /// Seconds since the plan was taken; at tune::control::kAiPlanRefresh it is taken again.
    float planAge = tune::control::kAiPlanRefresh;
    /// The move towards a goal on another floor, from its own feet (Straight with no plan).
    FloorPlan::Way WayTo(Vec3 goalFeet) const;

    /// Standing (or lying, or hovering) on the top of one of the map's outer walls, as its plan sees it.
    bool OnOuterWall() const;

    /// Seconds this opponent has spent stuck (no headway for 5 s with its goal out of reach).
    float StuckSeconds() const { return stuck.StuckSeconds(); }
    bool IsStuck() const { return stuck.Stuck(); }

    /// gunRange while armed, else punchRange.
    float playingRange() const;

    /// Learns the stickmen of the match (its own included) and starts a fresh damage record for each.
    void RegisterEnemies(const std::vector<Ref<CharacterInformation>>& inputList);
    void ResetDelay() { startDelay = tune::control::kAiStartDelay; }
    /// Forgets the target and the damage totals.
    void ResetTarget();
    /// Listener of its own stickman's OnStickmanTakeDamage.
    void OnStickmanTakeDamage(CharacterInformation* attacker, float damage);

    /// A random living stickman of listEnemy other than itself, or null.
    CharacterInformation* GetNearestTargetEnemy();
    /// The attacker that dealt the most damage since the last check (null when none); clears the totals.
    CharacterInformation* GetMostDamageEnemy();
    /// The nearest free weapon on the map, or null.
    Weapon* GetTargetWeapon() const;
    /// Walks towards targetWeapon.
    void ToTargetWeapon();
    /// Walks into the distance band around the target and stands there.
    void KeepRangeWithStickman();
    void CheckWallToJump();
    /// Aims at the target's main body and attacks when armed in the band or within punching distance.
    void AimTargetStickman();
    void AttackTargetStickman();
    /// A ground or wall jump (always straight up), or the one air jump.
    void AIJump();

    // ---- Decisions ------------------------------------------------------------------------------
    /// -1 to back off, +1 to close in, 0 to stand: d is the horizontal distance to the target, range the
    /// playing range, m the band's factor (2 right after an unarmed punch, else 1).
    static int RangeWish(float d, float range, float rangeDelta, float m);
    /// The wish turned into a Move direction: +1 always means towards the target.
    static int MoveDirection(int wish, float targetZ, float ownZ);
    /// The nearest of `weapons` to `from` that nobody holds, above tune::control::kAiLowestWeaponY and nearer
    /// than tune::control::kAiWeaponSearchRange; the first found wins a tie.
    static Weapon* PickWeapon(const std::vector<Weapon*>& weapons, Vec3 from);
    /// The same, passing over the weapons in `ignored` and, given a plan, those on a floor with no way
    /// to it from the feet at `from` minus tune::control::kAiFeetBelowBody.
    static Weapon* PickWeapon(const std::vector<Weapon*>& weapons, Vec3 from,
                              const std::vector<std::pair<Ref<Weapon>, float>>& ignored,
                              const FloorPlan* plan = nullptr);
    /// A uniformly random living entry of `list` other than `self`, or null.
    static CharacterInformation* PickRandomEnemy(const std::vector<Ref<CharacterInformation>>& list,
                                                 const CharacterInformation* self, Random& random);
    /// The attacker of the largest total above 0 among `records` (skipping `self`'s own record, the first
    /// wins ties), or null; every visited total is reset.
    static CharacterInformation* TakeMostDamage(std::vector<DamageInfomation>& records,
                                                const CharacterInformation* self);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Vec3 OwnPosition() const;
    static Vec3 BodyPosition(const CharacterInformation* c);
    void PlayRun();
    void StopRun();

    /// While stepping off a ledge towards a target below: the way it keeps walking (0 when not).
    int ledgeDirection = 0;
    /// Seconds before it may turn at a wall again while walking off a floor.
    float ledgeTurnWait = 0;

    /// The way out of a stuck spot: direction it walks (0 when not escaping), time left, and which try.
    /// Turns back at the map's ends and, unless `climbing` a face on a way, at the outer walls.
    int Steer(int direction, bool climbing = false);
    /// On the top of an outer wall: walks off it, towards the map's middle, and says so.
    bool GetOffOuterWall();
    /// The wall touched last is an outer wall's face, and no way climbs it this frame: it gives no jump,
    /// since jumping off it again and again only climbs to a perch out of the fight.
    bool AgainstOuterWall() const;
    /// Following a climb up a face on a way this frame (the outer walls' faces lead to floors hung beside
    /// them).
    bool climbingFace = false;
    /// Walks (and jumps) one frame along `way`; false when the way gives no move (Straight, Unreachable).
    bool FollowWay(const FloorPlan::Way& way);
    /// The air jump at the top of a jump onto a higher floor, and hovering clear of an overhead floor's
    /// underside until the feet are above it.
    void KeepClimbing();
    static Vec3 Feet(Vec3 body) { return body - Vec3{0, tune::control::kAiFeetBelowBody, 0}; }
    /// The floor a jump of the way is going for, -1 when none; whether it hangs over the floor jumped from.
    int climbTo = -1;
    bool climbOverhead = false;
    /// This frame, no walking: rising beside an overhead floor.
    bool hover = false;
    /// Seconds unarmed with no way to the target.
    float noWayTime = 0;
    void WatchForStuck(float dt, bool fetching);
    StuckWatch stuck;
    int escapeDirection = 0;
    float escapeLeft = 0;
    int escapeTries = 0;
    int lastDirection = 0;
};

}  // namespace rf
