#pragma once
// Straightens the legs while standing: the knee of the more upright thigh is pushed along the thighs'
// lean, which brings it back under the hip.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class CharacterInformation;
class Rigidbody;

class CharacterBalance : public Component {
  public:
    Ref<CharacterInformation> info;
    /// Shins (pushed) and thighs (measured).
    Ref<Rigidbody> leftKnee, rightKnee, leftLeg, rightLeg;
    float balanceForce = 1;

    void Update() override;
};

}  // namespace rf
