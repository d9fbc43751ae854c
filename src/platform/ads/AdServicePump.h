#pragma once
// Delivers the advertising service's callbacks once per frame, from Update, so they arrive on the main
// thread between frames' game code and never inside the call that caused them. Update runs at time scale
// 0 too, so adverts play and answer while the game is paused.
#include "engine/Component.h"

namespace rf {

class IAdService;

class AdServicePump : public Component {
  public:
    /// The service to pump; null pumps whatever AdService() returns at the time.
    IAdService* service = nullptr;

    void Update() override;
};

}  // namespace rf
