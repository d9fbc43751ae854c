/*
 * Checks vectors, rotations, matrices, rounding, curves and the random source against values
 * worked out by hand. Computed floats are compared within a small tolerance, while results that
 * must be exact, such as the zero vector and a stepped curve, use equality. Rotations are judged
 * by what they do to the axes, not by their quaternion parts. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Random.h"

using namespace rf;

static void ExpectVec(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(Maths, AngleBetweenVectors) {
    // The zero vector and the 1e-8 pair are too short to have a direction, so they must give 0 and
    // not NaN or 90.
    struct Case {
        Vec3 a, b;
        float degrees;
    } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0},  {{1, 0, 0}, {0, 1, 0}, 90}, {{1, 0, 0}, {-1, 0, 0}, 180},
        {{0, 0, 1}, {0, 1, 1}, 45}, {{0, 0, 0}, {0, 1, 0}, 0},  {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},
        {{3, 0, 0}, {3, 3, 0}, 45},
    };
    for (auto& c : cases)
        EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f) << c.a.x << "," << c.a.y << "," << c.a.z;
}

TEST(Maths, NormaliseAndZero) {
    // A length of 1e-6 gives exactly the zero vector instead of being scaled up to 1. IsZero below
    // agrees, and its threshold lies under 1e-4.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).Normalized(), Vec3());
    ExpectVec(Vec3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f}, "3-4-5");
    EXPECT_TRUE(IsZero(Vec3(1e-6f, 0, 0)));
    EXPECT_FALSE(IsZero(Vec3(1e-4f, 0, 0)));
}

TEST(Maths, LookRotationColumns) {
    // right is up cross forward. The last row looks straight up, so its up vector cannot be +y as
    // well.
    struct Case {
        Vec3 forward, up, right;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
        {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}},
    };
    for (auto& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        ExpectVec(q * Vec3::Forward(), c.forward.Normalized(), "forward");
        ExpectVec(q * Vec3::Right(), c.right, "right");
    }
}

TEST(Maths, EulerOrderIsZThenXThenY) {
    Quat q = Quat::Euler(90, 90, 0);
    // z first (none), then x 90 turns forward to -y, then y 90 leaves -y alone.
    ExpectVec(q * Vec3::Forward(), {0, -1, 0}, "forward");
    // x 90 carries up to +z, which leaves only the y turn to apply.
    ExpectVec(q * Vec3::Up(), Quat::AngleAxis(90, Vec3::Up()) * Vec3{0, 0, 1}, "up");
    Quat r = Quat::Euler(30, 40, 50);
    Vec3 back = r.EulerAngles();
    // Compared as rotations, since different angle triples can describe the same one.
    EXPECT_LT(Angle(Quat::Euler(back), r), 0.01f);
}

TEST(Maths, InverseTransformPointWithScale) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    Vec3 p{0.5f, -1, 4};
    ExpectVec(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, "round trip");
}

TEST(Maths, RoundHalfToEven) {
    std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2}, {3.5f, 4},
                                     {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto [v, want] : cases) EXPECT_EQ(RoundHalfEven(v), want) << v;
}

TEST(Curves, Evaluation) {
    EXPECT_EQ(Curve().Evaluate(3), 0);
    EXPECT_EQ(Curve::Constant(4).Evaluate(-10), 4);
    Curve line = Curve::Linear(0, 0, 2, 4);
    struct Case {
        float t, v;
    } lineCases[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {5, 4}};
    for (auto c : lineCases) EXPECT_NEAR(line.Evaluate(c.t), c.v, 1e-5f) << "t=" << c.t;
    // Flat tangents ease in and out: the midpoint is halfway, a quarter is below a straight line.
    Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents the curve is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // An infinite tangent holds the first key's value until the next key.
    Curve stepped({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1);
}

TEST(RandomSource, RangesAndSeeds) {
    Random a(7), b(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        float f = a.Range(1.0f, 2.0f);
        // b must make the same draws as a, or the integers compared above fall out of step.
        b.Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range returns its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
}
