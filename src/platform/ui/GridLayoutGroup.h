#pragma once
// Lays out the shown children of its object in a grid of equal cells, row by row from the top-left
// (or column by column), inside the padding. Hidden children take no cell. The canvas lays grids out
// every frame before drawing; Layout() does it at once.
#include "engine/Component.h"
#include "engine/Math.h"

namespace rf {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };

class GridLayoutGroup : public Component {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    /// Horizontal fills rows first.
    GridAxis startAxis = GridAxis::Horizontal;
    /// Centre the block of cells horizontally in the padded area.
    bool centerHorizontally = false;

    void Layout();
};

}  // namespace rf
