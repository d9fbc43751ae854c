// The stand force, the extra gravity while airborne and the knee forces.
#include "character/CharacterMovement.h"
#include "character/CharacterStanding.h"
#include "LocomotionFixture.h"
#include "platform/physics/ConstantForce.h"

namespace rf::test {
namespace {

// Fixture with a torso to lift, two knees carrying constant forces, and a body held under an
// object with the ignore tag. SetUp ends with one Frame(), so each test begins after a first
// update has already run.
class StandingTest : public LocomotionTest {
  protected:
    CharacterStanding* standing = nullptr;
    ConstantForce* kneeL = nullptr;
    ConstantForce* kneeR = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        AddBody("Torso");
        GameObject* ignored = runtime.scene().CreateObject("Weapon", &root->transform);
        // The tag sits on the parent and the body on its child, so the exemption has to reach down
        // the hierarchy.
        ignored->tag = CharacterStanding::kIgnoreTag;
        AddBody("Held", &ignored->transform);
        kneeL = AddBody("KneeL")->gameObject().AddComponent<ConstantForce>();
        kneeR = AddBody("KneeR")->gameObject().AddComponent<ConstantForce>();
        AddHub();
        standing = root->AddComponent<CharacterStanding>();
        standing->info = hub;
        standing->rigToLift = bodies["Torso"];
        // Falls from 1000 at distance 0 to 200 at distance 2, so distance 1 gives 1000 - 800 / 2 =
        // 600.
        standing->standForceCurve = Curve::Linear(0, 1000, 2, 200);
        standing->leftKneeForce = kneeL;
        standing->rightKneeForce = kneeR;
        Frame();
    }
};

TEST_F(StandingTest, ExtraGravityStartsAtAQuarterAfterAJumpAndGrowsByTheStep) {
    auto* movement = root->AddComponent<CharacterMovement>();
    movement->info = hub;
    movement->standing = standing;
    Frame();
    movement->Jump(true, false);
    ASSERT_FLOAT_EQ(standing->gravity, 0.25f);
    // Wipes the speeds but not the push that Jump has queued; that lands in the next step and
    // shows up in the last check.
    for (auto& [name, rb] : bodies) rb->SetVelocity({});
    Frame();
    EXPECT_NEAR(standing->gravity, 0.25f + kStep, 1e-6f);
    const float g = standing->gravity;
    const float v0 = bodies["KneeL"]->velocity().y;
    Frame();  // the pull of this step is step × gravity, as an acceleration
    EXPECT_NEAR(bodies["KneeL"]->velocity().y - v0, -kStep * (g + kStep) * kStep, 1e-6f);
    // The held body has the jump's push and nothing less after two frames, so neither frame's
    // extra gravity reached it.
    EXPECT_NEAR(bodies["Held"]->velocity().y, 0.3f * movement->jumpForceMultiplier, 1e-6f);
}

TEST_F(StandingTest, AJumpFromTheGroundKeepsItsExtraGravityBeforeTheHubRecountsGround) {
    auto* movement = root->AddComponent<CharacterMovement>();
    movement->info = hub;
    movement->standing = standing;
    // A grounded frame sets the extra gravity to 0, so if Jump left this flag on, the next Frame()
    // would wipe the starting 0.25.
    hub->isGrounded = true;  // as the hub last counted it, before the jump
    hub->sinceGrounded = 0;
    Frame();
    movement->Jump(false, false);
    EXPECT_FALSE(hub->isGrounded);
    Frame();  // the hub's own recount is off here, as it is until its next frame in play
    EXPECT_NEAR(standing->gravity, 0.25f + kStep, 1e-6f);
}

TEST_F(StandingTest, GroundedLiftDampsTheTorsosVerticalSpeed) {
    hub->isGrounded = true;
    hub->sinceGrounded = 0;
    hub->shortestDistanceFromHeadToGround = 1;  // curve value 600
    Rigidbody* torso = bodies["Torso"];
    // The lift uses the size of the speed, so 2 and -2 both add 2 * 100 to the curve's 600. Only
    // the damping term changes sign, against the motion.
    for (const float vy : {2.0f, -2.0f}) {
        SCOPED_TRACE(vy);
        torso->SetVelocity({0, vy, 0});
        Frame();
        const float lift = (600 + 2 * 100) * kStep * kStep;
        const float damp = -vy * tune::character::kStandDamping * kStep;
        EXPECT_NEAR(torso->velocity().y, vy + lift + damp, 1e-4f);
    }
}

TEST_F(StandingTest, GroundedLiftFollowsTheCurveAndSpeedAndClearsTheGravity) {
    hub->isGrounded = true;
    hub->sinceGrounded = 0;
    hub->shortestDistanceFromHeadToGround = 1;  // curve value 600
    standing->gravity = 2;
    Rigidbody* torso = bodies["Torso"];
    Frame();
    EXPECT_FLOAT_EQ(standing->gravity, 0);
    // Overwrites the lift gained in the frame before. With no vertical speed the damping is zero,
    // leaving (600 + 300) * kStep * kStep.
    torso->SetVelocity({0, 0, 3});
    const float knee0 = bodies["KneeL"]->velocity().y;
    Frame();
    EXPECT_NEAR(torso->velocity().y, (600 + 3 * 100) * kStep * kStep, 1e-5f);
    EXPECT_NEAR(bodies["KneeL"]->velocity().y, knee0, 1e-7f);  // grounded: no extra gravity
}

TEST_F(StandingTest, KneeForcesFollowGroundAndLife) {
    struct Case {
        float sinceGrounded, isFallen;
        // The rows at 0.29 and 0.31 bracket the time off the ground after which the knees let go.
        // The last row is on the ground, but a negative isFallen switches them off anyway.
        bool on;
    } cases[] = {{0, 1, true}, {0.29f, 1, true}, {0.31f, 1, false}, {0, -10, false}};
    for (const Case& c : cases) {
        hub->sinceGrounded = c.sinceGrounded;
        hub->isFallen = c.isFallen;
        Frame();
        EXPECT_EQ(kneeL->enabled(), c.on) << c.sinceGrounded << " " << c.isFallen;
        EXPECT_EQ(kneeR->enabled(), c.on);
    }
}

TEST_F(StandingTest, PausesWhileFrozenOrInDeepSlowMotion) {
    standing->gravity = 1;
    hub->freeze = true;
    Frame();
    EXPECT_FLOAT_EQ(standing->gravity, 1);
    hub->freeze = false;
    Time::Get().SetTimeScale(0.05f);
    // Twenty frames at a twentieth of the speed add up to one normal frame of game time, so a
    // counter still running would have moved visibly.
    Frames(20);
    EXPECT_FLOAT_EQ(standing->gravity, 1);
    Time::Get().SetTimeScale(1);
    standing->useGravity = false;
    Frame();
    // Switching useGravity off clears the stored value instead of merely pausing it as the freeze
    // does.
    EXPECT_FLOAT_EQ(standing->gravity, 0);
}

}  // namespace
}  // namespace rf::test
