// The player controller: the stick's dead zone, aiming at the nearest living stickman, jumps, held attacks,
// the power-up stocks and the world freeze, the controls switch and the desktop keys.
#include <string>
#include <vector>

#include "../character/StickmanFixture.h"
#include "character/AimHelper.h"
#include "character/CharacterMovement.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStep.h"
#include "control/ControlTypes.h"
#include "control/Controller.h"
#include "control/GameJoystick.h"
#include "match/Game.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/DailyMissionController.h"
#include "progress/PersistenData.h"
#include "weapons/Weapon.h"

using namespace rf;
using namespace rf::test;

namespace {

// Fixture for the controller tests. It builds a scene with a switched-off Game, a mission counter,
// a stick made of three images, and one living player bound to the controller in slot 0. A test
// sets the stick, a key or a controller method going, runs frames with Step, then reads the
// outcome from the player's components or the saved stocks.
class ControllerTest : public StickmanTest {
  protected:
    // Length of one frame in seconds. The step counts in the tests rest on it: 50 steps are one
    // second and 249 steps are 4.98 s, so a change here shifts each timing check.
    static constexpr float kStep = 0.02f;

    // These are plain pointers to objects made in the scene during SetUp. The fixture deletes none
    // of them itself.
    Game* game = nullptr;
    Controller* controller = nullptr;
    GameJoystick* stick = nullptr;
    DailyMissionController* missions = nullptr;
    CharacterInformation* player = nullptr;

    // The base fixture must run first, because the scene and the spawned stickman used below come
    // from it.
    void SetUp() override {
        StickmanTest::SetUp();
        RegisterControlTypes();
        // Input is global state, so a key left down by an earlier test would otherwise steer this
        // player.
        Input::Reset();
        // Kept equal to the frame length passed in Step, so a frame and a fixed step cover the
        // same time.
        Time::Get().fixedDeltaTime = kStep;
        game = scene().CreateObject("Game")->AddComponent<Game>();
        game->SetEnabled(false);  // no menu and no match: the players are set by hand
        missions = scene().CreateObject("Missions")->AddComponent<DailyMissionController>();
        game->dailyMission = missions;

        GameObject* c = scene().CreateObject("Controller");
        GameObject* area = scene().CreateObject("Stick", &c->transform);
        stick = area->AddComponent<GameJoystick>();
        stick->joyBackground = area->AddComponent<Image>();
        stick->joyBase = scene().CreateObject("Ring", &area->transform)->AddComponent<Image>();
        stick->joyButton = scene().CreateObject("Knob", &area->transform)->AddComponent<Image>();
        // A round radius keeps the stick sums simple: a push of 0.11 puts the knob 1.1 units from
        // the centre.
        stick->radius = 10;
        controller = c->AddComponent<Controller>();
        controller->joystick = stick;
        game->playerController = controller;

        player = SpawnAlive(100, {0, 5, 0});
        game->players[0] = player;
        // Binds the controller to its player and game. Until this call a controller has nobody to
        // act on.
        controller->SetControl(player, game);
        controller->canControl = true;
        // Puts the last punch well in the past, so the first attack of a test is not held back by
        // the cooldown.
        Fighting()->sincePunch = 10;
    }
    void TearDown() override {
        Input::Reset();
        StickmanTest::TearDown();
    }

