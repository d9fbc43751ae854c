// The stickman's look: the hit flash, lines on the play plane and the aimed effects.
#include <algorithm>
#include <cmath>

#include "character/PartRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "StickmanFixture.h"

using namespace rf;
using namespace rf::test;

namespace {
// Linear blend of all four channels, alpha included: k = 0 gives `base`, k = 1 gives `hit`, and k
// is not clamped. A red of 0.2 mixed with 1.0 at k = 0.5 gives 0.6.
Color Mix(Color base, Color hit, float k) {
    return {base.r + (hit.r - base.r) * k, base.g + (hit.g - base.g) * k, base.b + (hit.b - base.b) * k,
            base.a + (hit.a - base.a) * k};
}
// Compares channel by channel within 1e-4, because a fade summed over several frames carries
// rounding error that an exact comparison would trip on.
void ExpectColor(Color got, Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}
}  // namespace

TEST_F(StickmanTest, HitFlashFadesLinearlyBackToTheBaseColour) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    const Color base{0.2f, 0.4f, 0.9f, 0.5f};
    c->SetColor(base);
    CharacterRenderer* r = c->characterRenderer.Get();
    // The shares and frame counts below are worked out for a flash of half a second, so another
    // duration stops the test here.
    ASSERT_FLOAT_EQ(r->hitTime, 0.5f);
    r->FlashColorOnHit();
    const Color peak = r->FlashColor();
    ExpectColor(peak, Mix(base, r->hitColor, r->hitStrength), "the peak lies part way to the hit colour");
    ExpectColor(r->headRend->color, peak, "at the hit");
    // Each 0.1 s frame uses up a fifth of the 0.5 s flash, so the part of the peak still left goes
    // 0.8, 0.6, 0.4, 0.2.
    const float shares[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float k : shares) {
        Frames(1, 0.1f);
        ExpectColor(r->headRend->color, Mix(base, peak, k), "share " + std::to_string(k));
        ExpectColor(r->lines.front()->startColor, Mix(base, peak, k), "line");
    }
    // The loop ended at 0.4 s. Two more frames reach 0.6 s, clearly past the end, so rounding
    // around 0.5 s cannot decide the result.
    Frames(2, 0.1f);
    // Exact equality on purpose: a blend that stops a hair short of the base colour would leave a
    // lasting tint.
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
    // Two frames of 0.125 s make 0.25 s, half of the flash. 0.125 has an exact binary form, so the
    // sum has no rounding.
    Frames(2, 0.125f);
    ExpectColor(r->headRend->color, Mix({0, 0, 0, 1}, r->FlashColor(), 0.5f), "half way");
    // The second hit goes through the character instead of the renderer, so the link between the
    // two is tested as well.
    c->ShowHit();
    ExpectColor(r->headRend->color, r->FlashColor(), "restarted from the peak");
    EXPECT_FLOAT_EQ(r->lerping, 0.5f);
}

namespace {
// Hue in degrees from 0 up to 360, saturation and value from 0 to 1.
struct Hsv {
    float h, s, v;
};
// The largest channel picks the sixth of the colour wheel and the spread d places the hue in it.
// For (0.13, 0.55, 0.95) blue is largest and d = 0.82, so h = 60 * (-0.42 / 0.82 + 4), about 209,
// with s about 0.86 and v 0.95. A grey has no spread and keeps hue 0.
Hsv ToHsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    if (d > 0) {
        // With red largest the quotient is negative when blue exceeds green. Adding 6 before the
        // modulo wraps it: -0.5 becomes 5.5, a hue of 330 instead of -30.
        if (mx == c.r)
            h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0f);
        else if (mx == c.g)
            h = 60 * ((c.b - c.r) / d + 2);
        else
            h = 60 * ((c.r - c.g) / d + 4);
    }
    // Black has a maximum of 0, so its saturation is set to 0 instead of dividing by zero.
    return {h, mx > 0 ? d / mx : 0, mx};
}
}  // namespace

// At the flash's peak each of the match's four colours keeps its hue and a good part of its saturation,
// so the player still sees which stickman was hit (a plain white flash would lose both).
TEST_F(StickmanTest, TheHitFlashKeepsEachMatchColourRecognisable) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    CharacterRenderer* r = c->characterRenderer.Get();
    const Color colours[] = {{0.13f, 0.55f, 0.95f, 1},
                             {0.92f, 0.26f, 0.22f, 1},
                             {0.98f, 0.66f, 0.12f, 1},
                             {0.62f, 0.3f, 0.86f, 1}};
    for (Color base : colours) {
        c->SetColor(base);
        // No frame runs between the hit and the reading below, so the head shows the peak and not
        // a faded colour.
        r->FlashColorOnHit();
        const Hsv was = ToHsv(base), now = ToHsv(r->headRend->color);
        const std::string what = "colour " + std::to_string(base.r) + "," + std::to_string(base.g);
        float dh = std::fabs(now.h - was.h);
        // Hue is a circle: 359 and 1 differ by 358 one way but by 2 the other, and the shorter way
        // counts.
        EXPECT_LT(std::min(dh, 360 - dh), 8.0f) << what;
        EXPECT_GT(now.s, was.s * 0.4f) << what;
        EXPECT_GT(now.v, was.v - 1e-4f) << what << ": a flash is brighter";
        // Hue counts in degrees here and the other two in fractions, so this is no even measure of
        // colour; it just demands some visible change.
        EXPECT_GT(Distance(Vec3{now.h, now.s, now.v}, Vec3{was.h, was.s, was.v}), 0.1f)
            << what << ": and visible";
    }
}

TEST_F(StickmanTest, LinesLieOnThePlayPlaneWhateverTheDepth) {
    CharacterInformation* c = Spawn({0, 5, 0});
    c->Freeze(true);
    Frames(1);
    Transform* foot = c->transform().Find("Hip/LegL/KneeL/FootL");
    // Pushes the foot 0.7 off the plane, so a line that copied the joint's position unchanged
    // would show it in x.
    foot->SetPosition({0.7f, 1.5f, -2});
    Frames(1);
    LineRenderer* leg = c->transform().Find("Lines/LegLineL")->gameObject().GetComponent<LineRenderer>();
    ASSERT_EQ(leg->positionCount(), 3);
    // Point 1 is the knee and point 2 the foot. Their x is forced to 0 while height and depth
    // follow the body.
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

    fx->PlayTakeDamageEffect({0, 2, 1}, {0, 0, -30});
    EXPECT_LT(Distance(hit->transform().position(), {0, 2, 1}), 1e-5f);
    EXPECT_LT(Distance(hit->transform().forward(), {0, 0, -1}), 1e-4f) << "faces along the push";
    EXPECT_TRUE(hit->isPlaying());

    const Quat aimed = hit->transform().rotation();
    // The push is far too short to normalise. Turning the effect by it would give an arbitrary
    // aim, so the position must change and the rotation must not.
    fx->PlayTakeDamageEffect({0, 3, 1}, {0, 1e-6f, 0});
    EXPECT_LT(Distance(hit->transform().position(), {0, 3, 1}), 1e-5f) << "a second call moves it";
    EXPECT_LT(Angle(hit->transform().rotation(), aimed), 1e-3f) << "a direction with no unit keeps the aim";

    // Both arguments are points: from (0, 1, 0) to (0, 1, 4) the direction is (0, 0, 1). Read as a
    // direction, the second would tilt the effect upwards and fail the check.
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
