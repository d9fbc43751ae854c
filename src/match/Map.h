#pragma once
// Root component of every map template: the map's id, its background (and so its group), the four start
// points of the stickmen, and the tween that slides it in between waves.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace rf {

class Map : public Component {
  public:
    int id = 0;
    /// Index into Game's bgSprites; maps that share it form one group.
    int backgroundID = 0;
    /// Start point of stickman i at index i; at least 4.
    std::vector<Ref<Transform>> spawnPosition;
    /// Slides the map in when a new wave starts.
    Ref<TweenPosition> tweener;

    /// While the map slides in: its bodies follow the transform (kinematic), except those on objects whose
    /// name contains "Bomb".
    void PrepareToTween();
    /// After the slide-in: the same bodies go back to physics, whatever their template setting was.
    void DoneTween();

  private:
    void SetBodiesKinematic(bool kinematic);
};

}  // namespace rf
