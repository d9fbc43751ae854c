#include "control/AIController.h"
#include "engine/Log.h"

#include <cmath>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterHealth.h"
#include "character/CharacterInformation.h"
#include "character/CharacterMovement.h"
#include "character/CharacterStep.h"
#include "engine/Random.h"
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
    Weapon* best = nullptr;
    float bestDistance = kWeaponSearchRange;
    for (Weapon* w : weapons) {
        if (!w || w->owner) continue;
        const Vec3 p = w->transform().position();
        if (p.y <= kLowestWeaponY) continue;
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
        h->OnStickmanTakeDamage.Add(this,
                                    [this](CharacterInformation* a, float d) { OnStickmanTakeDamage(a, d); });
}

void AIController::OnDestroy() {
    if (CharacterHealth* h = health.Get()) h->OnStickmanTakeDamage.Remove(this);
}

void AIController::RegisterEnemies(const std::vector<Ref<CharacterInformation>>& inputList) {
    listEnemy = inputList;
    damageInfos.clear();
    for (const Ref<CharacterInformation>& e : listEnemy) damageInfos.emplace_back(e.Get());
    rangeDelta = Random::Global().Range(0.2f, 0.5f);
}

void AIController::ResetTarget() {
    targetEnemy.Reset();
    stuck.Restart();
    escapeDirection = 0;
    escapeLeft = 0;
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

    const CharacterFighting* f = fighting.Get();
    const bool armed = f && f->hasWeapon();
    if (!armed) targetWeapon = GetTargetWeapon();

    if (!targetEnemy || !targetEnemy->isAlive) targetEnemy = GetNearestTargetEnemy();

    delayCheck -= dt;
    if (delayCheck <= 0) {
        delayCheck = kCheckInterval;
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

    Random& random = Random::Global();
    const int r = random.Range(0, 1000);
    if (r < kJumpChance || self->wallNormal.SqrMagnitude() >= kZeroSqr) AIJump();
    if (self->isDemo && random.Range(0, 1000) <= kDemoJumpChance) AIJump();

    if (!specialTarget) WatchForStuck(dt, !armed && targetWeapon);

    if (!specialTarget) {
        Weapon* w = armed ? nullptr : targetWeapon.Get();
        if (w) {
            ToTargetWeapon();
            const Vec3 wp = w->transform().position();
            const Vec3 own = OwnPosition();
            if (wp.y > own.y && std::abs(wp.x - own.x) < punchRange) AIJump();
        } else {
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
    const float m = !armed && f && f->sincePunch < kBackOffAfterPunch ? 2.0f : 1.0f;
    const int wish = RangeWish(d, playingRange(), rangeDelta, m);
    int direction = MoveDirection(wish, other.z, own.z);

    // Fists cannot settle a fight between floors. With the target out of reach on another floor, the one
    // below jumps when in its band, and the one above walks off its floor: on in one direction (first
    // towards the target, turning at walls) until the floors meet.
    const float rise = other.y - own.y;
    const bool otherFloor =
        !armed && std::abs(rise) > kLedgeHeight && (other - own).Magnitude() >= punchRange;
    ledgeTurnWait -= Time::Get().deltaTime;
    if (otherFloor && rise > 0 && wish <= 0) AIJump();
    if (otherFloor && rise < 0) {
        if (ledgeDirection == 0) ledgeDirection = MoveDirection(1, other.z, own.z);
        const CharacterInformation* c = info.Get();
        if (c && c->sinceWall < kWallJumpWindow && ledgeTurnWait <= 0) {
            ledgeDirection = -ledgeDirection;
            ledgeTurnWait = kLedgeTurnSpacing;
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
    std::vector<Weapon*> weapons = scene->FindObjectsOfType<Weapon>();
    // A weapon it got stuck going for is left alone for a while.
    if (Weapon* skip = giveUpWeapon.Get(); skip && Time::Get().time < giveUpUntil)
        std::erase(weapons, skip);
    return PickWeapon(weapons, OwnPosition());
}

void AIController::ToTargetWeapon() {
    Weapon* w = targetWeapon.Get();
    if (!w) return;
    PlayRun();
    const int direction = Steer(w->transform().position().z >= OwnPosition().z ? 1 : -1);
    if (CharacterMovement* m = movement.Get()) m->Move(static_cast<float>(direction));
    CheckWallToJump();
}

void AIController::WatchForStuck(float dt, bool fetching) {
    escapeLeft -= dt;
    if (escapeLeft <= 0) escapeDirection = 0;
    bool outOfReach;
    if (fetching) {
        outOfReach = true;  // a weapon in reach is picked up and the fetching ends
    } else {
        const CharacterInformation* target = targetEnemy.Get();
        outOfReach = target && !canAttack && (BodyPosition(target) - OwnPosition()).Magnitude() >= punchRange;
    }
    if (!stuck.Feed(dt, OwnPosition(), outOfReach, kHeadway)) return;
    if (fetching) {
        giveUpWeapon = targetWeapon;
        giveUpUntil = Time::Get().time + kGiveUpWeaponTime;
        targetWeapon.Reset();
    }
    // Another way, a different one each time: jump on, turn back, walk back off the floor.
    const int way = escapeTries++ % 3;
    const int ahead = lastDirection != 0 ? lastDirection : 1;
    escapeDirection = way == 0 ? ahead : -ahead;
    escapeLeft = way == 2 ? 2 * kEscapeTime : kEscapeTime;
    if (way == 2) return;
    CharacterInformation* c = info.Get();
    const Rigidbody* body = c ? c->mainRig.Get() : nullptr;
    // Lying at rest on something that is not ground (a body, a crate), the jump rules never allow a
    // jump; scramble up off it anyway.
    if (c && !c->isGrounded && c->sinceGrounded >= kCoyoteTime && body && body->velocity().Magnitude() < kRestingSpeed) {
        c->sinceJumped = 0;
        if (CharacterMovement* m = movement.Get()) m->Jump(false, false);
    } else {
        AIJump();
    }
}

int AIController::Steer(int direction) {
    if (escapeDirection != 0 && escapeLeft > 0) direction = escapeDirection;
    if (direction != 0) lastDirection = direction;
    return direction;
}

void AIController::CheckWallToJump() {
    if (const CharacterInformation* c = info.Get(); c && c->sinceWall < kWallJumpWindow) AIJump();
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
    if (Random::Global().Range(0, 1000) <= kAttackJumpChance) AIJump();
    if (CharacterFighting* f = fighting.Get()) f->Attack();
}

void AIController::AIJump() {
    CharacterInformation* c = info.Get();
    CharacterMovement* m = movement.Get();
    if (!c) return;
    if (c->sinceJumped < kJumpSpacing) return;
    if (c->sinceWall > c->sinceGrounded) c->wallNormal = Vec3{};
    const bool wall = c->wallNormal.SqrMagnitude() >= kZeroSqr;
    auto resetTimers = [c] {
        c->sinceJumped = 0;
        c->sinceGrounded = 1;
        c->sinceWall = 1;
        // Cleared before the jump, so a jump off a wall goes straight up.
        c->wallNormal = Vec3{};
    };
    if (c->isGrounded || c->sinceGrounded < kCoyoteTime || wall) {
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
