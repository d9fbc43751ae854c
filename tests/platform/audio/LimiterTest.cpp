// The final mix's peak limiter on made-up signals: quiet sound passes untouched, loud sound never goes over
// the ceiling, and the gain comes back after a loud moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Limiter.h"

namespace rf::test {
namespace {

constexpr int kRate = 44100;

/// `seconds` of a stereo sine of the given amplitude.
std::vector<float> Sine(float amplitude, float seconds, float hz = 440) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        float v = amplitude * std::sin(2 * 3.14159265f * hz * f / kRate);
        s[2 * f] = v;
        s[2 * f + 1] = -v;
    }
    return s;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Limiter, KeepsEveryMixUnderTheCeilingAndLeavesQuietSoundAlone) {
    struct Case {
        const char* name;
        float amplitude;
        float wantPeak;
    } cases[] = {{"quiet", 0.5f, 0.5f}, {"just under", 0.94f, 0.94f}, {"full scale", 1.0f, 0.95f},
                 {"three loud sounds at once", 2.7f, 0.95f}};
    for (const Case& c : cases) {
        Limiter lim(kRate);
        auto s = Sine(c.amplitude, 0.5f);
        lim.Process(s.data(), static_cast<int>(s.size() / 2), 2);
        EXPECT_LE(Peak(s), lim.ceiling + 1e-6f) << c.name;
        EXPECT_NEAR(Peak(s), c.wantPeak, 0.01f) << c.name;
    }
}

TEST(Limiter, TheGainComesBackAfterALoudMoment) {
    Limiter lim(kRate);
    auto loud = Sine(3, 0.2f);
    lim.Process(loud.data(), static_cast<int>(loud.size() / 2), 2);
    EXPECT_LT(lim.Gain(), 0.35f);
    auto quiet = Sine(0.5f, 1.5f);
    lim.Process(quiet.data(), static_cast<int>(quiet.size() / 2), 2);
    EXPECT_GT(lim.Gain(), 0.99f) << "recovered within a second and a half";
    EXPECT_NEAR(Peak(quiet, quiet.size() - kRate / 5), 0.5f, 0.01f) << "quiet sound is whole again";
    EXPECT_LT(Peak(quiet, 0, kRate / 50), 0.3f) << "right after the loud moment it is still turned down";
    lim.Process(nullptr, 10, 2);  // nothing to do, nothing breaks
}

}  // namespace
}  // namespace rf::test
