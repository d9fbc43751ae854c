#pragma once
// A sound loaded from WAV or Ogg Vorbis bytes (music is compressed). Its length is known without an audio
// device or decoding, so silent runs can still say how long a clip plays; the mixer's copy is made when a
// device is open.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace rf {

class AudioClip {
  public:
    /// Null (with an error line) when the bytes are not a WAV file.
    static std::shared_ptr<AudioClip> FromWav(std::string bytes, const std::string& name);
    /// Null (with an error line) when the bytes are not an Ogg Vorbis file with a readable length.
    static std::shared_ptr<AudioClip> FromOgg(std::string bytes, const std::string& name);
    /// WAV or Ogg Vorbis, told apart by the file's first bytes.
    static std::shared_ptr<AudioClip> FromFile(std::string bytes, const std::string& name);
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
