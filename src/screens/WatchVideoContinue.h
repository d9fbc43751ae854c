#pragma once
// The continue panel offered when the player dies. The count-down and the revive come later; a match
// start hides the panel.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class WatchVideoContinue : public Component {
  public:
    Ref<GameObject> panel;
    /// The count-down runs.
    bool counting = false;

    void HidePanel();
};

}  // namespace rf
