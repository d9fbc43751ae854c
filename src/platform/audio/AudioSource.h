#pragma once
// Plays clips for a scene object: Play restarts the source's own clip, PlayOneShot layers another clip
// over whatever plays. Hiding or destroying the object stops its sounds.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"

namespace rf {

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  ///< 0..1
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    void Stop();
    /// True while any sound started by this source still plays.
    bool isPlaying() const;

    /// Plays a clip with no source; a 2D game mixes it the same wherever it happens.
    static Voice PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, Vec3 position, float volume = 1);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    Voice main;
    std::vector<Voice> shots;
};

/// Background music: one clip at a time, played once per call.
class Music {
  public:
    static void Play(const std::shared_ptr<AudioClip>& clip, float volume = 1);
    static void Stop();
    /// False once the clip has ended (or was stopped).
    static bool IsPlaying();
};

}  // namespace rf
