// The run cycle: swing torques, arm pushes, swing reversal and knee springs; the standing stance.
#include "character/CharacterFighting.h"
#include "character/CharacterStep.h"
#include "LocomotionFixture.h"

#include <functional>

#include "platform/physics/CharacterJoint.h"

namespace rf::test {
namespace {

// Fixture for the run cycle: two thighs, a hand and one jointed knee around a fixed hip. Torque
// and force are round numbers, so the expected speeds can be worked out by hand, and the time
// since ground contact is short enough for the swing to reverse.
class StepTest : public LocomotionTest {
  protected:
    CharacterStep* step = nullptr;
    CharacterJoint* kneeJointL = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        Rigidbody* hip = AddBody("Hip");
        // A kinematic hip is not moved by forces, so what the thighs and the hand gain comes from
        // the step's own pushes.
        hip->SetIsKinematic(true);
        AddBody("LegL");
        AddBody("LegR");
        AddBody("Hand");
        kneeJointL = AddBody("KneeL")->gameObject().AddComponent<CharacterJoint>();
        AddHub();
        hub->sinceGrounded = 0.05f;
        step = AddStep();
        step->rightHand = bodies["Hand"];
        step->leftKnee = kneeJointL;
        step->torque = 100;
        step->force = 50;
        Frame();
    }
    /// Thighs spread `degrees` apart in the play plane.
    void Spread(float degrees) {
        // Each thigh takes half the angle in opposite directions: 80 becomes +40 and -40.
        bodies["LegL"]->transform().SetRotation(Quat::Euler(degrees / 2, 0, 0));
        bodies["LegR"]->transform().SetRotation(Quat::Euler(-degrees / 2, 0, 0));
    }
};

TEST_F(StepTest, SwingReversesOnlyWhenSpreadRunningNearTheGroundAndLateEnough) {
    struct Case {
        // The first row meets every condition and flips; each later row spoils exactly one of
        // them. Together they place the limits between 60 and 80 degrees of spread, 0.2 and 0.35 s
        // on the counter, and 0.05 and 0.15 s off the ground.
        const char* name;
        float spread, counter, sinceGrounded;
        bool running, flips;
    } cases[] = {
        {"spread 80", 80, 0.35f, 0.05f, true, true},     {"spread 60", 60, 0.35f, 0.05f, true, false},
        {"too soon", 80, 0.2f, 0.05f, true, false},      {"off the ground", 80, 0.35f, 0.15f, true, false},
        {"not running", 80, 0.35f, 0.05f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spread(c.spread);
        step->running = c.running;
        step->counter = c.counter;
        step->side = 1;
        hub->sinceGrounded = c.sinceGrounded;
        // Stop the thighs from swinging on before the check of this frame.
        for (auto& [name, rb] : bodies) rb->SetAngularVelocity({});
        // Runs the updates directly instead of a whole Frame(), so the spread set above is the one
        // that gets checked.
        runtime.scene().RunUpdates();
        EXPECT_EQ(step->side, c.flips ? -1 : 1);
        // A reversal restarts the counter at 0; otherwise it goes on by the frame time, so the
        // "too soon" row ends at 0.2 + deltaTime.
        EXPECT_NEAR(step->counter, c.flips ? 0 : c.counter + Time::Get().deltaTime, 1e-6f);
    }
}

TEST_F(StepTest, RunningSwingsTheThighsApartAndPushesTheArmsForward) {
    step->PlayRunAnimation();
    // The side gives the sign of the torque: -1 turns the left thigh negative and the right one
    // positive. The thighs start parallel, far below the spread that would flip the side before
    // the check.
    step->side = -1;
    Frames(2);                                 // the first update's push shows in the second step
    const float expect = kStep * 100 * kStep;  // frame time × torque, as an angular acceleration over a step
    EXPECT_NEAR(bodies["LegL"]->angularVelocity().x, -expect, 1e-5f);
    EXPECT_NEAR(bodies["LegR"]->angularVelocity().x, expect, 1e-5f);
    // The hand's push is scaled like the torque: frame time * force 50, acting as an acceleration
    // over one step.
    EXPECT_NEAR(bodies["Hand"]->velocity().z, kStep * 50 * kStep, 1e-5f);
}

TEST_F(StepTest, KneeSpringsFollowTheRunStateAndDeathStopsRunning) {
    step->PlayRunAnimation();
    EXPECT_TRUE(step->running);
    // The springs change inside the call itself; no frame runs between PlayRunAnimation or
    // StopRunAnimation and these checks.
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.spring, 40);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.damper, 5);
    step->StopRunAnimation();
    EXPECT_FALSE(step->running);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.spring, 4);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.damper, 0);
    step->PlayRunAnimation();
    // Nobody calls StopRunAnimation here: the update itself has to notice the death, and it must
    // do so before pushing the hand, whose speed stays 0.
    hub->isAlive = false;
    Frame();
    EXPECT_FALSE(step->running);
    EXPECT_NEAR(bodies["Hand"]->velocity().z, 0, 1e-7f);
}

