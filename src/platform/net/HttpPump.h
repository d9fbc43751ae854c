#pragma once
// Moves the web requests on once per frame, from Update (which runs at time scale 0 too), so answers are
// taken in on the main thread between frames' game code.
#include "engine/Component.h"

namespace rf {

class HttpClient;

class HttpPump : public Component {
  public:
    /// The client to poll; null polls whatever Http() returns at the time.
    HttpClient* client = nullptr;

    void Update() override;
};

}  // namespace rf
