/*
 * Computes a grid of equal cells in one pass: it gathers the active children that have a
 * RectTransform, settles the column and row counts, then writes the anchors, size and position of
 * each. Child order decides which cell a child gets. These values are overwritten on every call,
 * so other changes to them last only until the next layout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace rf {

void GridLayoutGroup::Layout() {
    std::vector<RectTransform*> cells;
    for (Transform* t : transform().children())
        if (t->gameObject().activeSelf())
            if (auto* rt = t->gameObject().GetComponent<RectTransform>()) cells.push_back(rt);
    if (cells.empty()) return;

    Vec2 size{0, 0};
    if (auto* own = GetComponent<RectTransform>()) size = own->Size();
    float innerW = size.x - paddingLeft - paddingRight;
    float innerH = size.y - paddingTop - paddingBottom;
    int n = static_cast<int>(cells.size());
    // There is one gap fewer than cells, so the room gets an extra gap before dividing: room 320,
    // cells of 100 and gaps of 10 give 330 / 110 = 3. The small addend keeps an exact fit from
    // rounding down to one cell fewer.
    auto fit = [](float room, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((room + gap + 1e-3f) / (cell + gap))));
    };
    int cols = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            rows = (n + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            cols = (n + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                cols = std::min(n, fit(innerW, cellSize.x, spacing.x));
                rows = (n + cols - 1) / cols;
            } else {
                rows = std::min(n, fit(innerH, cellSize.y, spacing.y));
                cols = (n + rows - 1) / rows;
            }
            break;
    }
    // The width counts full columns, so a part-filled last row stays aligned with the rows above
    // instead of being centred alone.
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float left = paddingLeft + (centerHorizontally ? (innerW - blockW) * 0.5f : 0);
    for (int i = 0; i < n; ++i) {
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        RectTransform* c = cells[i];
        // Anchored to the top-left corner; the cell's pivot decides where inside the cell it sits.
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        float x = left + col * (cellSize.x + spacing.x) + cellSize.x * c->pivot.x;
        float y = -(paddingTop + row * (cellSize.y + spacing.y)) - cellSize.y * (1 - c->pivot.y);
        c->SetAnchoredPosition({x, y});
    }
}

}  // namespace rf
