// The computer opponent: its decisions as plain functions (distance band, direction, weapon choice,
// target choice, the damage check) and its behaviour on real stickmen in the gameplay scene (start delay,
// freeze, target replacement, the band's attack permission, fetching weapons, jumps off walls).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "character/AimHelper.h"
#include "character/CharacterFighting.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStep.h"
#include "control/AIController.h"
#include "engine/Random.h"
#include "match/MatchFixture.h"
#include "platform/physics/Rigidbody.h"
#include "screens/IngameUI.h"
#include "weapons/Weapon.h"

namespace rf::test {
namespace {

TEST(AIDecisions, RangeWishKeepsTheBand) {
    struct Case {
        float d, range, delta, m;
        int wish;
    };
    const Case cases[] = {
        {1.0f, 1.5f, 0.2f, 1, -1},  // closer than 1.2: back off
        {1.2f, 1.5f, 0.2f, 1, 0},   // the band's edges belong to the band
        {1.5f, 1.5f, 0.2f, 1, 0},   //
        {1.8f, 1.5f, 0.2f, 1, 0},   //
        {1.9f, 1.5f, 0.2f, 1, 1},   // farther than 1.8: close in
        {2.0f, 1.5f, 0.2f, 2, -1},  // right after a punch the band doubles to 2.4..3.6
        {3.0f, 1.5f, 0.2f, 2, 0},   //
        {3.7f, 1.5f, 0.2f, 2, 1},   //
        {3.0f, 6.0f, 0.5f, 1, 0},   // armed: 3..9
        {2.9f, 6.0f, 0.5f, 1, -1},  //
        {9.1f, 6.0f, 0.5f, 1, 1},   //
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIController::RangeWish(c.d, c.range, c.delta, c.m), c.wish)
            << "d " << c.d << " range " << c.range << " delta " << c.delta << " m " << c.m;
}

TEST(AIDecisions, PlusOneAlwaysMeansTowardsTheTarget) {
    EXPECT_EQ(AIController::MoveDirection(1, 5, 0), 1);
    EXPECT_EQ(AIController::MoveDirection(1, -5, 0), -1);
    EXPECT_EQ(AIController::MoveDirection(-1, 5, 0), -1);
    EXPECT_EQ(AIController::MoveDirection(-1, -5, 0), 1);
    EXPECT_EQ(AIController::MoveDirection(1, 0, 0), 1);  // level: counts as ahead
    EXPECT_EQ(AIController::MoveDirection(0, -5, 0), 0);
}

class AIScene : public MatchTest {
  protected:
    Game* game = nullptr;

