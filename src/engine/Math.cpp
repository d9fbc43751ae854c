/*
 * Computes rotations, angles, matrix inverses and bounded arithmetic on plain values, with no
 * state kept between calls. LookRotation and FromToRotation normalise their directions first and
 * turn to the identity or another axis where a length would vanish. LookRotation completes an
 * orthonormal basis and hands it to FromBasis; EulerAngles goes the other way, turning the three
 * unit axes and reading angles from them. Arguments of acos and asin are kept within [-1, 1],
 * since rounding can push a unit dot product slightly past 1 and give NaN.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace rf {

Vec2 Vec2::Normalized() const {
    float len = Magnitude();
    return len > 1e-5f ? *this / len : Vec2{};
}

Vec3 Vec3::Normalized() const {
    float len = Magnitude();
    return len > 1e-5f ? *this / len : Vec3{};
}

// Works from squared lengths, so both vectors share one square root and need not be unit length.
static float AngleFromDot(float dot, float sqrA, float sqrB) {
    float den = std::sqrt(sqrA * sqrB);
    if (den < 1e-15f) return 0.0f;
    return std::acos(Clamp(dot / den, -1.0f, 1.0f)) * kRad2Deg;
}

float Angle(Vec3 a, Vec3 b) {
    return AngleFromDot(Dot(a, b), a.SqrMagnitude(), b.SqrMagnitude());
}
float Angle(Vec2 a, Vec2 b) {
    return AngleFromDot(a.x * b.x + a.y * b.y, a.SqrMagnitude(), b.SqrMagnitude());
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
    return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}


// Rotation from three orthonormal columns.
static Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // mRC is row R, column C, so each basis vector fills a column.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is not near zero, because s is four times that
    // component and divides the others. The identity has trace 3, so s = 4 and w = 1; a half turn
    // about y has trace -1 and m11 = 1, so the third branch gives s = 4 and (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (IsZero(f)) return Identity();
    Vec3 r = Cross(up, f).Normalized();
    if (IsZero(r)) {
        // forward parallel to up: any perpendicular right will do
        r = Cross(Vec3::Forward(), f).Normalized();
        // Still zero when both up and forward lie along z; x is then perpendicular to forward.
        if (IsZero(r)) r = Vec3::Right();
    }
    // Rebuilt from the other two axes, so the caller's up need not be perpendicular to forward.
    Vec3 u = Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    if (IsZero(a) || IsZero(b)) return Identity();
    float d = Dot(a, b);
    if (d > 1.0f - 1e-6f) return Identity();
    // Opposite directions leave no usable cross product, so this makes a half turn about a
    // perpendicular axis: one taken from x, or from y when a itself lies along x.
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Cross(Vec3::Right(), a);
        if (IsZero(axis)) axis = Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Cross(a, b);
    // The cross product has length sin θ and d is cos θ; normalising (sin θ, 1 + cos θ) gives the
    // sine and cosine of θ/2 without trigonometry. At 90° both parts are 1 and become 0.7071.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (cosom < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosom = -cosom;
    }
    float k0, k1;
    // For nearly equal rotations sin(omega) approaches zero, so linear weights replace the
    // division; the final normalisation restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        k0 = std::sin((1 - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
        .Normalized();
}


// fmod keeps the sign of its input, so -90 becomes 270. A tiny negative such as -1e-6 rounds to
// exactly 360 when a turn is added, and the last test brings it to 0.
static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 Quat::EulerAngles() const {
    // q = qY·qX·qZ: R = Ry·Rx·Rz. Element m12 = -sin(x).
    Vec3 f = *this * Vec3::Forward();
    Vec3 u = *this * Vec3::Up();
    Vec3 r = *this * Vec3::Right();
    float sx = Clamp(-f.y, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near x = ±90° the y and z turns share an axis and cannot be told apart, so z is set to 0 and
    // y, read from the right axis, carries the whole turn.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(f.x, f.z);
        ez = std::atan2(r.y, u.y);
    } else {
        ey = std::atan2(-r.z, r.x);
        ez = 0;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal; the dot product is the cosine of half the
    // angle, hence the doubling below.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Color Color::Lerp(Color a, Color b, float t) {
    // Held to [0, 1], unlike the vector and float Lerp, which extrapolate.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}





// Fills inv with the adjugate (transposed cofactors), then divides by the determinant, expanded
// along the first column from cofactors already computed.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute and depends on scale: a uniform scale of 1e-7 has determinant 1e-21
    // and also yields the identity.
    if (std::fabs(det) < 1e-20f) return Mat4{};
    Mat4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
    return out;
}

float Clamp(float v, float lo, float hi) {
    // NaN fails both comparisons and comes back unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target within reach prevents overshoot: from 9 towards 10 by 3 gives 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

int RoundHalfEven(float v) {
    if (std::isnan(v)) return 0;
    // nearbyint honours the current rounding mode, which is round-to-nearest-even unless changed.
    double r = std::nearbyint(static_cast<double>(v));
    // Compared in double, which holds int's limits exactly; casting a value outside them would be
    // undefined.
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int SaturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both operands have the same sign, so b alone tells which end was
    // passed.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int SaturatingMul(int a, int b) {
    int out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // Neither factor is zero after an overflow, so differing signs mean the low end: -65536 ×
    // 65536 gives int's minimum.
    return (a < 0) != (b < 0) ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

float BoundedPow(float base, float exponent, float cap) {
    float p = std::pow(base, exponent);  // single precision, as the unbounded formulas computed it
    return p < cap ? p : cap;            // also catches NaN and infinity
}

float SignedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float angle = Angle(a, b);
    // The cross product points along the axis for a positive turn: z to x about y is +90, x to z
    // is -90.
    return Dot(axis, Cross(a, b)) < 0 ? -angle : angle;
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod leaves less than one full turn, so one correction is enough: 270 becomes -90, and -180
    // becomes 180.
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace rf
