// Punches: the cooldown and fist alternation, the knee in the air, the push along the aim, damage only
// early in a punch and above speed 5, walls ending a punch, and walking blocked just after a punch.
#include <vector>

#include "character/AimHelper.h"
#include "character/CharacterMovement.h"
#include "character/CharacterPunch.h"
#include "character/CharacterRotation.h"
#include "platform/physics/SphereCollider.h"
#include "StickmanFixture.h"

using namespace rf;
using namespace rf::test;

namespace {

/// A puncher built in code: a hub left alone by its frame work, the fighting component, free bodies for
/// the limbs and the torso (no gravity, no drag) and an aim from (0, 5, 0) towards `aimAt`.
class PunchTest : public StickmanTest {
  protected:
    static constexpr float kStep = 0.02f;
    // Victims spawn on layer 9 by default, so the puncher's limbs and a victim's body sit on
    // different layers.
    static constexpr int kPuncherLayer = 10;

    GameObject* root = nullptr;
    CharacterInformation* hub = nullptr;
    CharacterFighting* fighting = nullptr;
    AimHelper* aim = nullptr;
    Transform* target = nullptr;
    Rigidbody *leftHand = nullptr, *rightHand = nullptr, *leftKnee = nullptr, *torso = nullptr;

    // The base set-up must come first, since it builds the runtime in which the objects are
    // created. The references between the parts are then wired by hand, because no template does
    // it here.
    void SetUp() override {
        StickmanTest::SetUp();
        Time::Get().fixedDeltaTime = kStep;
        root = scene().CreateObject("Puncher");
        root->SetLayer(kPuncherLayer);
        hub = root->AddComponent<CharacterInformation>();
        hub->SetEnabled(false);
        hub->isAlive = true;
        // Outside the 0.4 s after a jump in which a punch becomes a knee kick, so tests start with
        // fists.
        hub->sinceJumped = 1;
        fighting = root->AddComponent<CharacterFighting>();
        fighting->info = hub;
        fighting->punchTime = 0.2f;
        fighting->punchForce = 100;
        // A constant curve makes the push the same in each step, which lets the expected speeds be
        // worked out by hand.
        fighting->punchCurve = Curve::Constant(1);
        // Far past the 0.5 s cooldown, so a test's first punch is accepted at once.
        fighting->sincePunch = 10;

        GameObject* a = scene().CreateObject("Aim", &root->transform);
        a->transform.SetPosition({0, 5, 0});
        aim = a->AddComponent<AimHelper>();
        target = &scene().CreateObject("AimTarget", &root->transform)->transform;
        aim->aimTarget = target;
        aim->aimPosition = &a->transform;
        fighting->aimHelper = aim;
        // The aim starts level along -z, so pushes show up as negative z speed.
        AimAt({0, 5, -10});

        // The bodies stand 4 units apart with a radius of 0.1, so they cannot touch while a test
        // moves one of them. The torso gets no CharacterPunch.
        torso = Body("Torso", {0, 5, 20}, false);
        leftHand = Body("HandL", {0, 5, 24}, true);
        rightHand = Body("HandR", {0, 5, 28}, true);
        leftKnee = Body("KneeL", {0, 5, 32}, true);
        fighting->torso = torso;
        fighting->leftHand = leftHand;
        fighting->rightHand = rightHand;
        fighting->leftKnee = leftKnee;
        fighting->leftHandPunch = leftHand->GetComponent<CharacterPunch>();
        fighting->rightHandPunch = rightHand->GetComponent<CharacterPunch>();
        fighting->leftKneePunch = leftKnee->GetComponent<CharacterPunch>();
    }

    Rigidbody* Body(const char* name, Vec3 at, bool punches) {
        GameObject* o = scene().CreateObject(name, &root->transform);
        o->SetLayer(kPuncherLayer);
        o->transform.SetPosition(at);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        if (punches) o->AddComponent<CharacterPunch>();
        return rb;
    }
    // Takes a point in the world, not a direction; the aim runs from the aim object at (0, 5, 0)
    // to it.
    void AimAt(Vec3 p) { target->SetPosition(p); }
    // A frame is as long as a physics step, so n frames advance the physics by n steps.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) runtime.Frame(kStep);
    }
    // Valid for the hands and the knee only: the torso carries no CharacterPunch, and the missing
    // component would be dereferenced.
    static bool Punching(Rigidbody* limb) { return limb->GetComponent<CharacterPunch>()->isSetPunch(); }
    /// Runs steps until no limb punches (at most `limit`).
    void Settle(int limit = 100) {
        // The limit of 100 steps, 2 s, stops a punch that never ends from hanging the test.
        // Running into it reports no failure here, so a caller that depends on the end has to
        // check it.
        for (int i = 0; i < limit && (Punching(leftHand) || Punching(rightHand) || Punching(leftKnee)); ++i)
            Step();
    }
};

