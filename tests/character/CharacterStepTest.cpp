// The run cycle: swing torques, arm pushes, swing reversal and knee springs.
#include "character/CharacterStep.h"
#include "LocomotionFixture.h"
#include "platform/physics/CharacterJoint.h"

namespace rf::test {
namespace {

class StepTest : public LocomotionTest {
  protected:
    CharacterStep* step = nullptr;
    CharacterJoint* kneeJointL = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        Rigidbody* hip = AddBody("Hip");
        hip->SetIsKinematic(true);
        AddBody("LegL");
        AddBody("LegR");
        AddBody("Hand");
        kneeJointL = AddBody("KneeL")->gameObject().AddComponent<CharacterJoint>();
        AddHub();
        hub->sinceGrounded = 0.05f;
        step = root->AddComponent<CharacterStep>();
        step->info = hub;
        step->hip = &hip->transform();
        step->leftLeg = bodies["LegL"];
        step->rightLeg = bodies["LegR"];
        step->rightHand = bodies["Hand"];
        step->leftKnee = kneeJointL;
        step->torque = 100;
        step->force = 50;
        Frame();
    }
    /// Thighs spread `degrees` apart in the play plane.
    void Spread(float degrees) {
        bodies["LegL"]->transform().SetRotation(Quat::Euler(degrees / 2, 0, 0));
        bodies["LegR"]->transform().SetRotation(Quat::Euler(-degrees / 2, 0, 0));
    }
};

TEST_F(StepTest, SwingReversesOnlyWhenSpreadRunningNearTheGroundAndLateEnough) {
    struct Case {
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
        runtime.scene().RunUpdates();
        EXPECT_EQ(step->side, c.flips ? -1 : 1);
        EXPECT_NEAR(step->counter, c.flips ? 0 : c.counter + Time::Get().deltaTime, 1e-6f);
    }
}

TEST_F(StepTest, RunningSwingsTheThighsApartAndPushesTheArmsForward) {
    step->PlayRunAnimation();
    step->side = -1;
    Frames(2);                                 // the first update's push shows in the second step
    const float expect = kStep * 100 * kStep;  // frame time × torque, as an angular acceleration over a step
    EXPECT_NEAR(bodies["LegL"]->angularVelocity().x, -expect, 1e-5f);
    EXPECT_NEAR(bodies["LegR"]->angularVelocity().x, expect, 1e-5f);
    EXPECT_NEAR(bodies["Hand"]->velocity().z, kStep * 50 * kStep, 1e-5f);
}

TEST_F(StepTest, KneeSpringsFollowTheRunStateAndDeathStopsRunning) {
    step->PlayRunAnimation();
    EXPECT_TRUE(step->running);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.spring, 40);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.damper, 5);
    step->StopRunAnimation();
    EXPECT_FALSE(step->running);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.spring, 4);
    EXPECT_FLOAT_EQ(kneeJointL->twistLimitSpring.damper, 0);
    step->PlayRunAnimation();
    hub->isAlive = false;
    Frame();
    EXPECT_FALSE(step->running);
    EXPECT_NEAR(bodies["Hand"]->velocity().z, 0, 1e-7f);
}

}  // namespace
}  // namespace rf::test