/// Limbs with joints of their own twist ranges, for the stance.
class StanceTest : public LocomotionTest {
  protected:
    CharacterStep* step = nullptr;
    CharacterFighting* fighting = nullptr;
    std::map<std::string, CharacterJoint*> joints;

    // Adds a body whose joint has its own limits and the spring {7, 1}. Those are the values that
    // leaving the stance must bring back, so they differ from the stance's own.
    CharacterJoint* AddLimb(const std::string& name, float low, float high) {
        CharacterJoint* j = AddBody(name)->gameObject().AddComponent<CharacterJoint>();
        j->lowTwistLimit = low;
        j->highTwistLimit = high;
        j->twistLimitSpring = {7, 1};
        joints[name] = j;
        return j;
    }

    void SetUp() override {
        LocomotionTest::SetUp();
        Rigidbody* hip = AddBody("Hip");
        hip->SetIsKinematic(true);
        AddLimb("LegL", -100, 35);
        AddLimb("LegR", -100, 35);
        AddLimb("ArmL", -170, 60);
        AddLimb("ArmR", -170, 60);
        AddLimb("HandL", -135, 5);
        AddLimb("HandR", -8, 5);  // too little room ahead for the stance's bend: held at its edge
        AddHub();
        hub->sinceGrounded = 0;
        fighting = root->AddComponent<CharacterFighting>();
        // Long past a punch, since a recent one keeps the stance from being taken.
        fighting->sincePunch = 10;
        step = AddStep();
        step->leftElbow = bodies["ArmL"];
        step->rightElbow = bodies["ArmR"];
        step->leftHand = bodies["HandL"];
        step->rightHand = bodies["HandR"];
        // The stance needs an unbroken time on the ground first. The cast rounds the frame count
        // down, and the two extra frames carry the time past the limit.
        Frames(static_cast<int>(tune::character::kStanceGround / kStep) + 2);
    }

    // Compares both limits and the spring of one limb; the damper is checked separately by the
    // callers. The trace names the limb, as one test calls this many times.
    void ExpectRange(const std::string& name, float low, float high, float spring) {
        SCOPED_TRACE(name);
        const CharacterJoint* j = joints[name];
        EXPECT_FLOAT_EQ(j->lowTwistLimit, low);
        EXPECT_FLOAT_EQ(j->highTwistLimit, high);
        EXPECT_FLOAT_EQ(j->twistLimitSpring.spring, spring);
    }
};

