#pragma once
// Runs a drill's scripted input every physics step, where the player's controller would act.
#include <functional>

#include "engine/Component.h"

namespace rf {

class DrillDriver : public Component {
  public:
    std::function<void()> onFixedStep;

    void FixedUpdate() override {
        if (onFixedStep) onFixedStep();
    }
};

}  // namespace rf
