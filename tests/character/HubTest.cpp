// The stickman hub: ground and wall sensing, jump block, life timer, freeze, heal, immortality, outfits,
// colour, sounds and the run mission.
#include "character/CharacterServices.h"
#include "control/Controller.h"
#include "engine/Collision.h"
#include "engine/Log.h"
#include "match/Game.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/DailyMissionController.h"
#include "progress/OutfitData.h"
#include "progress/PersistenData.h"
#include "screens/MenuVisualEffectController.h"
#include "StickmanFixture.h"

using namespace rf;
using namespace rf::test;

namespace {

// Makes a contact by hand, so a test can call a collision handler with an exact normal and no
// physics step. The normal may have any length except zero.
Collision ContactWith(GameObject* other, Vec3 normal, Vec3 point = {0, 0, 0}) {
    Collision c;
    c.gameObject = other;
    c.contacts.push_back({point, normal.Normalized(), 0});
    return c;
}

/// Unit normal at `degrees` from up, tilted towards +z.
Vec3 NormalAt(float degrees) {
    // 0 gives straight up (0, 1, 0), 90 gives level (0, 0, 1) and 180 gives straight down.
    return {0, std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
}

}  // namespace

// Feeds one foot hand-made contacts on both sides of each limit. On an object tagged Ground, 75
// degrees is still ground, 76 to 95 is wall, and 96 is neither. Without the tag even a nearly flat
// contact counts for nothing.
TEST_F(StickmanTest, ContactNormalSortsGroundWallAndUnderside) {
    CharacterInformation* c = Spawn({0, 5, 0});
    // Both boxes lie far below the stickman; they lend the contacts their tag and never touch it.
    GameObject* ground = Box("Slope", "Ground", {0, -10, 0}, {1, 1, 1});
    GameObject* plain = Box("Crate", "Untagged", {0, -10, 5}, {1, 1, 1});
    PartCheckCollision* foot =
        c->transform().Find("Hip/LegL/KneeL")->gameObject().GetComponent<PartCheckCollision>();
    ASSERT_NE(foot, nullptr);
    struct Case {
        float angle;
        GameObject* other;
        bool ground, wall;
    } cases[] = {{0, ground, true, false},  {75, ground, true, false},  {76, ground, false, true},
                 {95, ground, false, true}, {96, ground, false, false}, {180, ground, false, false},
                 {10, plain, false, false}, {85, plain, false, false}};
    for (const Case& k : cases) {
        // Every case starts from a foot in the air and a wall timer that is not 0. A flag that is
        // set, or a timer at 0, can then only come from the contact that follows.
        foot->isGrounded = foot->JustSwitched = false;
        c->sinceWall = 1;
        c->wallNormal = {};
        foot->OnCollisionEnter(ContactWith(k.other, NormalAt(k.angle), {0, 1, 2}));
        EXPECT_EQ(foot->isGrounded, k.ground) << k.angle << " degrees on " << k.other->name;
        EXPECT_EQ(foot->JustSwitched, k.ground) << k.angle;
        EXPECT_EQ(c->sinceWall == 0, k.wall) << k.angle << " degrees on " << k.other->name;
        if (k.wall) {
            // Both are unit vectors, so a dot product of 1 means the same direction.
            EXPECT_NEAR(Dot(c->wallNormal, NormalAt(k.angle)), 1, 1e-5f);
        }
        if (k.ground) {
            EXPECT_EQ(foot->collisionPosition, (Vec3{0, 1, 2}));
        }
    }
}

// A single step without contact must not count as leaving the ground, so a brief gap in the
// contacts does not make the foot flicker between grounded and airborne.
TEST_F(StickmanTest, GroundContactHoldsUntilTheSecondStepWithoutOne) {
    GameObject* ground = Ground(0);
    CharacterInformation* c = Spawn({0, 0.02f, 0});
    PartCheckCollision* foot =
        c->transform().Find("Hip/LegL/KneeL")->gameObject().GetComponent<PartCheckCollision>();
    // The stickman spawns just above the floor and needs a few steps to settle on it.
    Steps(10);
    ASSERT_TRUE(foot->isGrounded);
    // Takes the contact away without moving the stickman or touching the foot's own state.
    ground->GetComponent<Collider>()->SetEnabled(false);
    Steps(1);
    EXPECT_TRUE(foot->isGrounded) << "the first step without contact keeps the part grounded";
    Steps(1);
    EXPECT_FALSE(foot->isGrounded);
}

TEST_F(StickmanTest, CheckIfGroundedBlocksJustAfterAJumpAndPicksTheNearestContact) {
    CharacterInformation* c = Spawn({0, 5, 0});
    Frames(1);
    const Vec3 head = c->headTransform->position();
    std::vector<PartCheckCollision*> grounded;
    // Clears every checker and keeps the first two in list order. The order matters below, where
    // the last grounded checker wins.
    for (auto& g : c->groundCheckers) {
        g->isGrounded = false;
        if (grounded.size() < 2) grounded.push_back(g.Get());
    }
    // First checker far from the head, second nearer.
    grounded[0]->isGrounded = grounded[1]->isGrounded = true;
    grounded[0]->collisionPosition = head - Vec3{0, 3, 0};
    grounded[1]->collisionPosition = head - Vec3{0, 1, 0};

    // Past the 0.2 s block, so the contacts count. The distances are 3 and 1, and the nearer gives
    // both the distance and the landing position.
    c->sinceJumped = 0.3f;
    c->CheckIfGrounded();
    EXPECT_TRUE(c->isGrounded);
    EXPECT_FLOAT_EQ(c->shortestDistanceFromHeadToGround, 1);
    EXPECT_EQ(c->landPosition, grounded[1]->collisionPosition);

    // Swap: the nearer one first; the farther one must not replace it.
    grounded[0]->collisionPosition = head - Vec3{0, 0.5f, 0};
    c->CheckIfGrounded();
    EXPECT_FLOAT_EQ(c->shortestDistanceFromHeadToGround, 0.5f);

    // Within 0.2 s of a jump nothing counts as ground and the last grounded checker wins.
    c->sinceJumped = 0.1f;
    // The first checker is at 0.5 and the second at 1. The result is 1, because during the block
    // the later checker overwrites the earlier one even though it is farther away.
    c->CheckIfGrounded();
    EXPECT_FALSE(c->isGrounded);
    EXPECT_FLOAT_EQ(c->shortestDistanceFromHeadToGround, 1);

    // No contact at all keeps the last distance.
    grounded[0]->isGrounded = grounded[1]->isGrounded = false;
    // The 1 expected below is left over from the previous call, so the distance must not be read
    // as current while the stickman is in the air.
    c->CheckIfGrounded();
    EXPECT_FALSE(c->isGrounded);
    EXPECT_FLOAT_EQ(c->shortestDistanceFromHeadToGround, 1);
}

// Follows the timers through dead, respawned and dead again, with frames of 0.125 s, a value that
// floats add without rounding.
TEST_F(StickmanTest, TimersRunAndDeadStickmanStaysFallen) {
    CharacterInformation* c = Spawn({0, 5, 0});
    // Spawn leaves the stickman dead. Freezing keeps it from falling onto anything, so its timers
    // run on undisturbed.
    c->Freeze(true);
    Frames(3, 0.125f);
    // The value does not build up over the three frames: each one sets -10 again and then adds
    // 0.125, which gives -9.875 every time.
    EXPECT_FLOAT_EQ(c->isFallen, -10 + 0.125f) << "dead: pinned at -10 before growing by the frame";
    // This timer starts at 1 rather than 0, so a new stickman does not look as if it had just
    // touched a wall. Three frames bring it to 1.375.
    EXPECT_FLOAT_EQ(c->sinceWall, 1 + 3 * 0.125f);
    EXPECT_FLOAT_EQ(c->sinceGrounded, 3 * 0.125f);
    Health(c)->Respawn(100);
    EXPECT_FLOAT_EQ(c->isFallen, 0);
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(c->isFallen, 0.25f);
    // The respawn was only two frames ago, so the time since it is moved on before the killing
    // hit.
    Health(c)->sinceSpawn = 10;
    Health(c)->TakeDamage(500, nullptr, false);
    EXPECT_FALSE(c->isAlive);
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(c->isFallen, -10 + 0.125f);
}

// The argument of Freeze decides whether the colliders stay on while the bodies are held. DeFreeze
// has to hand the bodies back to the physics.
TEST_F(StickmanTest, FreezeHoldsBodiesAndSwitchesColliders) {
    CharacterInformation* c = Spawn({0, 5, 0});
    Steps(1);
    const Vec3 before = c->mainRig->position();
    c->Freeze(false);
    Steps(25);
    EXPECT_TRUE(c->freeze);
    EXPECT_NEAR(Distance(c->mainRig->position(), before), 0, 1e-4f) << "frozen bodies hang still";
    for (auto& rb : c->rigidbodies) {
        EXPECT_TRUE(rb->isKinematic());
        for (Collider* col : rb->gameObject().GetComponents<Collider>()) EXPECT_FALSE(col->enabled());
    }
    // Called on a stickman that is already frozen: the second call must still switch the colliders
    // back on.
    c->Freeze(true);
    for (auto& rb : c->rigidbodies)
        for (Collider* col : rb->gameObject().GetComponents<Collider>()) EXPECT_TRUE(col->enabled());
    c->DeFreeze();
    EXPECT_FALSE(c->freeze);
    Steps(25);
    EXPECT_LT(c->mainRig->position().y, before.y - 0.5f) << "thawed bodies fall again";
    for (auto& rb : c->rigidbodies) EXPECT_FALSE(rb->isKinematic());
}

// 120 - 50 leaves 70, and healing goes back to the 120 it was spawned with, not to a fixed amount.
TEST_F(StickmanTest, HealRefillsAndPlaysTheEffect) {
    CharacterInformation* c = SpawnAlive(120);
    Health(c)->TakeDamage(50, nullptr, false);
    ASSERT_FLOAT_EQ(Health(c)->currentHealth, 70);
    c->Heal();
    EXPECT_FLOAT_EQ(Health(c)->currentHealth, 120);
    // A full bar has an x scale of 1.9, not 1.
    EXPECT_FLOAT_EQ(Health(c)->hpBar->transform().localScale().x, 1.9f);
    ParticleSystem* fx = Particles(c)->healEffect.Get();
    EXPECT_TRUE(fx->isPlaying());
    // The effect has to be brought to the main body, wherever that is at the time of the heal.
    EXPECT_NEAR(Distance(fx->transform().position(), c->mainRig->position()), 0, 1e-5f);
}

// The first call would end at 5 s and the second, made at 1 s, at 4 s. The later call wins even
// though it ends sooner.
TEST_F(StickmanTest, SecondImmortalityReplacesTheFirst) {
    CharacterInformation* c = SpawnAlive();
    // Holds the stickman in place for the six seconds or so that the test runs.
    c->Freeze(true);
    c->Immortal(5);
    EXPECT_FALSE(Health(c)->CanTakeDamage);
    EXPECT_TRUE(Particles(c)->immoEffect->isPlaying());
    Frames(8, 0.125f);  // 1 s
    c->Immortal(3);
    Frames(23, 0.125f);  // 2.875 s after the second call
    // 3.875 s after the start, so the second call's time is not over yet.
    EXPECT_FALSE(Health(c)->CanTakeDamage);
    Frames(2, 0.125f);  // 3.125 s
    EXPECT_TRUE(Health(c)->CanTakeDamage) << "ends 3 s after the second call";
    EXPECT_FALSE(Particles(c)->immoEffect->isPlaying());
    Frames(16, 0.125f);  // past where the first would have ended: nothing changes back
    EXPECT_TRUE(Health(c)->CanTakeDamage);
}

// No frame runs between the calls, so the timer cannot have ended the immortality; hiding the
// object has to do it. Otherwise a stickman hidden halfway could stay immortal for good.
TEST_F(StickmanTest, HidingAnImmortalStickmanEndsItsImmortality) {
    CharacterInformation* c = SpawnAlive();
    c->Immortal(5);
    c->gameObject().SetActive(false);
    c->gameObject().SetActive(true);
    EXPECT_TRUE(Health(c)->CanTakeDamage);
}

// The outfit's id is used as an index into OutfitSet, so id 3 shows the fourth decoration and
// hides the others.
TEST_F(StickmanTest, OutfitShowsOnlyItsDecoration) {
    CharacterInformation* c = Spawn({0, 5, 0});
    OutfitData od;
    od.id = 3;
    c->SetOutFit(&od);
    // The hub keeps the pointer it was given, so the outfit data must live as long as the stickman
    // wears it.
    EXPECT_EQ(c->activeOutfit, &od);
    for (size_t i = 0; i < c->OutfitSet.size(); ++i) EXPECT_EQ(c->OutfitSet[i]->activeSelf(), i == 3) << i;

    // The log's count may already hold earlier errors, so only the increase is checked.
    const int errors = log::CountOf(log::Level::Error);
    c->SetOutFit(nullptr);
    EXPECT_EQ(log::CountOf(log::Level::Error), errors + 1);
    EXPECT_EQ(c->activeOutfit, &od) << "a null outfit is refused";
    EXPECT_TRUE(c->OutfitSet[3]->activeSelf());
}

TEST_F(StickmanTest, SetColorTintsLinesHeadAndParticles) {
    CharacterInformation* c = Spawn({0, 5, 0});
    const Color red{1, 0, 0, 1};
    c->SetColor(red);
    CharacterRenderer* r = c->characterRenderer.Get();
    EXPECT_EQ(r->baseColor, red);
    for (auto& l : r->lines) {
        EXPECT_EQ(l->startColor, red);
        EXPECT_EQ(l->endColor, red);
        EXPECT_EQ(l->sortingOrder, 1);
    }
    EXPECT_EQ(r->headRend->color, red);
    EXPECT_EQ(Particles(c)->fallOutEffect->startColor, red);
    EXPECT_EQ(Particles(c)->takeDamageEffect->startColor, red);
    // Healing keeps its own colour; only the fall-out and damage effects follow the stickman.
    EXPECT_NE(Particles(c)->healEffect->startColor, red);
}

// A jump is heard when sound is on, unless the stickman is one of the menu's demo players and a
// top panel is open. An open panel alone does not silence an ordinary stickman, as the last case
// shows.
TEST_F(StickmanTest, SoundGate) {
    GameObject* menuObject = scene().CreateObject("Menu");
    auto* menu = menuObject->AddComponent<MenuVisualEffectController>();
    GameObject* panel = scene().CreateObject("Shop");
    menu->topPanel.emplace_back(panel);
    struct Case {
        bool soundOn, demo, panelOpen, plays;
    } cases[] = {{true, false, false, true}, {false, false, false, false}, {true, true, true, false},
                 {true, true, false, true},  {false, true, false, false},  {true, false, true, true}};
    for (const Case& k : cases) {
        CharacterInformation* c = Spawn({0, 5, 0});
        c->jump = SilentClip();
        PersistenData::SetSound(k.soundOn);
        // The list still refers to the stickman of the previous case, which has been destroyed.
        menu->demoPlayers.clear();
        if (k.demo) menu->demoPlayers.emplace_back(c);
        panel->SetActive(k.panelOpen);
        // Lets the menu take in the new panel state before the jump asks whether it may be heard.
        menu->Update();
        c->PlayJump();
        EXPECT_EQ(c->source->isPlaying(), k.plays)
            << "sound " << k.soundOn << " demo " << k.demo << " panel " << k.panelOpen;
        Destroy(&c->gameObject());
        Frames(1);
    }
}

// The player's stickman is the one the match's player controller holds.
class PlayerStickmanTest : public StickmanTest {
  protected:
    // These point to components on objects in the scene; SetUp fills them anew for each test.
    Game* game = nullptr;
    Controller* controller = nullptr;
    DailyMissionController* missions = nullptr;

