// Bodies: force modes, drag and gravity order, angular clamp, explosions, freezes, kinematic switches,
// transforms and bodies in step, the step length.
#include "PhysicsFixture.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"

using namespace rf;
using namespace rf::test;

namespace {

class Body : public PhysicsTest {};

struct ModeCase {
    ForceMode mode;
    float linear;   // Δv for a force of 10 N on 2 kg at h = 0.02
    float angular;  // Δω for a torque of 1 on a 2 kg ball of radius 0.5 (I = 0.2)
    const char* name;
};

TEST_F(Body, EachForceModeChangesVelocityByItsTableValue) {
    const ModeCase cases[] = {
        {ForceMode::Force, 10 * kStep / 2, 1 * kStep / 0.2f, "Force"},
        {ForceMode::Impulse, 10.0f / 2, 1 / 0.2f, "Impulse"},
        {ForceMode::VelocityChange, 10, 1, "VelocityChange"},
        {ForceMode::Acceleration, 10 * kStep, 1 * kStep, "Acceleration"},
    };
    for (const ModeCase& c : cases) {
        Rigidbody* rb = Ball({0, 10, 0}, 0.5f, 2);
        Free(rb);
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 0, 1}, c.mode);
        EXPECT_EQ(rb->velocity(), Vec3{}) << c.name << ": the call acts at the next step";
        Steps(1);
        ExpectNear(rb->velocity(), {c.linear, 0, 0}, 1e-4f, std::string(c.name) + " linear");
        ExpectNear(rb->angularVelocity(), {0, 0, c.angular}, 1e-3f, std::string(c.name) + " angular");
        Steps(1);
        ExpectNear(rb->velocity(), {c.linear, 0, 0}, 1e-4f, std::string(c.name) + " acts once");
        Destroy(&rb->gameObject());
    }
}

TEST_F(Body, ForceAtPositionAlsoTurnsAndRelativeForceUsesLocalAxes) {
    Rigidbody* rb = Ball({0, 10, 0}, 0.5f, 2);
    Free(rb);
    rb->transform().SetRotation(Quat::Euler(0, 90, 0));  // local z is world x
    Steps(1);
    rb->AddForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + Vec3{0, 1, 0}, ForceMode::Impulse);
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    Steps(1);
    ExpectNear(rb->velocity(), {2, 0, 0.5f}, 1e-3f, "linear");
    // torque (0,1,0) x (0,0,1) = (1,0,0), over I = 0.2
    ExpectNear(rb->angularVelocity(), {5, 0, 0}, 1e-2f, "angular");
}

TEST_F(Body, GravityThenDragInThatOrder) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->SetDrag(5);
    rb->SetAngularDrag(0);
    Steps(1);
    // v = (0 + g·h) · (1 − drag·h)
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep * (1 - 5 * kStep), 1e-5f);
    rb->SetUseGravity(false);
    rb->SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 9.0f, 1e-4f);
    rb->SetDrag(100);  // 1 − drag·h below zero stops the body, never reverses it
    Steps(1);
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

TEST_F(Body, AngularVelocityIsClampedToTheBodysMaximum) {
    for (float limit : {7.0f, 20.0f, 30.0f}) {
        Rigidbody* rb = Ball({0, 10, 0});
        Free(rb);
        rb->SetMaxAngularVelocity(limit);
        Steps(1);
        rb->AddTorque({0, 0, 100}, ForceMode::VelocityChange);
        for (int i = 0; i < 5; ++i) {
            Steps(1);
            EXPECT_NEAR(rb->angularVelocity().Magnitude(), limit, 1e-3f) << "limit " << limit;
        }
        Destroy(&rb->gameObject());
    }
}

struct BlastCase {
    float gap;     // distance from the ball's surface to the blast centre (−0.5: at the centre of mass)
    float upward;  // upward modifier
    Vec3 dv;       // expected Δv of a 1 kg ball for force 10, radius 4
    const char* name;
};

