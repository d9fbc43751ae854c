#pragma once
// Keeps a body part (or a loose weapon) on the play plane x = 0. A simulated body is held there by the
// solver (no velocity along x) and only put back when something moved it off; anything else is put back
// after every frame's updates.
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class Rigidbody;

class CharacterStayInDimension : public Component {
  public:
    enum class Type { position = 0, rotation = 1, positionAndRotation = 2 };
    Type type = Type::position;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    bool HoldsPosition() const { return type == Type::position || type == Type::positionAndRotation; }
    Ref<Rigidbody> held;  // the body this component holds on the plane while enabled
};

}  // namespace rf