    // Runs n whole frames of kStep each, so held input is read again on each one.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.Frame(kStep);
    }
    CharacterFighting* Fighting() const { return player->GetComponent<CharacterFighting>(); }
    /// Holds the on-screen stick at `x` (a fraction of its radius) sideways.
    void HoldStick(float x) {
        // The knob's offset counts only while this flag is set; a released stick reads zero
        // wherever the knob stands.
        stick->isButtonDown = true;
        // The ring is centred first, so the knob's local position is exactly the push being
        // tested.
        stick->joyBase->transform().SetLocalPosition({});
        stick->joyButton->transform().SetLocalPosition({x * stick->radius, 0, 0});
    }
    /// A stand-in stickman: a hub left alone by its frame work and one body as its main body, at `at`.
    CharacterInformation* Dummy(const std::string& name, Vec3 at, bool alive = true) {
        GameObject* o = scene().CreateObject(name);
        GameObject* body = scene().CreateObject("Body", &o->transform);
        body->transform.SetPosition(at);
        auto* rb = body->AddComponent<Rigidbody>();
        // Without gravity the body stays where the test put it, and the distances remain as
        // written.
        rb->SetUseGravity(false);
        auto* hub = o->AddComponent<CharacterInformation>();
        // With the hub's own frame work off, a change to its flags comes from the test or the
        // controller.
        hub->SetEnabled(false);
        hub->mainRig = rb;
        hub->isAlive = alive;
        return hub;
    }
    Vec3 AimPoint() const { return player->GetComponentInChildren<AimHelper>()->aimTarget->position(); }
    // Compares each axis on its own with a tolerance of 0.0001, and adds `what` to a failure so
    // the case can be told apart.
    static void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    }
};

TEST_F(ControllerTest, StickDeadZoneAndDirection) {
    auto* rotation = player->GetComponent<CharacterRotation>();
    auto* step = player->GetComponent<CharacterStep>();
    struct Case {
        float x;
        bool walks, facesRight;
    } cases[] = {{0.1f, false, true},
                 {0.11f, true, true},
                 {-0.1f, false, false},
                 {-0.5f, true, false},
                 {1, true, true}};
    for (const Case& k : cases) {
        // Start from the opposite look, so a Move shows in the facing.
        rotation->lookingRight = !k.facesRight;
        // Starts the run before each case, so finding it off afterwards shows that the step
        // stopped it.
        step->PlayRunAnimation();
        HoldStick(k.x);
        Step();
        const std::string at = "stick x " + std::to_string(k.x);
        EXPECT_EQ(step->running, k.walks) << at;
        // Inside the dead zone the look must stay as set above. For -0.1 it starts to the right
        // and must still be right after the step.
        EXPECT_EQ(rotation->lookingRight, k.walks ? k.facesRight : !k.facesRight) << at;
    }

    // The vertical component is never used, and a released stick reads zero.
    rotation->lookingRight = false;
    // The stick is still held from the last case, now pushed fully upwards with no sideways part.
    stick->joyButton->transform().SetLocalPosition({0, 10, 0});
    Step();
    EXPECT_FALSE(step->running);
    stick->isButtonDown = false;
    // The knob is fully to the right but the stick is let go, so the flag alone must silence it.
    stick->joyButton->transform().SetLocalPosition({10, 0, 0});
    Step();
    EXPECT_FALSE(step->running);
    EXPECT_FALSE(rotation->lookingRight);
}

TEST_F(ControllerTest, NothingWithoutControlOrLifeOrBeforeBinding) {
    auto* rotation = player->GetComponent<CharacterRotation>();
    HoldStick(1);
    // Looking left with the stick held right, a single accepted Move would flip the look. The last
    // check of this part proves that the same setup does work once nothing blocks it.
    rotation->lookingRight = false;
    controller->canControl = false;
    Step();
    EXPECT_FALSE(rotation->lookingRight) << "controls off";
    controller->canControl = true;
    player->isAlive = false;
    Step();
    EXPECT_FALSE(rotation->lookingRight) << "dead";
    player->isAlive = true;
    Step();
    EXPECT_TRUE(rotation->lookingRight);

    // An unbound controller does nothing at all, and its operations are safe.
    Controller* fresh = scene().CreateObject("Fresh")->AddComponent<Controller>();
    // Both flags are turned on so that the missing player is the one thing left to hold this
    // controller back.
    fresh->canControl = true;
    fresh->holdAttack = true;
    fresh->Jump();
    fresh->Attack();
    fresh->UseHealthPowerUp();
    fresh->UsePowerUp(2);
    Step();
    // The test never sets this stock, so 3 is the count it starts with, and UsePowerUp(2) must not
    // have taken one.
    EXPECT_EQ(PersistenData::FreezePowerUps(), 3);
}

