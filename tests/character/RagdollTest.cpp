// The stickman template as a body: its parts and references, and a ragdoll that holds together on the
// ground in a real world.
#include <cmath>

#include "character/AimHelper.h"
#include "character/CharacterStayInDimension.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CharacterJoint.h"
#include "StickmanFixture.h"

using namespace rf;
using namespace rf::test;

TEST_F(StickmanTest, TemplateHasEveryPartAndReference) {
    CharacterInformation* c = Spawn();
    EXPECT_EQ(c->rigidbodies.size(), 11u);
    EXPECT_TRUE(c->source) << "an audio source is added when the stickman is created";
    EXPECT_TRUE(c->aimHelper);
    ASSERT_TRUE(c->headTransform && c->mainRig && c->holderRig && c->characterRenderer);
    EXPECT_EQ(c->characterHealth.Get(), Health(c));

    int heads = 0;
    for (const Ref<Rigidbody>& rb : c->rigidbodies) {
        auto* part = rb->gameObject().GetComponent<CharacterPart>();
        ASSERT_NE(part, nullptr) << rb->name() << " carries no hit zone";
        heads += part->isHead ? 1 : 0;
        if (rb->gameObject().name != "Hip") {
            EXPECT_NE(rb->gameObject().GetComponent<CharacterJoint>(), nullptr)
                << rb->name() << " is not jointed";
        }
    }
    EXPECT_EQ(heads, 1);
    EXPECT_TRUE(Part(c, "Hip/Torso/Head")->isHead);

    // Masses of one order: large ratios between jointed bodies make the solver unstable.
    for (const Ref<Rigidbody>& rb : c->rigidbodies) {
        auto* j = rb->gameObject().GetComponent<CharacterJoint>();
        if (!j) continue;
        const float ratio = rb->mass() / j->connectedBody->mass();
        EXPECT_LE(std::max(ratio, 1 / ratio), 3.0f) << rb->name();
    }

    Frames(1);
    EXPECT_GE(c->groundCheckers.size(), 6u);
    for (const Ref<PartCheckCollision>& p : c->groundCheckers) EXPECT_EQ(p->info.Get(), c);
    ASSERT_GE(c->OutfitSet.size(), 6u);
    for (size_t i = 0; i < c->OutfitSet.size(); ++i) EXPECT_EQ(c->OutfitSet[i]->activeSelf(), i == 0) << i;
    CharacterParticles* fx = Particles(c);
    for (auto* e :
         {fx->fallOutEffect.Get(), fx->jumpEffect.Get(), fx->punchEffect.Get(), fx->takeDamageEffect.Get(),
          fx->healEffect.Get(), fx->immoEffect.Get(), fx->freezeEffect.Get()})
        EXPECT_NE(e, nullptr);
    EXPECT_EQ(c->characterRenderer->lines.size(), 5u);
    EXPECT_TRUE(c->characterRenderer->headRend);
    EXPECT_TRUE(Health(c)->hpGroup && Health(c)->hpBar);
}

TEST_F(StickmanTest, CreationSetsBodyLimits) {
    CharacterInformation* c = Spawn();
    Frames(1);
    // The hub asks 20 rad/s of every body and a hit zone 30 of its own; which comes last is not fixed.
    for (const Ref<Rigidbody>& rb : c->rigidbodies) {
        const float w = rb->maxAngularVelocity();
        EXPECT_TRUE(w == 20 || w == 30) << rb->name() << " " << w;
    }
}

TEST_F(StickmanTest, RagdollHoldsTogetherOnTheGround) {
    Ground(0);
    CharacterInformation* c = Spawn({0, 0.05f, 0});
    std::vector<CharacterJoint*> joints = c->GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(joints.size(), 10u);

    float worstGap = 0, lowest = 100, fastest = 0, widest = 0;
    bool everGrounded = false;
    for (int frame = 0; frame < 300; ++frame) {  // 6 s at the 0.02 s step
        Steps(1);
        for (CharacterJoint* j : joints)
            worstGap = std::max(worstGap, Distance(j->WorldAnchor(), j->WorldConnectedAnchor()));
        for (const Ref<Rigidbody>& rb : c->rigidbodies) {
            const Vec3 p = rb->worldCenterOfMass();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << rb->name();
            lowest = std::min(lowest, p.y);
            widest = std::max(widest, std::fabs(p.x));
            if (frame > 100) fastest = std::max(fastest, rb->velocity().Magnitude());
        }
        everGrounded = everGrounded || c->isGrounded;
    }
    EXPECT_LT(worstGap, 0.05f) << "joints pulled apart";
    EXPECT_GT(lowest, 0.0f) << "a part sank into the ground";
    EXPECT_LT(widest, 0.05f) << "parts left the play plane";
    EXPECT_LT(fastest, 5.0f) << "the ragdoll had not come to rest after two seconds";
    EXPECT_TRUE(everGrounded);
    // Lying still, the bodies fall asleep; sleeping bodies report no ongoing contact.
    for (const Ref<Rigidbody>& rb : c->rigidbodies)
        if (!rb->IsSleeping()) {
            EXPECT_FLOAT_EQ(c->sinceGrounded, 0)
                << rb->name() << " is awake, yet the stickman is not grounded";
            break;
        }
}

TEST_F(StickmanTest, BodiesStayOnThePlaneWithoutBeingPutBackEveryStep) {
    Ground(0);
    CharacterInformation* c = SpawnAlive(100, {0, 0.05f, 0});
    Steps(50);
    for (const Ref<Rigidbody>& rb : c->rigidbodies) {
        ASSERT_TRUE(rb->heldOnPlane()) << rb->name();
        rb->AddForce({3, 0, 0.5f}, ForceMode::VelocityChange);  // a shove out of the plane
        rb->AddTorque({0, 4, 6}, ForceMode::VelocityChange);     // and a twist that tilts parts out of it
    }
    const long placed = world.PlacedByHandCount();
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        for (const Ref<Rigidbody>& rb : c->rigidbodies)
            ASSERT_EQ(rb->worldCenterOfMass().x, 0) << rb->name() << " at step " << i;
    }
    EXPECT_EQ(world.PlacedByHandCount(), placed) << "the solver holds the plane; nothing moves bodies back";

    // Moved off the plane by hand, the stickman is put back on it after the frame's updates.
    c->transform().SetPosition(c->transform().position() + Vec3{2, 0, 0});
    Steps(2);
    for (const Ref<Rigidbody>& rb : c->rigidbodies) EXPECT_NEAR(rb->worldCenterOfMass().x, 0, 1e-3f) << rb->name();

    // A disabled stay-in-plane (a held weapon's) lets its body go.
    Rigidbody* hand = c->rigidbodies.back().Get();
    auto* stay = hand->GetComponent<CharacterStayInDimension>();
    ASSERT_NE(stay, nullptr);
    stay->SetEnabled(false);
    EXPECT_FALSE(hand->heldOnPlane());
    stay->SetEnabled(true);
    EXPECT_TRUE(hand->heldOnPlane());
}