TEST_F(Body, ExplosionFallsOffLinearlyAndTiltsUpward) {
    const float r = 0.5f;
    const BlastCase cases[] = {
        {-r, 0, {0, 0, 0}, "at the centre: full force, but no direction"},
        {2, 0, {0, 0, 5}, "half the radius: half the force"},
        {4, 0, {0, 0, 0}, "at the radius: nothing"},
        {6, 0, {0, 0, 0}, "beyond: nothing"},
        {2, 1, Vec3{0, 1, 2}.Normalized() * 5, "upward modifier tilts the push up"},
    };
    for (const BlastCase& c : cases) {
        Rigidbody* rb = Ball({0, 10, 0}, r, 1);
        Free(rb);
        Steps(1);
        Vec3 centre = rb->worldCenterOfMass() - Vec3{0, 0, r + c.gap};
        rb->AddExplosionForce(10, centre, 4, c.upward);
        Steps(1);
        ExpectNear(rb->velocity(), c.dv, 1e-3f, c.name);
        Destroy(&rb->gameObject());
    }
    // Off-centre: the impulse acts at the nearest point of the collider, so it also turns the body.
    Rigidbody* box = Box({0, 10, 0}, {1, 1, 1}, 1);
    Free(box);
    Steps(1);
    box->AddExplosionForce(10, {0, 10.4f, -2}, 4, 0);
    Steps(1);
    EXPECT_GT(box->angularVelocity().Magnitude(), 0.1f);
    EXPECT_GT(box->velocity().z, 0);
}

TEST_F(Body, ExplosionAtTheCentreOfMassPushesWithFullForceWhenLifted) {
    Rigidbody* rb = Ball({0, 10, 0}, 0.5f, 2);
    Free(rb);
    Steps(1);
    rb->AddExplosionForce(10, rb->worldCenterOfMass(), 4, 1);  // inside: P = centre of mass, d = 0
    Steps(1);
    ExpectNear(rb->velocity(), {0, 5, 0}, 1e-3f, "full impulse 10 on 2 kg, aimed from the lowered centre");
}

TEST_F(Body, FrozenAxesDoNotMove) {
    Rigidbody* rb = Ball({0, 10, 0});
    Free(rb);
    rb->SetConstraints(kFreezePositionX | kFreezeRotation);
    Steps(1);
    rb->AddForce({5, 5, 0}, ForceMode::VelocityChange);
    rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Steps(10);
    ExpectNear(rb->velocity(), {0, 5, 0}, 1e-4f, "x frozen");
    ExpectNear(rb->angularVelocity(), {}, 1e-4f, "rotation frozen");
    EXPECT_NEAR(rb->position().x, 0, 1e-5f);
}

TEST_F(Body, KinematicIgnoresForcesKeepsPoseAndComesBackAtRest) {
    Rigidbody* rb = Ball({0, 10, 0});
    Steps(5);
    Vec3 before = rb->position();
    rb->SetIsKinematic(true);
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    Steps(10);
    ExpectNear(rb->position(), before, 1e-5f, "hangs still while kinematic");
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->velocity(), Vec3{});
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-4f);
}

// The camera reads where the last step put each body rather than rebuilding transforms: that has to be the
// transform's position whenever the two could differ (a move by hand, a kinematic body, a child whose parent
// body moved), and the step's pose otherwise.
TEST_F(Body, SteppedPositionIsWhereTheTransformIsAfterEveryKindOfMove) {
    Rigidbody* rb = Ball({0, 10, 0});
    Rigidbody* child = Ball({0, 12, 0});
    child->transform().SetParent(&rb->transform());
    Steps(3);
    ExpectNear(rb->steppedPosition(), rb->position(), 1e-5f, "after a step");
    ExpectNear(child->steppedPosition(), child->position(), 1e-5f, "a child after a step");
    rb->transform().SetPosition({0, 20, 3});
    EXPECT_EQ(rb->steppedPosition(), rb->position()) << "moved by hand";
    EXPECT_EQ(child->steppedPosition(), child->position()) << "its parent moved by hand";
    Steps(1);
    ExpectNear(rb->steppedPosition(), rb->position(), 1e-5f, "stepped after the move");
    rb->SetIsKinematic(true);
    Steps(1);
    rb->transform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(rb->steppedPosition(), rb->position()) << "kinematic";
    rb->SetIsKinematic(false);
    Steps(1);
    ExpectNear(rb->steppedPosition(), rb->position(), 1e-5f, "dynamic again");
}

// A body without collisions that flies without turning has only its position written at each step; a spin
// of its own, or a turn by hand however small, must still reach its transform as before.
TEST_F(Body, AFlyingBodyWithoutCollisionsShowsEveryTurn) {
    Rigidbody* rb = Ball({0, 2, 0}, 0.1f);
    Free(rb);
    rb->SetDetectCollisions(false);
    rb->SetVelocity({0, 0, 10});
    Steps(3);
    const Quat start = rb->rotation();
    EXPECT_NEAR(rb->position().z, 30 * Time::Get().fixedDeltaTime, 1e-4f);
    rb->SetAngularVelocity({2, 0, 0});
    Steps(1);
    const Quat turned = rb->rotation();
    EXPECT_GT(Angle(start, turned), 1.0f) << "its own spin turns the transform";
    rb->SetAngularVelocity({});
    Steps(2);
    EXPECT_EQ(rb->rotation(), turned) << "flying straight on, it keeps the turn";
    // Too small a turn to move the body: the step writes the body's own rotation back over it.
    rb->transform().SetRotation(turned * Quat::Euler(0.001f, 0, 0));
    Steps(1);
    EXPECT_EQ(rb->rotation(), turned);
    EXPECT_NEAR(rb->position().z, 70 * Time::Get().fixedDeltaTime, 1e-4f);
}

