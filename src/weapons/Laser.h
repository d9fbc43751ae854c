#pragma once
// A beam that only draws: from its start point along the start point's right axis to whatever it meets,
// or to its full length.
#include "weapons/LaserBeam.h"

namespace rf {

class Laser : public LaserBeam {
  public:
    void Update() override;

  protected:
    void PlaceMissedEnd(Transform& end) override;
};

}  // namespace rf