TEST_F(ControllerTest, AimsAtTheNearestLivingStickmanTiesToTheLowerIndex) {
    // No frame runs in this test, so the player stays at this point and the distances below are
    // exact.
    const Vec3 p = player->mainRig->position();
    CharacterInformation* far = Dummy("Far", p + Vec3{0, 0, 5});
    CharacterInformation* dead = Dummy("Dead", p + Vec3{0, 0, 1}, false);
    // The offset is (0, 1.5, -2), which is 2.5 away. That beats the living one at 5, while the
    // dead one at 1 is closer but must be passed over.
    CharacterInformation* near = Dummy("Near", p + Vec3{0, 3, -4} * 0.5f);
    game->players = {player, far, dead, near};
    controller->AimAtNearestTarget();
    ExpectNear(AimPoint(), near->mainRig->position(), "the nearest living one");

    // Two at exactly the same distance: the lower index wins, whichever side it is on.
    CharacterInformation* left = Dummy("Left", p + Vec3{0, 0, 3});
    CharacterInformation* right = Dummy("Right", p + Vec3{0, 0, -3});
    // Both candidates are 3 away on opposite sides. Only their order in the list changes between
    // the two calls, so the order must decide.
    game->players = {player, left, right, far};
    controller->AimAtNearestTarget();
    ExpectNear(AimPoint(), left->mainRig->position(), "tie, left listed first");
    game->players = {player, right, left, far};
    controller->AimAtNearestTarget();
    ExpectNear(AimPoint(), right->mainRig->position(), "tie, right listed first");
}

TEST_F(ControllerTest, WithNobodyToAimAtTheAimGoesTenAheadOnTheFacingSide) {
    const Vec3 p = player->mainRig->position();
    CharacterInformation* dead = Dummy("Dead", p + Vec3{0, 0, 2}, false);
    // At 1000 away this one is already out of range, while the end of the test shows that 999 is
    // accepted.
    CharacterInformation* tooFar = Dummy("TooFar", p + Vec3{0, 0, 1000});
    // The empty last slot checks that the search copes with a missing player.
    game->players = {player, dead, tooFar, Ref<CharacterInformation>()};
    AimHelper* aim = player->GetComponentInChildren<AimHelper>();
    auto* rotation = player->GetComponent<CharacterRotation>();
    for (bool right : {false, true}) {
        rotation->lookingRight = right;
        controller->AimAtNearestTarget();
        // Facing right means towards negative z. The fallback is measured from the aim position,
        // not from the body the distances are measured from.
        ExpectNear(AimPoint(), aim->aimPosition->position() + Vec3{0, 0, right ? -10.0f : 10.0f},
                   right ? "facing right" : "facing left");
    }
    // The player still faces right, towards negative z, while this target lies on the positive
    // side, so a target in range is taken even from behind.
    tooFar->mainRig->transform().SetPosition(p + Vec3{0, 0, 999});
    controller->AimAtNearestTarget();
    ExpectNear(AimPoint(), tooFar->mainRig->position(), "999 away is in range");
}

TEST_F(ControllerTest, JumpThenOneAirJumpThenNothing) {
    player->isGrounded = true;
    controller->Jump();
    // jumpTick holds the air jumps still left: 1 after leaving the ground, 0 once the air jump is
    // used.
    EXPECT_EQ(player->jumpTick, 1) << "a ground jump leaves one air jump";
    EXPECT_FLOAT_EQ(player->sinceJumped, 0);
    // Lets the jump clock run on from zero, so reading zero after the next press can only mean a
    // new jump.
    Step(3);
    // The flag and the clock are set together so that the player counts as having been off the
    // ground for a while.
    player->isGrounded = false;
    player->sinceGrounded = 1;
    controller->Jump();
    EXPECT_EQ(player->jumpTick, 0);
    EXPECT_FLOAT_EQ(player->sinceJumped, 0) << "the air jump";
    Step(3);
    // A refused press must leave the clock at this value. The later checks compare with it too, as
    // no frame runs in between.
    const float since = player->sinceJumped;
    controller->Jump();
    EXPECT_FLOAT_EQ(player->sinceJumped, since) << "a third press does nothing";

    // Off or dead: no jump even from the ground.
    player->isGrounded = true;
    controller->canControl = false;
    controller->Jump();
    EXPECT_FLOAT_EQ(player->sinceJumped, since);
    controller->canControl = true;
    player->isAlive = false;
    controller->Jump();
    EXPECT_FLOAT_EQ(player->sinceJumped, since);
}

