// Facing: the head sprite mirrors and the hip turns towards the facing side.
#include <cmath>

#include "character/CharacterRotation.h"
#include "LocomotionFixture.h"

namespace rf::test {
namespace {

class RotationTest : public LocomotionTest {
  protected:
    CharacterRotation* rotation = nullptr;
    GameObject* headSlot = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        AddBody("Hip");
        headSlot = runtime.scene().CreateObject("HeadSlot", &root->transform);
        rotation = root->AddComponent<CharacterRotation>();
        rotation->hip = bodies["Hip"];
        rotation->headSlot = &headSlot->transform;
        rotation->rotationForce = 10;
    }
};

TEST_F(RotationTest, HeadMirrorsToTheFacing) {
    rotation->lookingRight = true;
    Frame();
    EXPECT_EQ(headSlot->transform.localScale(), Vec3(1, 1, 1));
    rotation->lookingRight = false;
    Frame();
    EXPECT_EQ(headSlot->transform.localScale(), Vec3(-1, 1, 1));
}

struct TurnCase {
    bool lookingRight;
    float yaw;
};

class HipTurn : public RotationTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HipTurn, ForwardTurnsTowardsTheFacingSide) {
    const TurnCase c = GetParam();
    Rigidbody* hip = bodies["Hip"];
    hip->transform().SetRotation(Quat::Euler(0, c.yaw, 0));
    rotation->lookingRight = c.lookingRight;
    Frames(2);  // the first update's torque shows in the second step
    // p.x of the target 10 units to the facing side, in the hip's frame.
    const float px = 10 * std::sin(c.yaw * kDeg2Rad) * (c.lookingRight ? -1.0f : 1.0f);
    EXPECT_NEAR(hip->angularVelocity().y, -px * kStep * 10 * kStep, 1e-4f);
    EXPECT_EQ(rotation->targetPosition.z > hip->position().z, c.lookingRight);
    // Towards yaw 0 when facing +z and towards 180 when facing -z.
    const float towards = c.lookingRight ? (c.yaw > 0 ? 1.0f : -1.0f) : (c.yaw > 0 ? -1.0f : 1.0f);
    EXPECT_GT(hip->angularVelocity().y * towards, 0);
}

INSTANTIATE_TEST_SUITE_P(Yaws, HipTurn,
                         ::testing::Values(TurnCase{false, 30}, TurnCase{false, -30}, TurnCase{true, 150},
                                           TurnCase{true, -150}));

}  // namespace
}  // namespace rf::test
