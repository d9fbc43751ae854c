#pragma once
// Sits on a punching limb (a fist or the left knee). While its limb is the one punching, a fast enough
// touch on another stickman's body part deals a fixed hit and a strong push along the aim; a touch on
// scenery without a body (a wall, the ground) ends the punch early. The punch itself (which limb, how long
// it has run) is CharacterFighting's; this only asks it.
#include "character/CharacterTuning.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace rf {

class AimHelper;
class CharacterFighting;
class CharacterInformation;

class CharacterPunch : public Component {
  public:
    /// The puncher's aim (template); the push goes along its direction.
    Ref<AimHelper> aimHelper;
    /// Found among the ancestors when created.
    Ref<CharacterFighting> fighting;
    Ref<CharacterInformation> info;
    /// Scales the push of a hit.
    float forceMultiplier = 1;
    /// This limb is the one currently punching.
    bool isSetPunch() const;

    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace rf