TEST_F(ControllerTest, HeldAttackAsksEveryStepAndCountsShotsWithAWeapon) {
    missions->missionCount = 1;
    PersistenData::SetMissionDay(CalendarDate::Today());  // today's missions, not a new day's
    PersistenData::SetMissionType(0, static_cast<int>(MissionType::Shoot));
    // Far above the 52 shots counted below, so the mission cannot be completed midway.
    PersistenData::SetMissionAmount(0, 1e6f);
    PersistenData::SetMissionProgress(0, 0);

    // Fists: punches at the cooldown's pace, none counted as shots.
    CharacterFighting* f = Fighting();
    controller->OnHoldButtonAttack();
    int punches = 0;
    bool lastLeft = f->hitLeft;
    for (int i = 0; i < 50; ++i) {  // one second
        player->sinceGrounded = 0;  // fists, not the knee
        // Both clocks move on with the frames, so they are set again on each pass to keep the
        // attack the same kind throughout.
        player->sinceJumped = 1;
        Step();
        // A punch is seen by the hand changing sides, so a flip of hitLeft from one step to the
        // next counts as one.
        if (f->hitLeft != lastLeft) ++punches;
        lastLeft = f->hitLeft;
    }
    EXPECT_GE(punches, 2);
    EXPECT_LE(punches, 3);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 0);

    // A weapon: every step held is one Shoot request, fired or not.
    GameObject* gun = scene().CreateObject("Gun");
    gun->AddComponent<Rigidbody>()->SetUseGravity(false);
    f->weapon = gun->AddComponent<Weapon>();
    // The attack is still held from the fists part, so 50 steps give 50 requests.
    Step(50);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 50);
    controller->OnReleaseButtonAttack();
    Step(10);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 50);
    // This call asks at once, without a step, which takes the count from 50 to 51.
    controller->SimpleCallAttack();
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 51);
    // A tap let go before the next step still asks once.
    controller->OnHoldButtonAttack();
    controller->OnReleaseButtonAttack();
    // Ten steps pass but the tap adds just one request, so the pending tap is cleared after it has
    // been served.
    Step(10);
    EXPECT_FLOAT_EQ(PersistenData::MissionProgress(0), 52);

    // Pausing drops the held attack.
    controller->OnHoldButtonAttack();
    controller->HideController(true);
    EXPECT_FALSE(controller->holdAttack);
    EXPECT_FALSE(controller->canControl);
    EXPECT_FALSE(controller->gameObject().activeSelf());
    controller->ShowController();
    EXPECT_TRUE(controller->canControl);
    EXPECT_TRUE(controller->gameObject().activeSelf());
}

TEST_F(ControllerTest, AmmoLabelShowsInfinityForFistsAndTheCountForAWeapon) {
    GameObject* label = scene().CreateObject("Ammo");
    controller->lbAmountAmmo = label->AddComponent<Text>();
    // The player has no weapon yet, so this is the label for fists.
    Step();
    EXPECT_EQ(controller->lbAmountAmmo->text, "\xE2\x88\x9E");
    GameObject* gun = scene().CreateObject("Gun");
    gun->AddComponent<Rigidbody>()->SetUseGravity(false);
    Weapon* w = gun->AddComponent<Weapon>();
    Fighting()->weapon = w;
    Step();  // the weapon fills itself up before its first frame
    // Set only after a frame has run, since the weapon's own first fill would overwrite it.
    w->currentAmmo = 7;
    Step();
    EXPECT_EQ(controller->lbAmountAmmo->text, "7");
    // With the label's object inactive, the ammo drops to 6 but the text must keep the old 7.
    label->SetActive(false);
    w->currentAmmo = 6;
    Step();
    EXPECT_EQ(controller->lbAmountAmmo->text, "7") << "a hidden label is left alone";
}

