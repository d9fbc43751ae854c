#pragma once
// A sound loaded from WAV bytes. Its length is known without an audio device, so silent runs can still
// say how long a clip plays; the mixer's copy is made when a device is open.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace rf {

class AudioClip {
  public:
    /// Null (with an error line) when the bytes are not a WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string bytes, const std::string& name);
    ~AudioClip();

    /// Seconds.
    float length() const { return seconds; }
    const std::string& Name() const { return name; }
    /// The mixer's chunk, made on first use; null without a device.
    Mix_Chunk* Chunk();

  private:
    AudioClip() = default;
    std::string bytes;
    std::string name;
    float seconds = 0;
    Mix_Chunk* chunk = nullptr;
    bool chunkFailed = false;
};

}  // namespace rf
