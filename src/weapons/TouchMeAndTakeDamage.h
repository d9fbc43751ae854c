#pragma once
// A hurting surface (spikes, lava): a body part that lands on it takes `damage` at once, and a small share
// per physics step while it stays (which the health ignores below 1, so only strong surfaces hurt on).
#include "engine/Component.h"
#include "weapons/WeaponTuning.h"

namespace rf {

class TouchMeAndTakeDamage : public Component {
  public:
    float damage = tune::weapons::kTouchDamage;

    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
};

}  // namespace rf