TEST_F(ControllerTest, HealAndImmortalitySpendTheirStocks) {
    PersistenData::SetHealPowerUps(3);
    PersistenData::SetImmoPowerUps(0);
    CharacterHealth* h = Health(player);
    // Lowered first, so that a refill to the maximum can be seen.
    h->currentHealth = 20;
    controller->UseHealthPowerUp();
    EXPECT_EQ(PersistenData::HealPowerUps(), 2);
    EXPECT_FLOAT_EQ(h->currentHealth, h->maxHealth);

    controller->UseImmoPowerUp();
    EXPECT_EQ(PersistenData::ImmoPowerUps(), 0) << "an empty stock spends nothing";
    EXPECT_TRUE(h->CanTakeDamage);
    // Index 1 leads to the same immortality stock as the direct call, and must respect its empty
    // state too.
    controller->UsePowerUp(1);
    EXPECT_EQ(PersistenData::ImmoPowerUps(), 0) << "never below zero";
    EXPECT_TRUE(h->CanTakeDamage);

    PersistenData::SetImmoPowerUps(2);
    controller->UseImmoPowerUp();
    EXPECT_EQ(PersistenData::ImmoPowerUps(), 1);
    EXPECT_FALSE(h->CanTakeDamage);
    Step(249);
    EXPECT_FALSE(h->CanTakeDamage) << "still immortal at 4.98 s";
    // This brings the total to 251 steps, or 5.02 s. Going one step past the five seconds keeps
    // the check clear of rounding at the exact limit.
    Step(2);
    EXPECT_TRUE(h->CanTakeDamage) << "five seconds";

    // Controls off or dead: nothing is spent.
    h->currentHealth = 20;
    // The two refusals are tried one at a time: first controls off with a living player, then
    // controls on with a dead one.
    controller->canControl = false;
    controller->UseHealthPowerUp();
    controller->canControl = true;
    player->isAlive = false;
    controller->UseHealthPowerUp();
    EXPECT_EQ(PersistenData::HealPowerUps(), 2);
    EXPECT_FLOAT_EQ(h->currentHealth, 20);
}

TEST_F(ControllerTest, FreezeHoldsEveryoneElseAndASecondFreezeRestartsIt) {
    PersistenData::SetFreezePowerUps(2);
    CharacterInformation* a = Dummy("A", {0, 5, 10});
    CharacterInformation* dead = Dummy("Dead", {0, 5, 20}, false);
    // The list mixes a living, a dead and an empty slot, so the freeze has to pass over the gap.
    game->players = {player, a, dead, Ref<CharacterInformation>()};
    controller->UseFreezePowerUp();
    EXPECT_EQ(PersistenData::FreezePowerUps(), 1);
    EXPECT_TRUE(a->freeze);
    EXPECT_TRUE(dead->freeze) << "dead ones freeze too";
    EXPECT_FALSE(player->freeze) << "not the caster";

    Step(100);  // 2 s
    controller->UseFreezePowerUp();
    EXPECT_EQ(PersistenData::FreezePowerUps(), 0);
    // The first freeze would have ended at 3 s, so being frozen at 3.2 s shows that the second use
    // replaced its timer.
    Step(60);  // 3.2 s after the first, 1.2 s after the second
    EXPECT_TRUE(a->freeze) << "the first freeze's release never runs";
    Step(89);  // 2.98 s after the second
    EXPECT_TRUE(a->freeze);
    // 60 + 89 + 2 steps make 151, or 3.02 s since the second freeze.
    Step(2);
    EXPECT_FALSE(a->freeze) << "released 3 s after the second";
    EXPECT_FALSE(dead->freeze);

    controller->UseFreezePowerUp();
    EXPECT_FALSE(a->freeze) << "an empty stock freezes nobody";
}

