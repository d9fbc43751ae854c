#pragma once
// Ground and wall sensing on a body part that can stand or lean on something. The hub polls isGrounded
// every frame; wall contacts go straight to the hub.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;

class PartCheckCollision : public Component {
  public:
    /// Touches ground; kept until the second physics step after the last ground contact.
    bool isGrounded = false;
    /// World point of the last ground contact.
    Vec3 collisionPosition{};
    /// A ground contact arrived since the last physics step.
    bool JustSwitched = false;
    Ref<CharacterInformation> info;

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;

  private:
    void CheckContact(const Collision& c);
};

}  // namespace rf