TEST_F(Body, WithoutCollisionsABodyStillMovesButMeetsNothingUntilTurnedBack) {
    Ground();
    Rigidbody* rb = Ball({0, 2, 0}, 0.25f);
    rb->SetDetectCollisions(false);
    rb->SetVelocity({0, 0, 3});
    Steps(50);  // 1 s: under gravity alone it falls through the ground it would rest on
    EXPECT_NEAR(rb->position().z, 3, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-2f) << "gravity still acts";
    EXPECT_LT(rb->position().y, -2);
    RaycastHit hit;
    const Vec3 at = rb->position();
    EXPECT_FALSE(Physics::Raycast(at - Vec3{0, 0, 2}, {0, 0, 1}, hit, 4)) << "rays pass it by";
    EXPECT_EQ(world.ContactPairCount(), 0);

    // Back on, at rest above the ground, it lands and stays.
    rb->SetDetectCollisions(true);
    rb->transform().SetPosition({0, 1, 0});
    rb->SetVelocity({});
    Steps(60);
    EXPECT_NEAR(rb->position().y, 0.25f, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(Body, TransformEditsTeleportBodiesAndPosesComeBack) {
    Ground();
    Rigidbody* rb = Box({0, 3, 0});
    Steps(1);
    EXPECT_LT(rb->position().y, 3.0f) << "the pose is written back after the step";
    rb->transform().SetPosition({5, 8, 1});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 5, 1e-4f);
    EXPECT_NEAR(rb->position().z, 1, 1e-4f);
    EXPECT_GT(rb->position().y, 7.5f);
    // Moving the parent of a body moves the body with it.
    GameObject* holder = scene().CreateObject("Holder");
    rb->transform().SetParent(&holder->transform);
    Steps(1);
    holder->transform.SetPosition({0, 0, -10});
    Steps(1);
    EXPECT_NEAR(rb->position().z, -9, 1e-3f);
    // Rotation edits too.
    rb->transform().SetRotation(Quat::Euler(0, 0, 45));
    Steps(1);
    EXPECT_LT(Angle(rb->rotation(), Quat::Euler(0, 0, 45)), 2.0f);
}

// A body added this frame has no simulated pose yet: a call that brings the world up to date before the
// step must place it where its transforms are, not build the parent's move into its shape as well.
TEST_F(Body, NewBodyUnderAMovedParentStartsWhereItsTransformsAre) {
    struct Case {
        const char* name;
        bool compound;
        Quat turn;
    };
    const Case cases[] = {
        {"one collider, moved", false, Quat::Identity()},
        {"one collider, moved and turned", false, Quat::Euler(0, 0, 30)},
        {"two colliders, moved and turned", true, Quat::Euler(0, 0, 30)},
    };
    for (const Case& c : cases) {
        GameObject* root = scene().CreateObject("Root");
        GameObject* a = scene().CreateObject("A", &root->transform);
        a->transform.SetLocalPosition({0, 1, 0});
        BoxCollider* box = a->AddComponent<BoxCollider>();
        SphereCollider* ball = nullptr;
        if (c.compound) {
            GameObject* b = scene().CreateObject("B", &a->transform);
            b->transform.SetLocalPosition({0, 0, -2});
            ball = b->AddComponent<SphereCollider>();
        }
        Rigidbody* rb = a->AddComponent<Rigidbody>();
        Free(rb);
        root->transform.SetPositionAndRotation({0, 0, 10}, c.turn);
        rb->AddTorque({0, 0, 0}, ForceMode::Acceleration);  // any call syncs the pending body
        Steps(1);
        const Vec3 at = Vec3{0, 0, 10} + c.turn * Vec3{0, 1, 0};
        ExpectNear(rb->position(), at, 1e-3f, std::string(c.name) + ": body");
        ExpectNear(box->ClosestPoint(at + Vec3{0, 0, 2}), at + Vec3{0, 0, 0.5f}, 1e-3f,
                   std::string(c.name) + ": box");
        if (ball) {
            const Vec3 centre = at + Vec3{0, 0, -2};
            ExpectNear(ball->ClosestPoint(centre + Vec3{0, 0, -2}), centre + Vec3{0, 0, -0.5f}, 1e-3f,
                       std::string(c.name) + ": ball");
        }
        Steps(1);
        ExpectNear(a->transform.position(), at, 1e-3f, std::string(c.name) + ": stays put");
        Destroy(root);
        Frames(1);
    }
}

TEST_F(Body, KinematicBodyMovedByItsTransformPushes) {
    Ground();
    Rigidbody* crate = Box({0, 0.5f, 0}, {1, 1, 1}, 1, "Crate");
    Rigidbody* paddle = Box({0, 0.5f, -2}, {1, 1, 1}, 1, "Paddle");
    paddle->SetIsKinematic(true);
    Steps(10);
    for (int i = 0; i < 60; ++i) {
        paddle->transform().Translate({0, 0, 0.05f});
        Steps(1);
    }
    EXPECT_GT(crate->position().z, 1.0f) << "the paddle moved 3 m and the crate must have been pushed";
    EXPECT_GE(crate->position().z - paddle->position().z, 0.9f);
}

TEST_F(Body, StepLengthFollowsTheFrameLoopAndChangesAtTheNextStep) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->SetAngularDrag(0);
    Steps(1);
    float v = rb->velocity().y;
    EXPECT_NEAR(v, -9.81f * 0.02f, 1e-5f);
    for (float h : {1.0f / 120, 1.0f / 60, 0.02f}) {
        Time::Get().fixedDeltaTime = h;
        int before = world.StepCount();
        runtime.Frame(h);
        EXPECT_EQ(world.StepCount(), before + 1);
        EXPECT_NEAR(rb->velocity().y - v, -9.81f * h, 1e-4f) << "h " << h;
        v = rb->velocity().y;
    }
}