    void StartMatch() {
        game = LoadGameplayScene();
        ASSERT_TRUE(game);
        game->weaponPool.push_back(runtime.assets().Load<Template>("templates/weapons/test_gun.json"));
        game->LoadGameplay(Game::GameplayMode::QUICK_PLAY, -1);
        // An advert left ready by an earlier test brings up the free-try offer; these matches start without.
        if (const GameObject* offer = game->ingameUI->panelFreeWeapon.Get(); offer && offer->activeInHierarchy())
            game->ingameUI->StartPlayGame();
        Frames(1);
    }
    AIController* AI(int i) { return game->players[i]->GetComponent<AIController>(); }
    CharacterInformation* P(int i) { return game->players[i].Get(); }
    /// Freezes every stickman with its bodies where they are, and puts stickman i's main body at z.
    void Place(int i, float z) {
        CharacterInformation* c = P(i);
        c->Freeze(true);
        Transform& root = c->transform();
        const Vec3 body = c->mainRig->position();
        root.SetPosition(root.position() + Vec3{0, 0, z - body.z});
    }
};

TEST_F(AIScene, PicksAWeaponNobodyHoldsNearestAndAboveTheFloorOfTheWorld) {
    StartMatch();
    Weapon* held = game->SpawnWeapon(3, P(2), {0, 0, 0}, true, 0);
    Weapon* far = game->SpawnWeapon(3, nullptr, {0, 2, 9}, false, 0);
    Weapon* nearA = game->SpawnWeapon(3, nullptr, {0, 2, 3}, false, 0);
    Weapon* nearB = game->SpawnWeapon(3, nullptr, {0, 2, -3}, false, 0);
    Weapon* fallen = game->SpawnWeapon(3, nullptr, {0, -7, 0.5f}, false, 0);
    ASSERT_TRUE(held && far && nearA && nearB && fallen);
    ASSERT_TRUE(held->owner);

    EXPECT_EQ(AIController::PickWeapon({held, far, nearA, nearB, fallen}, {0, 2, 0}), nearA)
        << "first of a tie";
    EXPECT_EQ(AIController::PickWeapon({held, far, nearB, nearA, fallen}, {0, 2, 0}), nearB)
        << "first of a tie";
    EXPECT_EQ(AIController::PickWeapon({held, fallen}, {0, 2, 0}), nullptr) << "held or out of the map";
    EXPECT_EQ(AIController::PickWeapon({held, far}, {0, 2, 0}), far);
    EXPECT_EQ(AIController::PickWeapon({far}, {0, 2, -1000}), nullptr) << "beyond the search range";
}

TEST_F(AIScene, AWeaponOnAFloorWithNoWayThereIsPassedOver) {
    StartMatch();
    // Far from the match's map: a ground and a ledge 6 m over it that nothing leads to.
    FloorPlan plan;
    plan.Build({{96, 98, -10, 10}, {103.5f, 104, -2, 2}});
    Weapon* onLedge = game->SpawnWeapon(3, nullptr, {0, 104.1f, 0}, false, 0);
    Weapon* onGround = game->SpawnWeapon(3, nullptr, {0, 98.1f, 8}, false, 0);
    ASSERT_TRUE(onLedge && onGround);
    for (Weapon* w : {onLedge, onGround}) w->body()->SetIsKinematic(true);
    const Vec3 body{0, 99.15f, 0};  // standing on the ground under the ledge
    EXPECT_EQ(AIController::PickWeapon({onLedge, onGround}, body, {}), onLedge) << "the nearer one, blind";
    EXPECT_EQ(AIController::PickWeapon({onLedge, onGround}, body, {}, &plan), onGround)
        << "the ledge has no way up to it";
    EXPECT_EQ(AIController::PickWeapon({onLedge}, body, {}, &plan), nullptr);
}

TEST_F(AIScene, AnUnarmedOpponentGivesUpAWeaponItCannotReachAndFights) {
    StartMatch();
    game->weaponSpawns.clear();  // only the weapon placed here
    Frames(60 * 5);              // the count-down and the opponents' start delay after it
    // Hung far above every stickman's jump. The give-up is for what the floor plan cannot foresee, so
    // this opponent goes without one (it would pass the weapon over).
    Weapon* w = game->SpawnWeapon(3, nullptr, P(1)->mainRig->position() + Vec3{0, 30, 0}, false, 0);
    ASSERT_TRUE(w);
    w->body()->SetIsKinematic(true);
    Health(P(1))->Respawn(1e9f);  // outlives the others' fists while the test waits
    AIController* ai = AI(1);
    ai->plan.Build({});
    ai->planAge = -1e9f;
    Frames(2);
    ASSERT_EQ(ai->targetWeapon.Get(), w) << "the only free weapon is the one to fetch";
    Frames(static_cast<int>(60 * tune::control::kAiFetchGiveUp));
    EXPECT_EQ(ai->targetWeapon.Get(), nullptr) << "not reached in time: given up";
    ASSERT_EQ(ai->unreachable.size(), 1u);
    EXPECT_EQ(AIController::PickWeapon({w}, P(1)->mainRig->position(), ai->unreachable), nullptr)
        << "ignored while remembered";
    const float left = ai->unreachable[0].second;
    Frames(60);
    ASSERT_EQ(ai->unreachable.size(), 1u);
    EXPECT_NEAR(ai->unreachable[0].second, left - 1, 0.05f) << "the memory runs down";
    // Forgotten, it is worth another try at once: fetched again, or (still stuck where it stands) given up
    // afresh in the same frame.
    ai->unreachable[0].second = 0.001f;
    Frames(1);
    if (ai->unreachable.empty())
        EXPECT_EQ(ai->targetWeapon.Get(), w);
    else
        EXPECT_GT(ai->unreachable[0].second, tune::control::kAiGiveUpWeaponTime - 0.1f);
}

TEST_F(AIScene, TargetIsARandomLivingOtherStickmanAndIsReplacedWhenItDies) {
    StartMatch();
    Random random(7);
    std::map<const CharacterInformation*, int> picks;
    Health(P(3))->sinceSpawn = 1;
    Health(P(3))->TakeDamage(1000, nullptr, false);  // not alive any more
    for (int i = 0; i < 600; ++i) ++picks[AIController::PickRandomEnemy(AI(1)->listEnemy, P(1), random)];
    EXPECT_EQ(picks.count(P(1)), 0u) << "never itself";
    EXPECT_EQ(picks.count(P(3)), 0u) << "never the dead";
    EXPECT_GT(picks[P(0)], 150) << "the player's stickman can be chosen";
    EXPECT_GT(picks[P(2)], 150) << "another opponent can be chosen";

    // In play: once its target is dead, the next frame brings a living one.
    Frames(1);
    for (int i = 0; i < 4; ++i) P(i)->DeFreeze();
    AIController* ai = AI(2);
    ai->startDelay = 0;
    ai->targetEnemy = P(0);
    Health(P(0))->sinceSpawn = 1;
    Health(P(0))->TakeDamage(1000, nullptr, false);
    ASSERT_FALSE(P(0)->isAlive);
    Frames(1);
    EXPECT_EQ(ai->targetEnemy.Get(), P(1)) << "the only living stickman other than itself";
}

TEST_F(AIScene, IdleWhileFrozenOrDuringTheStartDelay) {
    StartMatch();
    AIController* ai = AI(1);
    ai->ResetDelay();
    ai->ResetTarget();
    Frames(100);  // 1.67 s of the 2 s delay
    EXPECT_FALSE(ai->targetEnemy) << "no target during the start delay";
    EXPECT_GT(ai->startDelay, 0);

    P(1)->Freeze(true);
    ai->startDelay = 0;
    const Vec3 aim = P(1)->aimHelper->aimTarget->position();
    Frames(30);
    EXPECT_FALSE(ai->targetEnemy) << "a frozen opponent does nothing";
    EXPECT_NEAR((P(1)->aimHelper->aimTarget->position() - aim).Magnitude(), 0, 0.5f);

    P(1)->DeFreeze();
    Frames(1);
    EXPECT_TRUE(ai->targetEnemy) << "acts once thawed and the delay is over";
}

TEST_F(AIScene, AtTheMapsOuterEndItTurnsBackInsteadOfWalkingOffIntoTheBorder) {
    StartMatch();
    AIController* ai = AI(1);
    ai->targetEnemy = P(2);
    Place(1, 0);
    Place(2, 6);
    P(1)->GetComponent<CharacterFighting>()->sincePunch = 10;
    const float y = P(1)->mainRig->position().y - tune::control::kAiFeetBelowBody;
    auto walksTowardsTheTarget = [&](float mapEnd) {
        // One floor under both, ending at mapEnd: nothing but the border beyond it.
        ai->plan.Build({{y - 2, y, -10, mapEnd}});
        ai->KeepRangeWithStickman();
        return !P(1)->GetComponent<CharacterRotation>()->lookingRight;  // +z is shown leftwards
    };
    EXPECT_TRUE(walksTowardsTheTarget(10)) << "well inside the map";
    EXPECT_FALSE(walksTowardsTheTarget(0.3f)) << "at the end of the last floor";
}

// Up on an outer wall an opponent is out of everyone's reach and over the fall to the border, and standing
// in its band there (armed) or under no way to its target (unarmed) once kept it up for good: knocked up
// there, it comes down on the map's side within 2 s.
TEST_F(AIScene, KnockedOntoAnOuterWallItComesDownOnTheMapsSideWithinTwoSeconds) {
    StartMatch();
    // Past the count-down, which holds everyone and restarts the opponents' delay when it lets them go.
    bool fighting = false;
    game->OnFightStart.Add(this, [&] { fighting = true; });
    for (int f = 0; f < 60 * 10 && !fighting; ++f) Frames(1);
    game->OnFightStart.Remove(this);
    ASSERT_TRUE(fighting) << "the count-down never ended";
    // Held where they stand while the map changes under them (a body inside a new box would be thrown).
    for (int i = 0; i < 4; ++i) {
        P(i)->Freeze(true);
        Health(P(i))->Respawn(1000);
    }
    // The meadow: ground from -13 to 13, walls 6 m high at either end (tops z 12..13 and -13..-12, y 2).
    game->gameSession->currentMapID = 0;
    game->SpawnMap(0);
    Frames(1);
    // The target on the ground just inside: in the armed band, and under the wall for fists.
    Place(0, 8);
    // A fresh stickman for each case, so each starts standing: 1 unarmed, 2 armed.
    for (const int i : {1, 2}) {
        SCOPED_TRACE(i == 2 ? "armed" : "unarmed");
        AIController* ai = AI(i);
        CharacterInformation* c = P(i);
        Place(i, 12.5f);
        // Its lowest part just above the wall's top, whatever pose it was held in.
        float lowest = c->mainRig->position().y;
        for (const Rigidbody* rb : c->GetComponentsInChildren<Rigidbody>()) lowest = std::min(lowest, rb->position().y);
        Transform& root = c->transform();
        root.SetPosition(root.position() + Vec3{0, 2.3f - lowest, 0});
        Frames(1);
        ai->startDelay = 0;
        ai->targetEnemy = P(0);
        ai->gunRange = 4.5f;
        ai->rangeDelta = 0.3f;
        ai->planAge = tune::control::kAiPlanRefresh;
        // The gun is handed over where the stickman now stands.
        if (i == 2) game->SpawnWeapon(3, c, c->mainRig->position(), true, 0);
        c->DeFreeze();
        Frames(2);
        ASSERT_TRUE(ai->OnOuterWall()) << "placed on the wall's top, the body is at " << c->mainRig->position().y
                                       << ", " << c->mainRig->position().z;
        float onTop = 0;
        for (int f = 0; f < 150 && ai->OnOuterWall(); ++f) {
            Frames(1);
            onTop += 1.0f / 60;
        }
        EXPECT_LT(onTop, 2.0f) << "still up there";
        for (int f = 0; f < 60; ++f) Frames(1);
        EXPECT_TRUE(c->isAlive) << "came down outside, into the border";
        EXPECT_LT(c->mainRig->position().z, 12.0f) << "came down outside the wall";
        EXPECT_FALSE(ai->OnOuterWall()) << "went back up";
        c->Freeze(true);
    }
}

TEST_F(AIScene, StandsAndMayAttackOnlyInsideItsBand) {
    StartMatch();
    AIController* ai = AI(1);
    ai->rangeDelta = 0.25f;
    ai->punchRange = 2;
    ai->gunRange = 8;
    ai->targetEnemy = P(0);
    struct Case {
        float gap;
        bool armed;
        bool inBand;
    };
    // Unarmed band 1.5..2.5; armed 6..10.
    const Case cases[] = {{1.0f, false, false}, {2.0f, false, true}, {3.0f, false, false},
                          {5.0f, true, false},  {8.0f, true, true},  {11.0f, true, false}};
    for (const Case& c : cases) {
        if (c.armed && !P(1)->GetComponent<CharacterFighting>()->hasWeapon())
            game->SpawnWeapon(3, P(1), {0, 0, 0}, true, 0);
        Place(0, 0);
        Place(1, c.gap);
        ai->canAttack = !c.inBand;
        P(1)->GetComponent<CharacterFighting>()->sincePunch = 10;
        ai->KeepRangeWithStickman();
        EXPECT_EQ(ai->canAttack, c.inBand) << "gap " << c.gap << (c.armed ? " armed" : " unarmed");
    }
}

TEST_F(AIScene, BetweenFloorsTheOneBelowJumpsAndTheOneAboveStepsOff) {
    StartMatch();
    AIController* below = AI(1);
    below->rangeDelta = 0.25f;
    below->punchRange = 1.5f;
    below->targetEnemy = P(2);
    Place(1, 0);
    Place(2, 1.5f);
    P(2)->transform().SetPosition(P(2)->transform().position() + Vec3{0, 3, 0});
    CharacterInformation* c = P(1);
    c->sinceJumped = 1;
    c->isGrounded = true;
    for (int i : {1, 2}) P(i)->GetComponent<CharacterFighting>()->sincePunch = 10;
    below->KeepRangeWithStickman();
    EXPECT_TRUE(below->canAttack) << "in its band";
    EXPECT_EQ(c->sinceJumped, 0) << "the target stands out of reach above: it jumps";

    AIController* above = AI(2);
    above->rangeDelta = 0.25f;
    above->punchRange = 1.5f;
    above->targetEnemy = P(1);
    above->KeepRangeWithStickman();
    EXPECT_FALSE(above->canAttack) << "the one above walks off its ledge instead of standing";
    EXPECT_TRUE(P(2)->GetComponent<CharacterStep>()->running);
}

TEST_F(AIScene, UnarmedItWalksToTheNearestFreeWeaponAndJumpsForOneAbove) {
    StartMatch();
    for (int i = 0; i < 4; ++i) P(i)->DeFreeze();
    AIController* ai = AI(3);
    ai->startDelay = 0;
    // On its own floor as far as it knows (some maps put a ledge up there; that is the floor plan's
    // business, not this rule's).
    ai->plan.Build({});
    ai->planAge = -1e9f;
    Weapon* w = game->SpawnWeapon(3, nullptr, P(3)->mainRig->position() + Vec3{0, 3, 0.5f}, false, 0);
    ASSERT_TRUE(w);
    w->body()->SetIsKinematic(true);  // hangs where it is
    Frames(2);
    EXPECT_EQ(ai->targetWeapon.Get(), w);
    EXPECT_LT(P(3)->sinceJumped, 0.1f) << "a weapon above within punchRange along the play makes it jump";

    game->SpawnWeapon(3, P(2), {0, 0, 0}, true, 0);
    w->body()->SetIsKinematic(false);
    P(1)->GetComponent<CharacterFighting>()->PickupWeapon(w, true);
    Frames(1);
    EXPECT_FALSE(ai->targetWeapon) << "a weapon held by someone is never fetched";
}

TEST_F(AIScene, AWallJumpGoesStraightUpAndJumpsAreSpaced) {
    StartMatch();
    CharacterInformation* c = P(1);
    AIController* ai = AI(1);
    c->DeFreeze();
    c->sinceJumped = 1;
    c->sinceGrounded = 0.5f;
    c->sinceWall = 0;
    c->isGrounded = false;
    c->wallNormal = {0, 0, 1};
    c->jumpTick = 0;
    ai->AIJump();
    EXPECT_EQ(c->sinceJumped, 0) << "a touched wall allows a jump";
    EXPECT_EQ(c->wallNormal.SqrMagnitude(), 0) << "the normal is cleared first: straight up";
    EXPECT_EQ(c->jumpTick, 1);

    ai->AIJump();
    EXPECT_EQ(c->jumpTick, 1) << "no second jump within 0.2 s";

    c->sinceJumped = 0.3f;
    c->sinceGrounded = 1;
    c->sinceWall = 1;
    ai->AIJump();
    EXPECT_EQ(c->jumpTick, 0) << "the one air jump";
    c->sinceJumped = 0.3f;
    ai->AIJump();
    EXPECT_EQ(c->sinceJumped, 0.3f) << "no air jump left";

    c->sinceJumped = 0.3f;
    c->sinceWall = 2;
    c->sinceGrounded = 1;
    c->wallNormal = {0, 0, 1};
    ai->AIJump();
    EXPECT_EQ(c->sinceJumped, 0.3f) << "a wall touched before the last ground contact allows nothing";
    EXPECT_EQ(c->wallNormal.SqrMagnitude(), 0);
}

TEST_F(AIScene, DamageCheckTurnsOnWhoeverHurtMostAndClearsTheTotals) {
    StartMatch();
    AIController* ai = AI(1);
    ai->OnStickmanTakeDamage(P(2), 30);
    ai->OnStickmanTakeDamage(P(3), 30);
    ai->OnStickmanTakeDamage(P(0), 10);
    ai->OnStickmanTakeDamage(nullptr, 500);  // a hazard: nobody's record
    EXPECT_EQ(ai->GetMostDamageEnemy(), P(2)) << "the first of a tie";
    for (const DamageInfomation& d : ai->damageInfos) EXPECT_EQ(d.totalDamage, 0);
    EXPECT_EQ(ai->GetMostDamageEnemy(), nullptr) << "nobody hurt it since the last check";

    // In play the check runs every 2 s and the attacker becomes the target.
    for (int i = 0; i < 4; ++i) P(i)->DeFreeze();
    ai->startDelay = 0;
    ai->targetEnemy = P(2);
    ai->delayCheck = 0.01f;
    ai->OnStickmanTakeDamage(P(3), 15);
    Frames(1);
    EXPECT_EQ(ai->targetEnemy.Get(), P(3));
    EXPECT_NEAR(ai->delayCheck, 2, 0.02f);
}

}  // namespace
}  // namespace rf::test
