#pragma once
// Keeps its object at the world position of another transform, every frame (rotation and scale stay).
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class FollowTransform : public Component {
  public:
    Ref<Transform> transformToFollow;

    void Update() override;
};

}  // namespace rf