TEST_F(PunchTest, CooldownOfHalfASecondAndFistsTakeTurns) {
    ASSERT_TRUE(fighting->Punch());
    EXPECT_TRUE(Punching(rightHand)) << "the first punch is the right fist's";
    EXPECT_FALSE(Punching(leftHand));
    // `hitLeft` tells which fist comes next: the right fist has just gone, so it now points to the
    // left one.
    EXPECT_TRUE(fighting->hitLeft);
    EXPECT_FLOAT_EQ(fighting->sincePunch, 0);

    Step(15);  // 0.3 s
    EXPECT_NEAR(fighting->sincePunch, 0.3f, 1e-4f);
    EXPECT_FALSE(fighting->Punch()) << "0.3 s after the last punch";
    EXPECT_TRUE(fighting->hitLeft) << "a refused attack leaves the fist alone";
    // The clock is set by hand on both sides of the limit, because steps of 0.02 s would reach 0.5
    // s with rounding error.
    fighting->sincePunch = 0.4999f;
    EXPECT_FALSE(fighting->Punch());
    fighting->sincePunch = 0.5f;
    ASSERT_TRUE(fighting->Punch()) << "exactly 0.5 s";
    EXPECT_TRUE(Punching(leftHand)) << "the second punch is the other fist's";
    EXPECT_FALSE(fighting->hitLeft);

    Settle();
    EXPECT_FALSE(Punching(leftHand)) << "the punch ends after punchTime";
    EXPECT_FALSE(fighting->isSwinging);

    // Dying ends a punch at its next step.
    fighting->sincePunch = 10;
    // The last accepted punch was the left fist's, so this one is the right's, the limb checked
    // below.
    ASSERT_TRUE(fighting->Punch());
    Step();
    hub->isAlive = false;
    Step();
    EXPECT_FALSE(Punching(rightHand)) << "a dead stickman's punch ends";
}

// The knee is used when the last ground contact is more than 0.3 s ago or the last jump less than
// 0.4 s ago. The cases sit on both sides of each limit: 0.3 gives a fist and 0.31 a knee, 0.39 a
// knee and 0.4 a fist.
TEST_F(PunchTest, KneeInTheAirOrJustAfterAJump) {
    struct Case {
        float sinceGrounded, sinceJumped;
        bool knee;
    } cases[] = {
        {0, 1, false}, {0.3f, 1, false}, {0.31f, 1, true}, {5, 5, true}, {0, 0.39f, true}, {0, 0.4f, false},
    };
    for (const Case& k : cases) {
        // A punch left over from the previous case would still be flagged on its limb and be taken
        // for this case's.
        Settle();
        hub->sinceGrounded = k.sinceGrounded;
        hub->sinceJumped = k.sinceJumped;
        fighting->sincePunch = 10;
        // The flag carries over from case to case, so its change is compared with the value just
        // before the punch.
        const bool left = fighting->hitLeft;
        ASSERT_TRUE(fighting->Punch());
        const std::string at = "sinceGrounded " + std::to_string(k.sinceGrounded) + ", sinceJumped " +
                               std::to_string(k.sinceJumped);
        EXPECT_EQ(Punching(leftKnee), k.knee) << at;
        EXPECT_EQ(Punching(leftHand) || Punching(rightHand), !k.knee) << at;
        EXPECT_EQ(fighting->hitLeft, k.knee ? left : !left) << at << ": only hand punches flip the fist";
    }
}

