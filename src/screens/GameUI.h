#pragma once
// Base of the full-screen panels: one Panel object shown and hidden as a whole.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class GameUI : public Component {
  public:
    /// Root of the screen.
    Ref<GameObject> Panel;

    virtual void Show();
    virtual void Hide();
};

}  // namespace rf
