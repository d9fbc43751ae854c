// Which jump a press gives: ground, edge grace, wall, one air jump, nothing.
#include "character/CharacterMovement.h"
#include "character/JumpRules.h"
#include "LocomotionFixture.h"

namespace rf::test {
namespace {

// Fixture for jump choices on a bare hub with a single body, so the speed that body takes after a
// frame is the jump's own push. Tests write the hub's state with State, press through JumpRules,
// then read back the state or, after one Frame, the torso's speed.
class JumpRulesTest : public LocomotionTest {
  protected:
    CharacterMovement* movement = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        AddBody("Torso");
        AddHub();
        movement = root->AddComponent<CharacterMovement>();
        movement->info = hub;
        // A multiplier of 10 lets the expected speeds be read as shares of it: 8.5 up and 3.5 away
        // for the player's wall jump, the full 10 up for the opponent's.
        movement->jumpForceMultiplier = 10;
        Frame();
    }
    // Writes every hub value the choice is tested on. sinceJumped gets 2 because an accepted jump
    // sets it to 0, so a refused press can be told apart from a taken one.
    void State(bool grounded, float sinceGrounded, float sinceWall, Vec3 wall, int jumpTick) {
        hub->isGrounded = grounded;
        hub->sinceGrounded = sinceGrounded;
        hub->sinceWall = sinceWall;
        hub->wallNormal = wall;
        hub->jumpTick = jumpTick;
        hub->sinceJumped = 2;
    }
};

// jumpTick holds the air jump: 1 means one is left, 0 means none. Ground and wall jumps set it to
// 1 and the air jump spends it. The grace rows bracket the limit: 0.19 still gives a ground jump,
// 0.2 does not.
TEST_F(JumpRulesTest, PlayerPressTable) {
    const Vec3 wall{0, 0, 1};
    struct Case {
        const char* name;
        bool grounded;
        float sinceGrounded, sinceWall;
        Vec3 wall;
        int jumpTick;
        JumpKind kind;
        int tickAfter;
    } cases[] = {
        {"grounded", true, 0, 1, {}, 0, JumpKind::Ground, 1},
        {"edge grace", false, 0.19f, 1, {}, 0, JumpKind::Ground, 1},
        {"grace over, air jump left", false, 0.2f, 1, {}, 1, JumpKind::Air, 0},
        {"wall touched in the air", false, 0.6f, 0.05f, wall, 0, JumpKind::Wall, 1},
        {"wall touched before landing is forgotten", false, 0.3f, 0.5f, wall, 1, JumpKind::Air, 0},
        {"nothing left", false, 0.6f, 1, {}, 0, JumpKind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State(c.grounded, c.sinceGrounded, c.sinceWall, c.wall, c.jumpTick);
        // The choice has to be read before PlayerJump, which resets the timers, the wall normal
        // and the tick that it depends on.
        EXPECT_EQ(JumpRules::ChoosePlayerJump(*hub), c.kind);
        EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), c.kind);
        EXPECT_EQ(hub->jumpTick, c.tickAfter);
        if (c.kind == JumpKind::None) {
            EXPECT_FLOAT_EQ(hub->sinceJumped, 2);  // a refused press changes no timer
        } else {
            EXPECT_FLOAT_EQ(hub->sinceJumped, 0);
            // With sinceGrounded at 1, past the 0.2 grace, a second press cannot count as another
            // ground jump.
            EXPECT_FLOAT_EQ(hub->sinceGrounded, 1);
            EXPECT_FLOAT_EQ(hub->sinceWall, 1);
            EXPECT_TRUE(IsZero(hub->wallNormal));
        }
    }
}

// No frame runs between the presses, so the state PlayerJump leaves behind decides the next one.
// jumpTick goes 0, 1, 0, stays 0 on the refusal, then 1 at the wall and 0 again.
TEST_F(JumpRulesTest, GroundThenOneAirJumpThenNothingUntilAWall) {
    State(true, 0, 1, {}, 0);
    EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::Ground);
    hub->isGrounded = false;  // the hub never counts ground right after a jump
    EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::Air);
    EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::None);
    hub->sinceWall = 0;
    hub->wallNormal = {0, 0, -1};
    EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::Wall);
    EXPECT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::Air);
}

TEST_F(JumpRulesTest, TheWallPushGoesAwayFromTheWallForThePlayerOnly) {
    Rigidbody* torso = bodies["Torso"];
    State(false, 0.6f, 0.05f, {0, 0, 1}, 0);
    ASSERT_EQ(JumpRules::PlayerJump(*hub, *movement), JumpKind::Wall);
    // The jump only adds a force; the speed shows after the next physics step.
    Frame();
    EXPECT_NEAR(torso->velocity().z, 3.5f, 1e-4f);
    EXPECT_NEAR(torso->velocity().y, 8.5f, 1e-4f);

    torso->SetVelocity({});
    // The first jump cleared the wall contact, so the same state is written again for the
    // opponent.
    State(false, 0.6f, 0.05f, {0, 0, 1}, 0);
    ASSERT_EQ(JumpRules::OpponentJump(*hub, *movement), JumpKind::Wall);
    Frame();
    EXPECT_NEAR(torso->velocity().z, 0, 1e-5f);  // the opponent's wall jump goes straight up
    EXPECT_NEAR(torso->velocity().y, 10, 1e-4f);
    EXPECT_EQ(hub->jumpTick, 1);

    // jumpTick is 1 here, which would give the player an air jump.
    State(false, 0.6f, 1, {}, 1);
    EXPECT_EQ(JumpRules::OpponentJump(*hub, *movement), JumpKind::None);  // no air jumps for opponents
}

}  // namespace
}  // namespace rf::test
