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

TEST_F(MovementTest, OnTheGroundADriveMakesUpTheSpeedShortOfTheTop) {
    const float h = kStep;
    const float all = 300 * h * h;  // the fixed push on a body without the mover's share
    const float top = tune::character::kWalkTopSpeed, gain = tune::character::kWalkSpeedGain;
    const float cap = tune::character::kWalkMaxDrive;
    struct Case {
        const char* name;
        float sinceGrounded, direction, startZ;
        float expectedLegDv;  // along z
    } cases[] = {
        {"from rest the drive is capped", 0, 1, 0, all + cap * h},
        {"towards -z the same", 0, -1, 0, -(all + cap * h)},
        {"near the top only the shortfall", 0, 1, top - 1, all + gain * 1 * h},
        {"at the top nothing more", 0, 1, top, all},
        {"faster than the top it does not brake", 0, 1, top + 3, all},
        {"turning back from full speed is capped", 0, -1, top, -(all + cap * h)},
        {"just off the ground it still drives", 0.1f, 1, top - 1, all + gain * 1 * h},
        {"in the air only the fixed push", 1, 1, 0, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->sinceGrounded = c.sinceGrounded;
        for (auto& [name, rb] : bodies) rb->SetVelocity({0, 0, c.startZ});
        Frame();
        auto dv = MoveOnce(c.direction);
        EXPECT_NEAR(dv["Leg"].z, c.expectedLegDv, 1e-4f);
        // The drive is the same acceleration on every body, on top of the mover's own push.
        EXPECT_NEAR(dv["Torso"].z - dv["Leg"].z, c.direction * 700 * h * h, 1e-4f);
    }
}

TEST_F(MovementTest, TheDriveReadsTheWholeBodysSpeedNotOneBody) {
    // A heavy body at the top speed and a light one at rest: the body as a whole is nearly at speed.
    bodies["Torso"]->SetMass(9);
    bodies["Leg"]->SetMass(1);
    bodies["Torso"]->SetVelocity({0, 0, 10});
    bodies["Leg"]->SetVelocity({0, 0, 0});
    EXPECT_NEAR(movement->BodyVelocity().z, 9.0f, 1e-4f);
    hub->sinceGrounded = 0;
    const float h = kStep;
    auto dv = MoveOnce(1);
    EXPECT_NEAR(dv["Leg"].z, 300 * h * h, 1e-4f) << "9 m/s is past the top speed: no drive";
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
        // Moving into the wall (z +2 against a normal of -z): the push-off starts from a stop against it.
        {"forced off a wall", true, true, {0, 0, -1}, {0, 0.3f * m * 0.85f, -0.3f * m * 0.35f}},
        {"running into a wall", false, false, {0, 0, -1}, {0, 0.85f * m, -0.35f * m}},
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
