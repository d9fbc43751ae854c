#pragma once
// A sound played once, at the main camera, each time its object is shown (the start of the state the
// object stands for, e.g. a panel's entrance). The sound switch is not consulted.
#include <memory>

#include "engine/Component.h"
#include "platform/audio/AudioClip.h"

namespace rf {

class PlaySoundScript : public Component {
  public:
    std::shared_ptr<AudioClip> soundClip;

    void OnEnable() override;
};

}  // namespace rf