TEST_F(StanceTest, StandingNarrowsEachLimbsRangeToItsSideAndLeavingRestoresIt) {
    namespace t = tune::character;
    const float leg = t::kStanceLegAngle, legSpring = t::kStanceLegSpring, arm = t::kStanceArmSpring;
    ASSERT_TRUE(step->InStance());
    // Swing side +1 pushes the left thigh back, so the right foot stands ahead.
    ExpectRange("LegL", leg, 35, legSpring);
    // Negative twist is ahead: the right leg keeps only the part of its range below -leg, while
    // the left keeps the part above +leg.
    ExpectRange("LegR", -100, -leg, legSpring);
    // The arms stand opposite to the legs, so with the right foot ahead it is the left arm that is
    // held in front.
    ExpectRange("ArmL", -170, -t::kStanceFrontArm, arm);
    ExpectRange("ArmR", t::kStanceBackArm, 60, arm);
    ExpectRange("HandL", -135, -t::kStanceElbow, arm);
    // The elbow's bend lies beyond this joint's lower limit of -8, so the upper limit stops there.
    // The range shrinks to a single angle instead of turning inside out.
    ExpectRange("HandR", -8, -8, arm);
    EXPECT_FLOAT_EQ(joints["LegL"]->twistLimitSpring.damper, t::kStanceDamper);

    step->PlayRunAnimation();
    Frame();
    EXPECT_FALSE(step->InStance());
    // Every limb gets back its own limits, not a shared default: HandL returns to -135 and HandR
    // to -8, and the springs to 7.
    for (const char* name : {"LegL", "LegR"}) ExpectRange(name, -100, 35, 7);
    for (const char* name : {"ArmL", "ArmR"}) ExpectRange(name, -170, 60, 7);
    ExpectRange("HandL", -135, 5, 7);
    ExpectRange("HandR", -8, 5, 7);
    EXPECT_FLOAT_EQ(joints["LegL"]->twistLimitSpring.damper, 1);

    // After a run that ended on the other swing side the feet stand the other way round.
    step->side = -1;
    step->StopRunAnimation();
    // One frame is enough here, unlike in SetUp, because the time on the ground kept counting
    // during the run.
    Frame();
    ASSERT_TRUE(step->InStance()) << "running on the spot does not leave the ground";
    ExpectRange("LegL", -100, -leg, legSpring);
    ExpectRange("LegR", leg, 35, legSpring);
}

TEST_F(StanceTest, HeldOnlyWhileIdleOnTheGroundAndUpAndUnarmed) {
    struct Case {
        const char* name;
        // Each action changes one condition of a stickman that would otherwise hold the stance, so
        // a wrong result points at that condition.
        std::function<void()> set;
        bool holds;
    } cases[] = {
        {"standing", [] {}, true},
        {"a foot lifted for a moment", [&] { hub->sinceGrounded = 0.05f; }, true},
        {"airborne", [&] { hub->sinceGrounded = 0.2f; }, false},
        {"just landed", [&] { step->groundedFor = 0.1f; }, false},
        {"running", [&] { step->running = true; }, false},
        {"knocked down", [&] { hub->isFallen = -1; }, false},
        {"frozen", [&] { hub->freeze = true; }, false},
        {"dead", [&] { hub->isAlive = false; }, false},
        {"punching", [&] { fighting->sincePunch = 0.1f; }, false},
        {"just after a punch", [&] { fighting->sincePunch = fighting->punchTime + 0.1f; }, false},
        {"well after a punch", [&] { fighting->sincePunch = fighting->punchTime + 0.5f; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back every value an earlier case may have changed. This has to come before c.set(),
        // which would otherwise be overwritten.
        hub->sinceGrounded = 0;
        step->groundedFor = 1;
        hub->isFallen = 1;
        hub->freeze = false;
        hub->isAlive = true;
        step->running = false;
        fighting->sincePunch = 10;
        c.set();
        // Asks HoldsStance directly with no frame in between, so the clocks hold exactly the
        // values of the case. Times off the ground of 0.05 and 0.2 s bracket the grace for a
        // lifted foot, and 0.1 and 0.5 s after the punch time bracket the wait after a punch.
        EXPECT_EQ(step->HoldsStance(*hub), c.holds);
    }
}

}  // namespace
}  // namespace rf::test