TEST_F(Body, MassMustBePositive) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->SetMass(-3);
    EXPECT_GT(rb->mass(), 0);
    Free(rb);
    Steps(1);
    rb->AddForce({1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
}

TEST_F(Body, CompoundBodyGathersChildCollidersAndItsCentreOfMass) {
    GameObject* o = scene().CreateObject("Dumbbell");
    o->transform.SetPosition({0, 10, 0});
    Rigidbody* rb = o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>()->center = {0, 0, 1};
    GameObject* child = scene().CreateObject("Weight", &o->transform);
    child->transform.SetLocalPosition({0, 0, 3});
    SphereCollider* far = child->AddComponent<SphereCollider>();
    EXPECT_EQ(far->attachedRigidbody(), rb);
    ExpectNear(rb->worldCenterOfMass(), {0, 10, 2}, 1e-4f, "two equal balls: halfway");
    Steps(1);
    ExpectNear(rb->position(), {0, 10 - 9.81f * kStep * kStep, 0}, 1e-4f, "object origin stays where it was");
    // Disabling one collider leaves the other on the body.
    far->SetEnabled(false);
    EXPECT_EQ(far->attachedRigidbody(), nullptr);
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(world.StaticColliderCount(), 0);
}

}  // namespace

namespace {

TEST_F(Body, ConstantForcePushesEveryStepWhileEnabled) {
    Rigidbody* rb = Ball({0, 10, 0}, 0.5f, 2);
    Free(rb);
    rb->transform().SetRotation(Quat::Euler(0, 90, 0));  // local z is world x
    auto* push = rb->gameObject().AddComponent<ConstantForce>();
    push->force = {0, 0, 4};
    push->relativeForce = {0, 0, 2};
    Steps(10);
    // (4 N world z + 2 N along local z = world x) on 2 kg for 10 steps of 0.02 s
    ExpectNear(rb->velocity(), {0.2f, 0, 0.4f}, 1e-4f, "ten steps of force");
    push->SetEnabled(false);
    Steps(5);
    ExpectNear(rb->velocity(), {0.2f, 0, 0.4f}, 1e-4f, "disabled: no push");
}

}  // namespace

