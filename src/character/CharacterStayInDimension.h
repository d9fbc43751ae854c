#pragma once
// Keeps a body part (or a loose weapon) on the play plane x = 0 after every frame's updates.
#include "engine/Component.h"

namespace rf {

class CharacterStayInDimension : public Component {
  public:
    enum class Type { position = 0, rotation = 1, positionAndRotation = 2 };
    Type type = Type::position;

    void LateUpdate() override;
};

}  // namespace rf
