// Straightening the legs: the knee of the more upright thigh is pushed along the thighs' lean.
#include "character/CharacterBalance.h"
#include "LocomotionFixture.h"

namespace rf::test {
namespace {

// Poses two thighs, runs frames and reads each knee's velocity change, so which knee was pushed
// and how hard both show without a full character.
class BalanceTest : public LocomotionTest {
  protected:
    CharacterBalance* balance = nullptr;

    void SetUp() override {
        LocomotionTest::SetUp();
        // Kinematic thighs keep the rotation Lean gives them; if physics could turn them, the lean
        // would drift between the push and the check.
        for (const char* n : {"LegL", "LegR"}) AddBody(n)->SetIsKinematic(true);
        AddBody("KneeL");
        AddBody("KneeR");
        AddHub();
        hub->isGrounded = true;
        balance = root->AddComponent<CharacterBalance>();
        balance->info = hub;
        balance->leftLeg = bodies["LegL"];
        balance->rightLeg = bodies["LegR"];
        balance->leftKnee = bodies["KneeL"];
        balance->rightKnee = bodies["KneeR"];
        balance->balanceForce = 0.5f;
    }
    void Lean(float left, float right) {
        bodies["LegL"]->transform().SetRotation(Quat::Euler(left, 0, 0));
        bodies["LegR"]->transform().SetRotation(Quat::Euler(right, 0, 0));
    }
};

TEST_F(BalanceTest, PushesTheKneeOfTheMoreUprightThigh) {
    struct Case {
        float left, right;
        const char* pushed;
        const char* still;
    } cases[] = {{10, 30, "KneeL", "KneeR"},
                 {-30, 5, "KneeR", "KneeL"},
                 {20, -25, "KneeL", "KneeR"},
                 {20, -20, "KneeR", "KneeL"}};  // a tie goes to the right knee
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Lean(c.left, c.right);
        Frame();  // this frame's update pushes with the new lean; the next step applies it
        // Sampled after the first frame, so a push left over from the previous case's lean is
        // already in both baselines and the next frame adds just one push.
        const Vec3 pushed0 = bodies[c.pushed]->velocity(), still0 = bodies[c.still]->velocity();
        Frame();
        const float lean = bodies["LegL"]->transform().up().z + bodies["LegR"]->transform().up().z;
        const Vec3 dv = bodies[c.pushed]->velocity() - pushed0;
        // One kStep is the frame time scaling the push, the other the physics step turning it into
        // velocity. For 10 and 30 degrees the lean is sin 10 + sin 30, about 0.67, so KneeL moves
        // towards +z.
        EXPECT_NEAR(dv.z, 0.5f * 10000 * kStep * lean * kStep, 1e-3f);
        EXPECT_NEAR(dv.y, 0, 1e-6f);
        EXPECT_NEAR(bodies[c.still]->velocity().z - still0.z, 0, 1e-6f);
    }
}

TEST_F(BalanceTest, NothingWhileAirborneOrDead) {
    Lean(10, 30);
    // Each pair breaks one condition and keeps the other good. KneeL is watched because a lean of
    // 10 and 30 would push that knee.
    for (auto [grounded, fallen] : {std::pair{false, 1.0f}, std::pair{true, -10.0f}}) {
        hub->isGrounded = grounded;
        hub->isFallen = fallen;
        Frames(3);
        EXPECT_NEAR(bodies["KneeL"]->velocity().z, 0, 1e-7f);
    }
}

}  // namespace
}  // namespace rf::test
