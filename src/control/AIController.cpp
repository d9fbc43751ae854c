#include "control/AIController.h"

#include <algorithm>
#include <cmath>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterStep.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Weapon.h"

namespace rf {

// ---- Decisions ----------------------------------------------------------------------------------

int AIController::RangeWish(float d, float range, float rangeDelta, float m) {
    if (d < range * (1 - rangeDelta) * m) return -1;
    if (d > range * (1 + rangeDelta) * m) return 1;
    return 0;
}

int AIController::MoveDirection(int wish, float targetZ, float ownZ) {
    return targetZ >= ownZ ? wish : -wish;
}

Weapon* AIController::PickWeapon(const std::vector<Weapon*>& weapons, Vec3 from) {
    return PickWeapon(weapons, from, {});
}

Weapon* AIController::PickWeapon(const std::vector<Weapon*>& weapons, Vec3 from,
                                 const std::vector<std::pair<Ref<Weapon>, float>>& ignored, const FloorPlan* plan) {
    Weapon* best = nullptr;
    float bestDistance = tune::control::kAiWeaponSearchRange;
    for (Weapon* w : weapons) {
        if (!w || w->owner) continue;
        if (std::any_of(ignored.begin(), ignored.end(), [w](const auto& i) { return i.first.Get() == w; }))
            continue;
        const Vec3 p = w->transform().position();
        if (p.y <= tune::control::kAiLowestWeaponY) continue;
        if (plan && !plan->Reachable(from.y - tune::control::kAiFeetBelowBody, from.z, p.y, p.z)) continue;
        const float d = (p - from).Magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = w;
        }
    }
    return best;
}

CharacterInformation* AIController::PickRandomEnemy(const std::vector<Ref<CharacterInformation>>& list,
                                                    const CharacterInformation* self, Random& random) {
    std::vector<CharacterInformation*> alive;
    for (const Ref<CharacterInformation>& e : list) {
        CharacterInformation* c = e.Get();
        if (c && c != self && c->isAlive) alive.push_back(c);
    }
    if (alive.empty()) return nullptr;
    return alive[random.Range(0, static_cast<int>(alive.size()))];
}