    // The base set-up runs first because everything here is added to its scene. The game must then
    // be given its controller and missions by hand, as it is disabled and will not look for them.
    void SetUp() override {
        StickmanTest::SetUp();
        GameObject* g = scene().CreateObject("Game");
        game = g->AddComponent<Game>();
        game->SetEnabled(false);  // no menu, no match: only the references matter here
        controller = scene().CreateObject("Controller")->AddComponent<Controller>();
        missions = scene().CreateObject("Missions")->AddComponent<DailyMissionController>();
        game->playerController = controller;
        game->dailyMission = missions;
        // One mission slot per kind this file checks.
        const MissionType kinds[] = {MissionType::Run, MissionType::DealDamage, MissionType::Headshot,
                                     MissionType::PickUpWeapon};
        // Must match the number of kinds above and of slots filled below.
        missions->missionCount = 4;
        PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
        for (int slot = 0; slot < 4; ++slot) {
            PersistenData::SetMissionType(slot, static_cast<int>(kinds[slot]));
            // Far more than a test can reach, so no mission completes and progress stays a plain
            // running sum.
            PersistenData::SetMissionAmount(slot, 1e6f);
            PersistenData::SetMissionProgress(slot, 0);
        }
    }
    // Slots follow the order of the kinds in SetUp, so slot 0 is the run mission.
    static float Progress(int slot) { return PersistenData::MissionProgress(slot); }
};

TEST_F(PlayerStickmanTest, RunProgressOnlyForThePlayer) {
    CharacterInformation* player = Spawn({0, 5, 0});
    CharacterInformation* opponent = Spawn({0, 5, 5}, 10);
    controller->SetControl(player, game);
    game->ListenToStickman(player);
    game->ListenToStickman(opponent);  // heard, but raises nothing while it is not the player's
    ASSERT_TRUE(CharacterServices::IsPlayer(player));
    ASSERT_FALSE(CharacterServices::IsPlayer(opponent));
    // Both are held still for the first frame, so the run starts from a progress of 0.
    player->Freeze(true);
    opponent->Freeze(true);
    Frames(1);
    const float before = Progress(0);
    EXPECT_FLOAT_EQ(before, 0) << "a frozen player does not run";
    player->DeFreeze();
    // A speed of 10 adds about 10 / 250 = 0.04 in the update below. The check reads the speed back
    // from the body instead of assuming that it is still exactly 10.
    player->mainRig->SetVelocity({0, 0, 10});
    opponent->DeFreeze();
    // Five times the player's speed: if it counted, it would add about 0.2, far beyond the
    // tolerance.
    opponent->mainRig->SetVelocity({0, 0, 50});
    player->Update();  // one frame's worth, read straight off the main body's speed
    EXPECT_NEAR(Progress(0), player->mainRig->velocity().Magnitude() / 250, 1e-6f);
    opponent->Update();
    EXPECT_NEAR(Progress(0), player->mainRig->velocity().Magnitude() / 250, 1e-6f) << "opponents add nothing";
}
