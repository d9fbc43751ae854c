/*
 * Scales each frame by one gain for all its channels, which first recovers a step toward 1 and is
 * then cut if the peak would still pass the ceiling; the gain carries over between calls.
 */
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace rf {

void Limiter::Process(float* samples, int frames, int channels) {
    if (!samples || frames <= 0 || channels <= 0) return;
    // The share of the gap to 1 closed per frame: 0.25 seconds at 44100 Hz gives 1 -
    // exp(-1/11025), about 0.00009.
    const float release = releaseSeconds > 0 ? 1 - std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate))) : 1;
    for (int f = 0; f < frames; ++f) {
        float* s = samples + static_cast<size_t>(f) * channels;
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(s[c]));
        gain += (1 - gain) * release;
        // Attack at once: the frame itself never goes over.
        if (peak * gain > ceiling) gain = ceiling / peak;
        for (int c = 0; c < channels; ++c) s[c] *= gain;
    }
}

}  // namespace rf
