/*
 * Turns a picture and its layout into rectangles in screen pixels. Populate takes one path: a
 * cropped rectangle for Filled, nine patches for Sliced with a sprite and a border, and otherwise
 * one rectangle, shrunk to the picture's aspect if asked. The two setters change what it draws
 * next: one swaps the sprite, the other sizes the RectTransform to it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace rf {

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        // The anchors must meet for sizeDelta to be the size itself; left apart, their span would
        // be added to it.
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
    }
}

bool Image::SetSpriteByName(const std::string& n) {
    if (!Runtime::HasCurrent()) return false;
    std::string path = n.find('/') == std::string::npos ? "sprites/" + n + ".png" : n;
    auto s = Runtime::Current().assets().Load<Sprite>(path);
    if (!s) {
        log::Error("image '{}': no picture named '{}'", name(), n);
        return false;
    }
    sprite = std::move(s);
    return true;
}

void Image::Populate(DrawList& list, const RectLayout& rect, float alpha) {
    Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Vec2 lo, hi;
    rect.ScreenBounds(lo, hi);
    bool mirrorX = rect.scale.x < 0, mirrorY = rect.scale.y < 0;
    // ScreenBounds has put the corners in order, so a negative scale must show up as swapped
    // texture coordinates or the mirroring would be lost.
    Vec2 uv0{mirrorX ? 1.0f : 0.0f, mirrorY ? 1.0f : 0.0f}, uv1{mirrorX ? 0.0f : 1.0f, mirrorY ? 0.0f : 1.0f};
    list.Begin(0, 0, 0, sprite.get());

    if (type == ImageType::Filled) {
        float f = Clamp01(fillAmount);
        if (f <= 0) return;
        float w = hi.x - lo.x;
        float du = uv1.x - uv0.x;
        if (fillOrigin == FillOrigin::Left) {
            hi.x = lo.x + w * f;
            // The picture is cropped, not squeezed: width 200 at fill 0.25 draws 50 pixels with u
            // from 0 to 0.25, or from 1 to 0.75 when mirrored.
            uv1.x = uv0.x + du * f;
        } else {
            lo.x = hi.x - w * f;
            uv0.x = uv1.x - du * f;
        }
        list.Rect(lo, hi, c, uv0, uv1);
        return;
    }
    if (type == ImageType::Sliced && sprite && border > 0) {
        // Nine patches: corners keep their size, edges stretch one way, the middle both.
        float kx = std::fabs(rect.scale.x), ky = std::fabs(rect.scale.y);
        // Capped at half the size so that opposite corners do not overlap: a border of 10 at scale
        // 2 asks for 20 pixels, but a rectangle 30 wide gives 15.
        float bx = std::min(border * kx, (hi.x - lo.x) * 0.5f),
              by = std::min(border * ky, (hi.y - lo.y) * 0.5f);
        float ux = std::min(0.5f, border / static_cast<float>(sprite->Width()));
        float vy = std::min(0.5f, border / static_cast<float>(sprite->Height()));
        float xs[4] = {lo.x, lo.x + bx, hi.x - bx, hi.x};
        float ys[4] = {hi.y, hi.y - by, lo.y + by, lo.y};  // top to bottom, like v
        float us[4] = {0, ux, 1 - ux, 1};
        float vs[4] = {0, vy, 1 - vy, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                list.Rect({xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}, c, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        return;
    }
    if (preserveAspect && sprite && sprite->Height() > 0) {
        float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        float w = hi.x - lo.x, h = hi.y - lo.y;
        // A square picture in a 200 by 100 area has ratio 2 > 1, so the width becomes 100 and lo.x
        // moves in by 50.
        if (w / std::max(h, 1e-6f) > aspect) {
            float nw = h * aspect;
            lo.x += (w - nw) * 0.5f;
            hi.x = lo.x + nw;
        } else {
            float nh = w / aspect;
            lo.y += (h - nh) * 0.5f;
            hi.y = lo.y + nh;
        }
    }
    list.Rect(lo, hi, c, uv0, uv1);
}

}  // namespace rf
