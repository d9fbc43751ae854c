#pragma once
// Background music: while the music switch is on, plays its clips one after another in list order from a
// random start; switching music off stops the clip at once, switching it on starts a random clip. With no
// clips it stays silent.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/audio/AudioClip.h"

namespace rf {

class AudioSource;

class MusicBox : public Component {
  public:
    /// The audio source of this object, taken before the first frame.
    Ref<AudioSource> musicSource;
    std::vector<std::shared_ptr<AudioClip>> clips;
    /// Index of the clip playing.
    int currentIndex = 0;

    /// Plays clips[index] once (an index outside the list plays nothing).
    void PlayMusic(int index);
    /// Listener of the music switch.
    void OnMusicChange(bool flag);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void PlayRandom();
};

}  // namespace rf
