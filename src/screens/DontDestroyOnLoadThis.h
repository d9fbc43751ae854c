#pragma once
// Marks an object that outlives scene loads. The first copy created survives; any later copy (the same
// scene loaded again) destroys its own object at once.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class DontDestroyOnLoadThis : public Component {
  public:
    /// The one surviving copy.
    static inline Ref<DontDestroyOnLoadThis> instance;

    void Awake() override;
};

}  // namespace rf