TEST_F(ControllerTest, HidingTheControllerStopsTheFreezeWithoutReleasing) {
    PersistenData::SetFreezePowerUps(1);
    CharacterInformation* a = Dummy("A", {0, 5, 10});
    game->players = {player, a, Ref<CharacterInformation>(), Ref<CharacterInformation>()};
    controller->UseFreezePowerUp();
    // Hiding switches the controller's object off while its three-second release is still pending.
    controller->HideController(true);
    // 200 steps are 4 s, longer than the freeze would last.
    Step(200);
    EXPECT_TRUE(a->freeze) << "the match releases frozen stickmen itself";
    controller->ShowController();
    // Another 4 s with the controller shown again: the dropped release is not picked up later.
    Step(200);
    EXPECT_TRUE(a->freeze);
}

TEST_F(ControllerTest, ReviveRefillsAndProtectsAndTurnsControlsOn) {
    CharacterHealth* h = Health(player);
    h->Die(nullptr);
    // Emptied by hand so that the refill is visible after the revival.
    h->currentHealth = 0;
    controller->HideController(false);
    // Stops the test here if the death did not take, since reviving a living player would prove
    // nothing.
    ASSERT_FALSE(player->isAlive);
    controller->Revive();
    EXPECT_TRUE(player->isAlive);
    EXPECT_FLOAT_EQ(h->currentHealth, h->maxHealth);
    EXPECT_FALSE(h->CanTakeDamage) << "five seconds of immortality";
    EXPECT_TRUE(controller->canControl);
}

TEST_F(ControllerTest, DesktopKeysReachTheSameOperations) {
    auto* rotation = player->GetComponent<CharacterRotation>();
    rotation->lookingRight = false;
    Input::SetKey(KeyCode::D, true);
    Step();
    EXPECT_TRUE(rotation->lookingRight) << "D pushes the stick right";
    // Let go before the left arrow goes down, so the two directions are never held together.
    Input::SetKey(KeyCode::D, false);
    Input::SetKey(KeyCode::LeftArrow, true);
    Step();
    EXPECT_FALSE(rotation->lookingRight) << "the left arrow";
    Input::SetKey(KeyCode::LeftArrow, false);

    // The touch stick wins while a finger is on it.
    Input::SetKey(KeyCode::A, true);
    // The stick pushes right while A asks for left, so the look tells which of the two was used.
    HoldStick(1);
    Step();
    EXPECT_TRUE(rotation->lookingRight);
    Input::SetKey(KeyCode::A, false);
    stick->isButtonDown = false;
    // The test calls this itself between key presses, so that a press already handled is not taken
    // as new in the next step.
    Input::BeginFrame();

    // Put on the ground first, so that the key gives a ground jump, which leaves one air jump.
    player->isGrounded = true;
    player->sinceGrounded = 0;
    Input::SetKey(KeyCode::Space, true);
    Step();
    EXPECT_EQ(player->jumpTick, 1) << "space jumps";
    Input::BeginFrame();
    Input::SetKey(KeyCode::Space, false);

    Input::SetKey(KeyCode::J, true);
    Step();
    EXPECT_TRUE(controller->holdAttack);
    Input::SetKey(KeyCode::J, false);
    // The release is noticed in the next frame, so a step is needed before holdAttack turns off.
    Step();
    EXPECT_FALSE(controller->holdAttack);

    PersistenData::SetFreezePowerUps(1);
    Input::SetKey(KeyCode::Alpha3, true);
    Step();
    EXPECT_EQ(PersistenData::FreezePowerUps(), 0) << "3 spends a freeze";
    Input::BeginFrame();
    Step();
    EXPECT_EQ(PersistenData::FreezePowerUps(), 0);
}

TEST_F(ControllerTest, ControlsPanelShowsOnlyWhileThePlayerCanAct) {
    // The panel hangs under the controller, whose object stays active here, so its own flag shows
    // what the controller decided.
    GameObject* panel = scene().CreateObject("Panel", &controller->transform());
    controller->controlsPanel = panel;
    Step();
    EXPECT_TRUE(panel->activeSelf());
    controller->canControl = false;
    Step();
    EXPECT_FALSE(panel->activeSelf());
    controller->canControl = true;
    // Controls are on again, so this time death alone must hide the panel.
    player->isAlive = false;
    Step();
    EXPECT_FALSE(panel->activeSelf());
    // Coming back to life is enough to show the panel again, as its state is worked out anew from
    // both conditions.
    player->isAlive = true;
    Step();
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
