/*
 * Fills the screen with one rectangle and fits the picture by narrowing its texture coordinates,
 * not by resizing the rectangle. Without a usable sprite the full 0 to 1 range stays.
 */
#include "platform/render/BackgroundSprite.h"

#include <algorithm>

#include "platform/render/DrawList.h"

namespace rf {

void BackgroundSprite::Draw(DrawList& list, int width, int height, float alpha) const {
    Color c = color;
    c.a *= alpha;
    if (c.a <= 0 || width <= 0 || height <= 0) return;
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (sprite && sprite->Width() > 0 && sprite->Height() > 0) {
        float screenAspect = static_cast<float>(width) / static_cast<float>(height);
        float picAspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        if (picAspect > screenAspect) {
            // A 2:1 picture on a 1:1 screen keeps 0.5 of its width, so u runs from 0.25 to 0.75.
            float keep = screenAspect / picAspect;  // fraction of the picture's width shown
            uv0.x = (1 - keep) * 0.5f;
            uv1.x = 1 - uv0.x;
        } else {
            float keep = picAspect / screenAspect;
            uv0.y = (1 - keep) * 0.5f;
            uv1.y = 1 - uv0.y;
        }
    }
    // Layer -1 sorts before layer 0 and above.
    list.Begin(-1, 0, 0, sprite.get());
    list.Rect({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, c, uv0, uv1);
}

}  // namespace rf
