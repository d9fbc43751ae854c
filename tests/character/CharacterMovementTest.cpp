// Walking and jumping impulses on bare bodies in the real physics world.
#include "character/CharacterFighting.h"
#include "character/CharacterMovement.h"
#include "character/CharacterRotation.h"
#include "character/CharacterStanding.h"
#include "LocomotionFixture.h"
#include "progress/OutfitData.h"

namespace rf::test {
namespace {

class MovementTest : public LocomotionTest {
  protected:
    CharacterMovement* movement = nullptr;
    CharacterRotation* rotation = nullptr;
    CharacterStanding* standing = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        AddBody("Torso");
        AddBody("Leg");
        AddHub();
        rotation = root->AddComponent<CharacterRotation>();
        standing = root->AddComponent<CharacterStanding>();
        standing->info = hub;
        standing->SetEnabled(false);  // its extra gravity has its own tests
        movement = root->AddComponent<CharacterMovement>();
        movement->info = hub;
        movement->standing = standing;
        movement->rigsToMove = bodies["Torso"];
        movement->forceMultiplier = 300;
        movement->jumpForceMultiplier = 8;
        Frame();  // Start gathers the bodies and the facing component
    }

    /// Velocity change of each body over the step after Move(direction) was called in a physics step.
    std::map<std::string, Vec3> MoveOnce(float direction) {
        std::map<std::string, Vec3> before;
        for (auto& [name, rb] : bodies) before[name] = rb->velocity();
        driver->onFixedStep = [&] { movement->Move(direction); };
        Frame();
        driver->onFixedStep = nullptr;
        Frame();
        std::map<std::string, Vec3> dv;
        for (auto& [name, rb] : bodies) dv[name] = rb->velocity() - before[name];
        return dv;
    }
};

TEST_F(MovementTest, MovePushesEveryBodyByTheSignOnlyAndTheMoverHarder) {
    const float h = kStep;
    const float all = 300 * h * h, mover = 700 * h * h;  // acceleration × frame time, over one step
    struct Case {
        float direction;
        float sign;
        bool lookingRight;
    } cases[] = {{0, 1, false}, {1, 1, false}, {0.2f, 1, false}, {-0.11f, -1, true}, {-1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        rotation->lookingRight = !c.lookingRight;
        auto dv = MoveOnce(c.direction);
        EXPECT_EQ(rotation->lookingRight, c.lookingRight);
        EXPECT_NEAR(dv["Leg"].z, c.sign * all, 1e-5f);
        EXPECT_NEAR(dv["Torso"].z, c.sign * (all + mover), 1e-5f);
        EXPECT_NEAR(dv["Leg"].y, 0, 1e-6f);
    }
}

TEST_F(MovementTest, OutfitSpeedScalesTheWholeBodyPushOnly) {
    OutfitData fast;
    fast.speedModifier = 50;
    hub->activeOutfit = &fast;
    const float h = kStep;
    auto dv = MoveOnce(1);
    EXPECT_NEAR(dv["Leg"].z, 1.5f * 300 * h * h, 1e-5f);
    EXPECT_NEAR(dv["Torso"].z, 1.5f * 300 * h * h + 700 * h * h, 1e-5f);
}

TEST_F(MovementTest, NoWalkingInTheFirstQuarterSecondOfAPunch) {
    auto* fighting = root->AddComponent<CharacterFighting>();
    movement->Start();  // picks up the fighting component
    rotation->lookingRight = false;
    fighting->sincePunch = 0.1f;
    auto dv = MoveOnce(-1);
    EXPECT_FALSE(rotation->lookingRight);
    EXPECT_NEAR(dv["Leg"].z, 0, 1e-7f);
    fighting->sincePunch = 0.3f;
    dv = MoveOnce(-1);
    EXPECT_TRUE(rotation->lookingRight);
    EXPECT_LT(dv["Leg"].z, 0);
}

TEST_F(MovementTest, JumpResetsFallingThenKicksByKind) {
    const float m = 8;
    struct Case {
        const char* name;
        bool force, forceWall;
        Vec3 wall;
        Vec3 expected;  // from a start velocity of (0, -5, 2)
    } cases[] = {
        {"ground", false, false, {}, {0, m, 2}},
        {"wall", false, false, {0, 0, 1}, {0, 0.85f * m, 2 + 0.35f * m}},
        {"forced", true, false, {0, 0, 1}, {0, 0.3f * m, 2}},
        {"forced off a wall", true, true, {0, 0, -1}, {0, 0.3f * m * 0.85f, 2 - 0.3f * m * 0.35f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& [name, rb] : bodies) rb->SetVelocity({0, -5, 2});
        hub->wallNormal = c.wall;
        standing->gravity = 3;
        movement->Jump(c.force, c.forceWall);
        EXPECT_TRUE(IsZero(hub->wallNormal));
        EXPECT_FLOAT_EQ(standing->gravity, 0.25f);  // half the jump time
        Frame();
        for (auto& [name, rb] : bodies) {
            EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f) << name;
            EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-4f) << name;
        }
    }
}

TEST_F(MovementTest, SitPushesOnlyItsBodiesDown) {
    movement->rigsToDown = {bodies["Leg"]};
    movement->Sit();
    Frame();
    EXPECT_NEAR(bodies["Leg"]->velocity().y, -8 * 0.85f, 1e-4f);
    EXPECT_NEAR(bodies["Torso"]->velocity().y, 0, 1e-6f);
}

}  // namespace
}  // namespace rf::test