TEST_F(PunchTest, PushAlongTheAimByTheLimbsMultiplierWithDamping) {
    // Per step the limb gets d × h × multiplier × punchForce × curve as acceleration (so h² of speed) and
    // keeps 0.9 of its speed; the torso gets 3 % of the push and no damping.
    const float h = kStep, push = h * h * fighting->punchForce;
    struct Case {
        bool airborne;
        float multiplier;
    } cases[] = {{false, 1.5f}, {true, 3}};
    for (const Case& k : cases) {
        Settle();
        Step();  // the last push of the previous punch is still to be applied
        // Fists alternate, and the right one is correct here because the single fist case comes
        // first. Another fist case would need `hitLeft` set before it.
        Rigidbody* limb = k.airborne ? leftKnee : rightHand;
        // The upward speed lies across the push, so whatever happens to it comes from damping
        // alone.
        limb->SetVelocity({0, 2, 0});
        torso->SetVelocity({});
        // One second off the ground selects the knee, zero selects the fist.
        hub->sinceGrounded = k.airborne ? 1.0f : 0.0f;
        fighting->sincePunch = 10;
        ASSERT_TRUE(fighting->Punch());
        // After two steps the limb has been damped twice, but only the first push has reached its
        // speed, and that push has been damped once.
        Step(2);
        const Vec3 v = limb->velocity();
        // A push is 0.02 * 0.02 * 100 = 0.04, so the fist is expected at -0.9 * 0.04 * 1.5 =
        // -0.054 and the knee at -0.108. The torso's share of the fist's push is 0.04 * 1.5 * 0.03
        // = 0.0018.
        EXPECT_NEAR(v.z, -0.9f * push * k.multiplier, 1e-4f) << "multiplier " << k.multiplier;
        EXPECT_NEAR(v.y, 2 * 0.9f * 0.9f, 1e-4f) << "damped twice";
        EXPECT_NEAR(torso->velocity().z, -push * k.multiplier * 0.03f, 1e-5f);
    }

    // The push follows the curve at the new time: a curve that is 0 until half-way pushes nothing at first.
    Settle();
    // Keys begin with time and value: flat at 0 up to 0.5, then a jump to 1 by 0.51. With a punch
    // of 0.2 s the push therefore begins about 0.1 s in.
    fighting->punchCurve = Curve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.51f, 1, 0, 0}, {1, 1, 0, 0}});
    rightHand->SetVelocity({});
    hub->sinceGrounded = 0;
    fighting->sincePunch = 10;
    fighting->hitLeft = false;
    ASSERT_TRUE(fighting->Punch());
    // Two steps are 0.04 s, a fifth of the punch, where the curve is still 0.
    Step(2);
    EXPECT_FLOAT_EQ(rightHand->velocity().z, 0);
    EXPECT_FALSE(fighting->isSwinging) << "the curve is not yet positive";
    // Seven steps in all are 0.14 s, or 0.7 of the punch, well past the jump in the curve.
    Step(5);
    EXPECT_LT(rightHand->velocity().z, 0);
    EXPECT_TRUE(fighting->isSwinging);
}

TEST_F(PunchTest, HurtsOnlyFastEarlyAndWithThePunchingLimb) {
    // The right fist flies at a victim's head; the aim points up, so the hit's push shows as upward speed.
    struct Case {
        const char* what;
        // The fist's speed towards the head, and the age of the punch when it is thrown.
        float speed, sincePunch;
        bool armed;
        float health;
    } cases[] = {
        {"speed 6 at 0.05 s", 6, 0.05f, true, 100 - 27},
        {"speed 4", 4, 0.05f, true, 100},
        {"0.3 s into the punch", 6, 0.3f, true, 100},
        {"a limb that is not punching", 6, 0.05f, false, 100},
    };
    float z = 0;
    for (const Case& k : cases) {
        // Each victim stands 10 units further along, clear of where the last one was.
        z += 10;
        CharacterInformation* victim = SpawnAlive(100, {0, 10, z});
        Rigidbody* head = Part(victim, "Hip/Torso/Head")->GetComponent<Rigidbody>();
        std::vector<TakenHit> taken;
        // The callback writes into `taken`, which lives for one case, so it has to be removed
        // before the case ends.
        Health(victim)->OnStickmanTakeDamage.Add(this, [&](const TakenHit& t) { taken.push_back(t); });
        const Vec3 centre = head->transform().TransformPoint({0, 0.2f, 0});
        // The fist starts 0.35 from the head's centre and flies at it. Even at speed 4 it covers
        // 0.08 a step, enough to make contact within the six steps below.
        rightHand->transform().SetPosition(centre + Vec3{0, 0, 0.35f});
        rightHand->SetVelocity({0, 0, -k.speed});
        rightHand->SetAngularVelocity({});
        AimAt(aim->transform().position() + Vec3{0, 10, 0});
        // Flags the limb directly, because Punch() would pick the limb itself and set `sincePunch`
        // back to 0, losing the case's value.
        fighting->SetPunchingWith(fighting->rightHandPunch.Get(), k.armed);
        fighting->sincePunch = k.sincePunch;
        Step(6);
        EXPECT_FLOAT_EQ(Health(victim)->currentHealth, k.health) << k.what;
        if (k.health < 100) {
            // Six steps may hold several contacts with the head, yet one punch must count once.
            // The assertion also guards the reads of the first element below.
            ASSERT_EQ(taken.size(), 1u) << k.what;
            EXPECT_EQ(taken[0].attacker, hub) << "the hit is the puncher's";
            EXPECT_EQ(taken[0].hit.attacker, hub);
            EXPECT_EQ(taken[0].hit.weaponId, -1) << "a punch is no weapon's";
            EXPECT_TRUE(taken[0].hit.head);
            // The hit reports 15 although the head shot costs 27 health, so the reported damage is
            // not the health lost.
            EXPECT_FLOAT_EQ(taken[0].hit.damage, 15);
            EXPECT_LT(Distance(taken[0].hit.point, centre), 0.4f) << "the contact on the head";
            EXPECT_GT(taken[0].hit.push.y, 1000) << "the push along the aim";
            EXPECT_GT(head->velocity().y, 20) << "an impulse of 1125 along the aim";
        } else {
            EXPECT_TRUE(taken.empty()) << k.what;
            // A harmless fist still bumps the head, so the bound is small rather than zero.
            EXPECT_LT(std::abs(head->velocity().y), 5) << k.what;
        }
        Health(victim)->OnStickmanTakeDamage.Remove(this);
        fighting->SetPunchingWith(fighting->rightHandPunch.Get(), false);
        Destroy(&victim->gameObject());
        Step();
    }
}