CharacterInformation* AIController::TakeMostDamage(std::vector<DamageInfomation>& records,
                                                   const CharacterInformation* self) {
    CharacterInformation* most = nullptr;
    float mostDamage = 0;
    for (DamageInfomation& r : records) {
        if (r.attacker.Get() == self) continue;
        if (r.totalDamage > mostDamage) {
            mostDamage = r.totalDamage;
            most = r.attacker.Get();
        }
        r.Reset();
    }
    return most;
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void AIController::Awake() {
    if (!info) info = GetComponent<CharacterInformation>();
    if (!health) health = GetComponent<CharacterHealth>();
    if (!fighting) fighting = GetComponent<CharacterFighting>();
    if (!movement) movement = GetComponent<CharacterMovement>();
    if (!step) step = GetComponent<CharacterStep>();
    if (!aimHelper) {
        if (CharacterInformation* c = info.Get(); c && c->aimHelper)
            aimHelper = c->aimHelper;
        else
            aimHelper = GetComponentInChildren<AimHelper>(true);
    }
    if (CharacterHealth* h = health.Get())
        h->OnStickmanTakeDamage.Add(
            this, [this](const TakenHit& t) { OnStickmanTakeDamage(t.attacker, t.damage); });
}

void AIController::OnDestroy() {
    if (CharacterHealth* h = health.Get()) h->OnStickmanTakeDamage.Remove(this);
}

void AIController::RegisterEnemies(const std::vector<Ref<CharacterInformation>>& inputList) {
    listEnemy = inputList;
    damageInfos.clear();
    for (const Ref<CharacterInformation>& e : listEnemy) damageInfos.emplace_back(e.Get());
    rangeDelta = Random::Global().Range(tune::control::kAiBandSlackMin, tune::control::kAiBandSlackMax);
}

void AIController::ResetTarget() {
    targetEnemy.Reset();
    stuck.Restart();
    escapeDirection = 0;
    escapeLeft = 0;
    climbTo = -1;
    noWayTime = 0;
    planAge = tune::control::kAiPlanRefresh;  // a new wave brings a new map
    for (DamageInfomation& d : damageInfos) d.Reset();
}

void AIController::OnStickmanTakeDamage(CharacterInformation* attacker, float damage) {
    if (!attacker) return;
    for (DamageInfomation& d : damageInfos) {
        if (d.attacker.Get() == attacker) {
            d.totalDamage += damage;
            return;
        }
    }
}

// ---- Every frame --------------------------------------------------------------------------------

float AIController::playingRange() const {
    const CharacterFighting* f = fighting.Get();
    return f && f->hasWeapon() ? gunRange : punchRange;
}

Vec3 AIController::BodyPosition(const CharacterInformation* c) {
    if (!c) return Vec3{};
    if (const Rigidbody* r = c->mainRig.Get()) return r->position();
    return c->transform().position();
}

Vec3 AIController::OwnPosition() const {
    return BodyPosition(info.Get());
}

void AIController::PlayRun() {
    if (CharacterStep* s = step.Get()) s->PlayRunAnimation();
}

void AIController::StopRun() {
    if (CharacterStep* s = step.Get()) s->StopRunAnimation();
}

void AIController::Update() {
    CharacterInformation* self = info.Get();
    if (!self || self->freeze) return;
    const float dt = Time::Get().deltaTime;
    if (startDelay > 0) {
        startDelay -= dt;
        return;
    }
    if (!self->isAlive) return;

    planAge += dt;
    if (planAge >= tune::control::kAiPlanRefresh) {
        planAge = 0;
        // Maps slide in and change between waves, so the plan is taken afresh now and then.
        if (const Scene* scene = gameObject().scene()) plan.Build(FloorPlan::SceneBoxes(*scene));
    }

    const CharacterFighting* f = fighting.Get();
    const bool armed = f && f->hasWeapon();
    if (!armed) {
        for (auto& u : unreachable) u.second -= dt;
        std::erase_if(unreachable, [](const auto& u) { return u.second <= 0 || !u.first; });
        Weapon* before = targetWeapon.Get();
        targetWeapon = GetTargetWeapon();
        fetchTime = targetWeapon && targetWeapon.Get() == before ? fetchTime + dt : 0;
        if (targetWeapon && fetchTime > tune::control::kAiFetchGiveUp) {
            unreachable.emplace_back(targetWeapon, tune::control::kAiUnreachableMemory);
            targetWeapon = GetTargetWeapon();
            fetchTime = 0;
        }
    }

    if (!targetEnemy || !targetEnemy->isAlive) targetEnemy = GetNearestTargetEnemy();

    delayCheck -= dt;
    if (delayCheck <= 0) {
        delayCheck = tune::control::kAiCheckInterval;
        if (!self->isDemo) {
            // Whoever hurt it most since the last check becomes the target (revenge beats a random pick).
            CharacterInformation* most = GetMostDamageEnemy();
            if (most && most != self && most->isAlive) targetEnemy = most;
        }
    }

    if (!targetEnemy || !targetEnemy->isAlive) {
        StopRun();
        return;
    }

    // Fists need a way to the target: with none for a while, another enemy that can be reached is picked.
    const bool noWay = !armed && WayTo(Feet(BodyPosition(targetEnemy.Get()))).kind == FloorPlan::Kind::Unreachable;
    noWayTime = noWay ? noWayTime + dt : 0;
    if (noWayTime > tune::control::kAiRetargetAfter) {
        noWayTime = 0;
        std::vector<Ref<CharacterInformation>> reachable;
        for (const Ref<CharacterInformation>& e : listEnemy)
            if (e && e.Get() != self && e->isAlive &&
                WayTo(Feet(BodyPosition(e.Get()))).kind != FloorPlan::Kind::Unreachable)
                reachable.push_back(e);
        if (CharacterInformation* other = PickRandomEnemy(reachable, self, Random::Global())) targetEnemy = other;
    }

    Random& random = Random::Global();
    const int r = random.Range(0, 1000);
    if (r < tune::control::kAiJumpChance ||
        (self->wallNormal.SqrMagnitude() >= kZeroSqr && !AgainstOuterWall()))
        AIJump();
    if (self->isDemo && random.Range(0, 1000) <= tune::control::kAiDemoJumpChance) AIJump();

    if (!specialTarget) WatchForStuck(dt, !armed && targetWeapon);

    if (!specialTarget) {
        climbingFace = false;
        KeepClimbing();
        if (!GetOffOuterWall()) {
            if (!armed && targetWeapon)
                ToTargetWeapon();
            else
                KeepRangeWithStickman();
        }
    }

    AimTargetStickman();
}

void AIController::KeepRangeWithStickman() {
    CharacterInformation* target = targetEnemy.Get();
    if (!target) return;
    const Vec3 own = OwnPosition();
    const Vec3 other = BodyPosition(target);
    const float d = std::abs(other.z - own.z);
    const CharacterFighting* f = fighting.Get();
    const bool armed = f && f->hasWeapon();
    const float m = !armed && f && f->sincePunch < tune::control::kAiBackOffAfterPunch ? tune::control::kAiBackOffBand : 1.0f;
    const int wish = RangeWish(d, playingRange(), rangeDelta, m);
    int direction = MoveDirection(wish, other.z, own.z);

    // Fists cannot settle a fight between floors: a target on another floor is followed along the floor
    // plan while there is a way.
    if (!armed && (other - own).Magnitude() >= punchRange && FollowWay(WayTo(Feet(other)))) {
        ledgeDirection = 0;
        canAttack = false;
        return;
    }
    // With no way the plan knows, the one below jumps when in its band, and the one above walks off its
    // floor: on in one direction (first towards the target, turning at walls) until the floors meet.

    const float rise = other.y - own.y;
    const bool otherFloor =
        !armed && std::abs(rise) > tune::control::kAiLedgeHeight && (other - own).Magnitude() >= punchRange;
    ledgeTurnWait -= Time::Get().deltaTime;
    if (otherFloor && rise > 0 && wish <= 0) AIJump();
    if (otherFloor && rise < 0) {
        if (ledgeDirection == 0) ledgeDirection = MoveDirection(1, other.z, own.z);
        const CharacterInformation* c = info.Get();
        if (c && c->sinceWall < tune::control::kAiWallJumpWindow && ledgeTurnWait <= 0) {
            ledgeDirection = -ledgeDirection;
            ledgeTurnWait = tune::control::kAiLedgeTurnSpacing;
        }
        direction = ledgeDirection;
    }
    if (!otherFloor) ledgeDirection = 0;

    direction = Steer(direction);
    if (direction == 0) {
        StopRun();
        canAttack = true;
        return;
    }
    PlayRun();
    if (CharacterMovement* mv = movement.Get()) mv->Move(static_cast<float>(direction));
    CheckWallToJump();
    canAttack = false;
}

CharacterInformation* AIController::GetNearestTargetEnemy() {
    return PickRandomEnemy(listEnemy, info.Get(), Random::Global());
}

CharacterInformation* AIController::GetMostDamageEnemy() {
    return TakeMostDamage(damageInfos, info.Get());
}

Weapon* AIController::GetTargetWeapon() const {
    const Scene* scene = gameObject().scene();
    if (!scene) return nullptr;
    return PickWeapon(scene->FindObjectsOfType<Weapon>(), OwnPosition(), unreachable,
                      plan.Empty() ? nullptr : &plan);
}

void AIController::ToTargetWeapon() {
    Weapon* w = targetWeapon.Get();
    if (!w) return;
    const Vec3 wp = w->transform().position();
    if (FollowWay(WayTo(wp))) return;
    PlayRun();
    const Vec3 own = OwnPosition();
    const int direction = Steer(wp.z >= own.z ? 1 : -1);
    if (CharacterMovement* m = movement.Get()) m->Move(static_cast<float>(direction));
    CheckWallToJump();
    // On its own floor, a weapon just above (on a crate, or falling) is jumped for once it is near.
    if (wp.y > own.y && std::abs(wp.z - own.z) < punchRange) AIJump();
}

FloorPlan::Way AIController::WayTo(Vec3 goalFeet) const {
    if (plan.Empty()) return {};
    const Vec3 feet = Feet(OwnPosition());
    return plan.Route(feet.y, feet.z, goalFeet.y, goalFeet.z);
}

bool AIController::OnOuterWall() const {
    if (plan.Empty()) return false;
    const Vec3 feet = Feet(OwnPosition());
    return plan.OuterWallAt(feet.y, feet.z) >= 0;
}

bool AIController::GetOffOuterWall() {
    if (plan.Empty()) return false;
    const Vec3 feet = Feet(OwnPosition());
    const int w = plan.OuterWallAt(feet.y, feet.z);
    if (w < 0) return false;
    const FloorPlan::Floor& top = plan.Floors()[w];
    // Up there it is out of everyone's reach and over the fall to the border: off on the map's side.
    const int direction = top.z0 + top.z1 > plan.MinZ() + plan.MaxZ() ? -1 : 1;
    climbTo = -1;
    escapeDirection = 0;
    ledgeDirection = 0;
    canAttack = false;
    lastDirection = direction;
    PlayRun();
    if (CharacterMovement* m = movement.Get()) m->Move(static_cast<float>(direction));
    return true;
}

bool AIController::FollowWay(const FloorPlan::Way& way) {
    if (way.kind == FloorPlan::Kind::Straight || way.kind == FloorPlan::Kind::Unreachable) return false;
    // Up a face towards a floor hung beside it, the face gives jumps only until the feet are above that
    // floor; past it they would go on up the face.
    climbingFace = way.kind == FloorPlan::Kind::Climb && !way.jumpNow;
    const int direction = Steer(way.direction, way.kind == FloorPlan::Kind::Climb);
    CharacterInformation* c = info.Get();
    const bool onGround = c && (c->isGrounded || c->sinceGrounded < tune::control::kAiCoyoteTime);
    // A climb's last jump (over the top, or across to a floor hung beside the face) is the air jump.
    if (direction == way.direction && way.jumpNow && way.kind == FloorPlan::Kind::Climb) {
        AIJump();
    } else if (direction == way.direction && way.jumpNow && onGround) {
        const Vec3 feet = Feet(OwnPosition());
        const int from = plan.FloorAt(feet.y, feet.z);
        AIJump();
        climbTo = way.next;
        const auto& floors = plan.Floors();
        climbOverhead = from >= 0 && floors[climbTo].z0 < floors[from].z1 && floors[climbTo].z1 > floors[from].z0;
    }
    if (hover && direction == way.direction) {
        StopRun();
        return true;
    }
    PlayRun();
    if (CharacterMovement* m = movement.Get()) m->Move(static_cast<float>(direction));
    CheckWallToJump();
    return true;
}

void AIController::KeepClimbing() {
    hover = false;
    CharacterInformation* c = info.Get();
    if (climbTo < 0 || climbTo >= static_cast<int>(plan.Floors().size()) || !c) {
        climbTo = -1;
        return;
    }
    const FloorPlan::Floor& b = plan.Floors()[climbTo];
    const Vec3 feet = Feet(OwnPosition());
    if ((c->isGrounded && c->sinceJumped > 2 * tune::control::kAiJumpSpacing) || feet.y > b.top + tune::control::kAiClimbDoneAbove) {
        climbTo = -1;  // landed, on it or back where it started, or clear above it
        return;
    }
    const Rigidbody* body = c->mainRig.Get();
    if (!c->isGrounded && body && body->velocity().y <= tune::control::kAiApexSpeed && c->jumpTick >= 1)
        AIJump();
    // Rising beside a floor overhead: stay clear of its underside until the feet are above it.
    hover = climbOverhead && feet.y < b.top && feet.z > b.z0 - tune::control::kAiHoverMargin && feet.z < b.z1 + tune::control::kAiHoverMargin;
}

void AIController::WatchForStuck(float dt, bool fetching) {
    escapeLeft -= dt;
    if (escapeLeft <= 0) escapeDirection = 0;
    bool outOfReach;
    if (fetching) {
        outOfReach = true;  // a weapon in reach is picked up and the fetching ends
    } else {
        const CharacterInformation* target = targetEnemy.Get();
        // Armed, the band is where it can shoot; fists reach only as far as a punch, whatever the band
        // says (standing in the band under a target on a ledge is no reach).
        const CharacterFighting* f = fighting.Get();
        const bool armed = f && f->hasWeapon();
        const float d = target ? (BodyPosition(target) - OwnPosition()).Magnitude() : 0;
        outOfReach = target && d >= punchRange && (!armed || !canAttack);
    }
    if (!stuck.Feed(dt, OwnPosition(), outOfReach, tune::control::kAiHeadway)) return;
    if (fetching) {
        // A weapon it got stuck going for is left alone for a while.
        if (targetWeapon) unreachable.emplace_back(targetWeapon, tune::control::kAiGiveUpWeaponTime);
        targetWeapon.Reset();
    }
    // Another way, a different one each time: jump on, turn back, walk back off the floor.
    const int way = escapeTries++ % 3;
    const int ahead = lastDirection != 0 ? lastDirection : 1;
    escapeDirection = way == 0 ? ahead : -ahead;
    escapeLeft = way == 2 ? 2 * tune::control::kAiEscapeTime : tune::control::kAiEscapeTime;
    if (way == 2) return;
    CharacterInformation* c = info.Get();
    const Rigidbody* body = c ? c->mainRig.Get() : nullptr;
    // Lying at rest on something that is not ground (a body, a crate), the jump rules never allow a
    // jump; scramble up off it anyway.
    if (c && !c->isGrounded && c->sinceGrounded >= tune::control::kAiCoyoteTime && body &&
        body->velocity().Magnitude() < tune::control::kAiRestingSpeed) {
        c->sinceJumped = 0;
        if (CharacterMovement* m = movement.Get()) m->Jump(false, false);
    } else {
        AIJump();
    }
}

int AIController::Steer(int direction, bool climbing) {
    if (escapeDirection != 0 && escapeLeft > 0) direction = escapeDirection;
    // Past the outermost floors lies only the fall to the border: at the map's ends it turns back. Up an
    // outer wall lies only a perch out of the fight, so it turns at the wall's face too, unless the face is
    // the way up to a floor hung beside it.
    if (!plan.Empty() && direction != 0) {
        const float z = OwnPosition().z;
        const float high = climbing ? plan.MaxZ() : plan.InnerMaxZ();
        const float low = climbing ? plan.MinZ() : plan.InnerMinZ();
        if ((direction > 0 && z > high - tune::control::kAiEdgeKeep) ||
            (direction < 0 && z < low + tune::control::kAiEdgeKeep))
            direction = -direction;
    }
    if (direction != 0) lastDirection = direction;
    return direction;
}

void AIController::CheckWallToJump() {
    if (const CharacterInformation* c = info.Get();
        c && c->sinceWall < tune::control::kAiWallJumpWindow && !AgainstOuterWall())
        AIJump();
}

bool AIController::AgainstOuterWall() const {
    const CharacterInformation* c = info.Get();
    if (plan.Empty() || climbingFace || !c || c->wallNormal.SqrMagnitude() < kZeroSqr) return false;
    // The normal points from the wall to the stickman: into the map at either end's face.
    const float z = OwnPosition().z;
    const float n = c->wallNormal.z;
    return (plan.InnerMaxZ() < plan.MaxZ() && n < 0 &&
            z > plan.InnerMaxZ() - tune::control::kAiOuterFaceReach) ||
           (plan.InnerMinZ() > plan.MinZ() && n > 0 &&
            z < plan.InnerMinZ() + tune::control::kAiOuterFaceReach);
}

void AIController::AimTargetStickman() {
    CharacterInformation* target = targetEnemy.Get();
    if (!target) return;
    const Vec3 targetBody = BodyPosition(target);
    if (AimHelper* a = aimHelper.Get()) a->TargetAim(targetBody);
    const CharacterFighting* f = fighting.Get();
    const bool armed = f && f->hasWeapon();
    if (armed && canAttack)
        AttackTargetStickman();
    else if ((targetBody - OwnPosition()).Magnitude() < punchRange)
        AttackTargetStickman();
}

void AIController::AttackTargetStickman() {
    if (Random::Global().Range(0, 1000) <= tune::control::kAiAttackJumpChance) AIJump();
    if (CharacterFighting* f = fighting.Get()) f->Attack();
}

void AIController::AIJump() {
    CharacterInformation* c = info.Get();
    CharacterMovement* m = movement.Get();
    if (!c) return;
    if (c->sinceJumped < tune::control::kAiJumpSpacing) return;
    if (c->sinceWall > c->sinceGrounded) c->wallNormal = Vec3{};
    const bool wall = c->wallNormal.SqrMagnitude() >= kZeroSqr && !AgainstOuterWall();
    auto resetTimers = [c] {
        c->sinceJumped = 0;
        c->sinceGrounded = 1;
        c->sinceWall = 1;
        // Cleared before the jump, so a jump off a wall goes straight up.
        c->wallNormal = Vec3{};
    };
    if (c->isGrounded || c->sinceGrounded < tune::control::kAiCoyoteTime || wall) {
        resetTimers();
        c->jumpTick = 1;
        if (m) m->Jump(false, false);
    } else if (c->jumpTick >= 1) {
        resetTimers();
        c->jumpTick -= 1;
        if (m) m->Jump(false, false);
    }
}

}  // namespace rf
