// The stickman's look: the hit flash, lines on the play plane and the aimed effects.
#include "character/PartRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "StickmanFixture.h"

using namespace rf;
using namespace rf::test;

namespace {
// Linear blend of all four channels, alpha included: k = 1 gives the hit colour, k = 0 the base. k
// is therefore the share of the flash still left.
Color Mix(Color base, Color hit, float k) {
    return {base.r + (hit.r - base.r) * k, base.g + (hit.g - base.g) * k, base.b + (hit.b - base.b) * k,
            base.a + (hit.a - base.a) * k};
}
void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}
}  // namespace

// With a hitTime of 0.5, each 0.1 s frame takes a fifth off the hit colour's share: after the
// first frame 0.4 / 0.5 = 0.8 is left, after the fourth 0.2.
TEST_F(StickmanTest, HitFlashFadesLinearlyBackToTheBaseColour) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    const Color base{0.2f, 0.4f, 0.9f, 0.5f};
    c->SetColor(base);
    CharacterRenderer* r = c->characterRenderer.Get();
    // The shares below are worked out for this duration, so another default has to stop the test
    // here.
    ASSERT_FLOAT_EQ(r->hitTime, 0.5f);
    r->FlashColorOnHit();
    ExpectColor(r->headRend->color, r->hitColor, "at the hit");
    const float shares[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float k : shares) {
        Frames(1, 0.1f);
        ExpectColor(r->headRend->color, Mix(base, r->hitColor, k), "share " + std::to_string(k));
        ExpectColor(r->lines.front()->startColor, Mix(base, r->hitColor, k), "line");
    }
    // Four frames have used 0.4 s; two more reach 0.6 s, clearly past the end, so rounding in the
    // sum of 0.1 steps cannot leave a trace of the flash and exact comparison is possible.
    Frames(2, 0.1f);
    EXPECT_EQ(r->headRend->color, base) << "the base colour exactly once the flash is over";
    EXPECT_EQ(r->lines.back()->endColor, base);
    EXPECT_EQ(r->baseColor, base) << "flash frames never change the base colour";
}

TEST_F(StickmanTest, ANewHitRestartsTheFlash) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    c->SetColor({0, 0, 0, 1});
    CharacterRenderer* r = c->characterRenderer.Get();
    r->FlashColorOnHit();
    // Two frames of 0.125 make 0.25 s, half of the 0.5 s flash.
    Frames(2, 0.125f);
    ExpectColor(r->headRend->color, Mix({0, 0, 0, 1}, r->hitColor, 0.5f), "half way");
    c->ShowHit();
    ExpectColor(r->headRend->color, r->hitColor, "restarted from pure hit colour");
    // lerping is back at the full hitTime instead of carrying on from the half already used.
    EXPECT_FLOAT_EQ(r->lerping, 0.5f);
}

TEST_F(StickmanTest, LinesLieOnThePlayPlaneWhateverTheDepth) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    Frames(1);
    Transform* foot = c->transform().Find("Hip/LegL/KneeL/FootL");
    // The foot is put 0.7 off the plane in x; the line's point must drop that to 0 and keep y and
    // z.
    foot->SetPosition({0.7f, 1.5f, -2});
    // The line takes up the moved foot during a frame, so one has to run before its points are
    // read.
    Frames(1);
    LineRenderer* leg = c->transform().Find("Lines/LegLineL")->gameObject().GetComponent<LineRenderer>();
    // Point 1 is the knee and point 2 the foot; the count is asserted first because both indexes
    // rely on it.
    ASSERT_EQ(leg->positionCount(), 3);
    EXPECT_EQ(leg->GetPosition(2), (Vec3{0, 1.5f, -2}));
    const Vec3 knee = c->transform().Find("Hip/LegL/KneeL")->position();
    EXPECT_EQ(leg->GetPosition(1), (Vec3{0, knee.y, knee.z}));
    EXPECT_TRUE(leg->enabled());
}

TEST_F(StickmanTest, EffectsMoveAimAndRestart) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    CharacterParticles* fx = Particles(c);
    ParticleSystem* hit = fx->takeDamageEffect.Get();

    // The second argument is a direction of any length: 30 units along -z gives the forward (0, 0,
    // -1).
    fx->PlayTakeDamageEffect({0, 2, 1}, {0, 0, -30});
    EXPECT_LT(Distance(hit->transform().position(), {0, 2, 1}), 1e-5f);
    EXPECT_LT(Distance(hit->transform().forward(), {0, 0, -1}), 1e-4f) << "faces along the push";
    EXPECT_TRUE(hit->isPlaying());

    const Quat aimed = hit->transform().rotation();
    // The direction is too short to normalise, so only the position may change; the rotation saved
    // just before is the reference.
    fx->PlayTakeDamageEffect({0, 3, 1}, {0, 1e-6f, 0});
    EXPECT_LT(Distance(hit->transform().position(), {0, 3, 1}), 1e-5f) << "a second call moves it";
    EXPECT_LT(Angle(hit->transform().rotation(), aimed), 1e-3f) << "a direction with no unit keeps the aim";

    // Here the second argument is a point to face, not a direction: from (0, 1, 0) to (0, 1, 4) is
    // (0, 0, 4), hence forward (0, 0, 1). Read as a direction, (0, 1, 4) would tilt the effect
    // upwards.
    fx->PlayPunchEffect({0, 1, 0}, {0, 1, 4});
    EXPECT_LT(Distance(fx->punchEffect->transform().forward(), {0, 0, 1}), 1e-4f);
    fx->PlayJumpEffect({0, 0.1f, 2});
    EXPECT_LT(Distance(fx->jumpEffect->transform().position(), {0, 0.1f, 2}), 1e-5f);
    EXPECT_TRUE(fx->jumpEffect->isPlaying());
    fx->PlayFreezeEffect({0, 1, 2});
    EXPECT_TRUE(fx->freezeEffect->isPlaying());
    fx->PlayImmoEffect();
    EXPECT_TRUE(fx->immoEffect->isPlaying());
    fx->StopImmoEffect();
    EXPECT_FALSE(fx->immoEffect->isPlaying());
}
