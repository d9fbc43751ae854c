#pragma once
// Plays clips on mixer channels, or, with no audio device (tests, headless runs, machines without
// sound), keeps the same books by time: a clip counts as playing for its length.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace rf {

class AudioClip;
class Limiter;

/// Names one play of a clip; stays valid (reading as not playing) after the play ends.
struct Voice {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class AudioSystem {
  public:
    static AudioSystem& Get();

    /// Opens the default device; false (with a diagnostic line) leaves the system silent. Fails at once
    /// when MayHaveDevice says no.
    bool Open();
    /// False only when no sound device can answer: no sound server to connect to and no sound card (a
    /// driver named in SDL_AUDIODRIVER is always tried). Trying every driver then takes a tenth of a second.
    static bool MayHaveDevice();
    void Close();
    bool HasDevice() const { return device; }

    /// volume 0..1 (times the master volume); loop repeats until stopped.
    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop = false);
    bool IsPlaying(Voice v) const;
    void Stop(Voice v);
    void StopAll();
    /// 0..1 over everything; 0 mutes (the sound switch).
    void SetMasterVolume(float v);
    float MasterVolume() const { return master; }

    /// Seconds; silent books are kept against this clock. Defaults to the frame loop's real time.
    std::function<double()> clock;
    /// Called by a clip about to free its chunk.
    void Forget(Mix_Chunk* chunk);

  private:
    AudioSystem();
    ~AudioSystem();
    double Now() const;
    struct Play_ {
        uint64_t id = 0;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        double end = 0;  // silent: when it stops (infinity for loops)
        std::shared_ptr<AudioClip> clip;
    };
    const Play_* Find(uint64_t id) const;
    void Prune();

    /// On the final mix (the mixer's thread), when the mix is in float.
    std::unique_ptr<Limiter> limiter;
    int limiterChannels = 2;
    bool device = false;
    bool audioInit = false;
    float master = 1;
    uint64_t nextId = 1;
    std::vector<Play_> plays;
    std::vector<uint64_t> channelOwner;  // play id per mixer channel
};

}  // namespace rf