TEST_F(Body, HeldOnThePlaneKeepsItsXThroughForcesHitsAndFreezes) {
    Ground();
    Rigidbody* rb = Ball({0, 3, 0});
    rb->AddForce({4, 0, 1}, ForceMode::VelocityChange);
    Steps(2);
    ASSERT_GT(rb->position().x, 0.05f) << "moves along x before it is held";
    const float x = rb->worldCenterOfMass().x;
    rb->SetHeldOnPlane(true);
    EXPECT_EQ(rb->velocity().x, 0) << "holding stops the drift at once";
    // A hit with a sideways part and a blast from off the plane: x stays, y and z still move.
    Rigidbody* hitter = Ball({1.5f, 3, 0.2f}, 0.5f, 5);
    hitter->AddForce({-10, 0, 0}, ForceMode::VelocityChange);
    rb->AddExplosionForce(30, rb->position() + Vec3{-1, -0.5f, 0.3f}, 5);
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        ASSERT_EQ(rb->worldCenterOfMass().x, x) << "step " << i;
    }
    EXPECT_GT(std::fabs(rb->position().z), 0.05f);
    // The freezes combine with the hold and leave it when cleared.
    rb->SetConstraints(kFreezePositionZ);
    rb->AddForce({3, 0, 3}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(rb->worldCenterOfMass().x, x);
    rb->SetConstraints(kConstraintsNone);
    EXPECT_TRUE(rb->heldOnPlane());
    rb->SetHeldOnPlane(false);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_GT(rb->worldCenterOfMass().x, x + 0.1f) << "released, it moves along x again";
}

// A body asleep under a moving body is written back every step, so its transform stays where the
// simulation holds it; that needs the moving body to be known as the one above it, however the two came
// to be in that order.
TEST_F(Body, ASleepingBodyUnderAMovingBodyStaysPut) {
    enum class How { ParentBodyAddedAfter, ReparentedAtTheSameDepth };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"the body above was added after the one below", How::ParentBodyAddedAfter},
        {"moved from under a plain object to under the body, at the same depth", How::ReparentedAtTheSameDepth},
    };
    for (const Case& c : cases) {
        GameObject* ground = Ground();
        GameObject* top = scene().CreateObject("Top");
        top->transform.SetPosition({0, 5, 0});
        GameObject* plain = scene().CreateObject("Plain");
        GameObject* lying = scene().CreateObject("Lying", c.how == How::ParentBodyAddedAfter ? &top->transform
                                                                                          : &plain->transform);
        lying->transform.SetPosition({0, 0.5f, 0});
        lying->AddComponent<BoxCollider>();
        Rigidbody* below = lying->AddComponent<Rigidbody>();
        Steps(1);
        top->AddComponent<SphereCollider>()->radius = 0.2f;
        Rigidbody* above = top->AddComponent<Rigidbody>();
        Free(above);
        above->SetDetectCollisions(false);
        if (c.how == How::ReparentedAtTheSameDepth) lying->transform.SetParent(&top->transform, true);
        for (int i = 0; i < 200 && !below->IsSleeping(); ++i) Steps(1);
        ASSERT_TRUE(below->IsSleeping()) << c.name;
        const Vec3 rest = below->position();
        above->SetVelocity({0, 0, 3});
        Steps(10);
        EXPECT_GT(top->transform.position().z, 0.5f) << c.name;
        ExpectNear(lying->transform.position(), rest, 1e-3f, std::string(c.name) + ": the sleeper's transform");
        Destroy(top);
        Destroy(plain);
        Destroy(ground);
        Frames(1);
    }
}

// A collider belongs to the nearest simulated body at or above it, found again whenever a body comes or
// goes around it, whichever order things were made in.
TEST_F(Body, ACollidersBodyFollowsBodiesComingAndGoingAboveIt) {
    GameObject* outer = scene().CreateObject("Outer");
    GameObject* inner = scene().CreateObject("Inner", &outer->transform);
    GameObject* part = scene().CreateObject("Part", &inner->transform);
    auto* c = part->AddComponent<SphereCollider>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr) << "scenery while no body is above it";

    Rigidbody* top = outer->AddComponent<Rigidbody>();
    EXPECT_EQ(c->attachedRigidbody(), top) << "a body added two levels up takes it";
    Rigidbody* near = inner->AddComponent<Rigidbody>();
    EXPECT_EQ(c->attachedRigidbody(), near) << "a nearer body added later takes it from the farther one";
    near->SetEnabled(false);
    EXPECT_EQ(c->attachedRigidbody(), top) << "back to the farther one when the nearer one goes";
    top->SetEnabled(false);
    EXPECT_EQ(c->attachedRigidbody(), nullptr) << "scenery again with no body left";
    near->SetEnabled(true);
    EXPECT_EQ(c->attachedRigidbody(), near);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit, 5, Physics::kAllLayers));
    EXPECT_EQ(hit.collider, c);
    EXPECT_EQ(hit.rigidbody, near) << "the simulation agrees";
}
