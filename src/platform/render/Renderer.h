#pragma once
// Base of everything the camera draws: a sorting layer and an order within it.
#include <string>

#include "engine/Component.h"

namespace rf {

class DrawList;
struct ViewMapping;

class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// Adds this renderer's triangles; `alpha` is the product of the AlphaGroups above it.
    virtual void Draw(DrawList& list, const ViewMapping& view, float alpha) = 0;

    int SortingLayerIndex() const;
};

}  // namespace rf