TEST_F(PunchTest, AWallEndsThePunchAndRestartsTheCooldown) {
    fighting->punchTime = 0.6f;  // far longer than the flight to the wall
    // With no push from the curve, the fist's flight depends on the speed given below.
    fighting->punchCurve = Curve::Constant(0);
    // The wall's near face is at z 27.6 and the fist's front at 27.9. At speed 8 a step covers at
    // most 0.16, so the gap of 0.3 is closed in about two or three steps.
    GameObject* wall = Box("Wall", "Ground", {0, 5, 27.5f}, {1, 4, 0.2f});
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(fighting->Punch());
    ASSERT_TRUE(Punching(rightHand));
    rightHand->SetVelocity({0, 0, -8});
    fighting->sincePunch = 0.15f;  // late in the hurting window, so the restart shows
    int steps = 0;
    // The step limit keeps a fist that passes the wall from looping until the punch time runs out.
    while (Punching(rightHand) && steps < 10) {
        Step();
        ++steps;
    }
    EXPECT_FALSE(Punching(rightHand)) << "the wall ended the punch";
    EXPECT_LT(steps, 6) << "long before its 0.6 s";
    EXPECT_FALSE(fighting->stopHit) << "cleared when the punch ends";
    // Without the restart the clock would stand above the 0.15 s set before the flight.
    EXPECT_LT(fighting->sincePunch, 0.05f) << "the cooldown starts over at the wall";
    EXPECT_FALSE(fighting->Punch());

    // A slow touch ends nothing.
    Settle();
    fighting->sincePunch = 10;
    fighting->hitLeft = false;
    // The fist's front is now 0.05 from the wall, so even speed 3, at most 0.06 a step, brings it
    // into contact.
    rightHand->transform().SetPosition({0, 5, 27.75f});
    ASSERT_TRUE(fighting->Punch());
    rightHand->SetVelocity({0, 0, -3});
    // Six steps are 0.12 s of a 0.6 s punch, so the punch cannot have ended by running out of
    // time.
    Step(6);
    EXPECT_TRUE(Punching(rightHand)) << "speed 3 does not stop the fist";
}

// Uses the real template instead of the hand-built puncher, so the movement, rotation and fighting
// components are tested together.
TEST_F(StickmanTest, WalkingAndFacingAreBlockedAQuarterSecondAfterAPunch) {
    Time::Get().fixedDeltaTime = 0.02f;
    CharacterInformation* c = SpawnAlive(100, {0, 5, 0});
    auto* fighting = c->GetComponent<CharacterFighting>();
    auto* movement = c->GetComponent<CharacterMovement>();
    auto* rotation = c->GetComponent<CharacterRotation>();
    ASSERT_TRUE(fighting && movement && rotation);
    ASSERT_NE(fighting->rightHandPunch.Get(), nullptr) << "the template's fists carry CharacterPunch";
    ASSERT_NE(fighting->leftKneePunch.Get(), nullptr);
    Steps(1);
    // Move(-1) turns this flag to true when walking is allowed, so a flag that stays false shows
    // the block.
    rotation->lookingRight = false;
    fighting->sincePunch = 10;
    fighting->Attack();
    ASSERT_LT(fighting->sincePunch, 0.01f) << "the attack punched";
    Steps(12);  // 0.24 s
    movement->Move(-1);
    EXPECT_FALSE(rotation->lookingRight) << "facing kept at 0.24 s";
    // The two calls lie at 0.24 s and 0.28 s, on either side of the 0.25 s limit and clear of
    // rounding.
    Steps(2);  // 0.28 s
    movement->Move(-1);
    EXPECT_TRUE(rotation->lookingRight) << "walking again after 0.25 s";
}

}  // namespace
