#pragma once
// A peak limiter for the final mix: the gain drops at once to keep every sample within the ceiling and
// recovers smoothly, so loud moments (an explosion over gunfire and music) are turned down instead of
// clipped. Works on interleaved float samples, the mixer's own format.
namespace rf {

class Limiter {
  public:
    /// Highest absolute sample value let through (1 is full scale).
    float ceiling = 0.95f;
    /// Seconds for the gain to recover most of the way (1 - 1/e) back to 1.
    float releaseSeconds = 0.25f;

    explicit Limiter(int sampleRate = 44100) : rate(sampleRate) {}

    /// Limits `frames` frames of `channels` interleaved samples in place.
    void Process(float* samples, int frames, int channels);
    /// The gain applied to the last frame (1 when nothing was loud).
    float Gain() const { return gain; }

  private:
    int rate;
    float gain = 1;
};

}  // namespace rf
