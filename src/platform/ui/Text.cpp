#include "platform/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace rf {

Font* Text::UseFont() {
    if (!font) font = Font::Default();
    if (!font && !fontMissingReported) {
        log::Error("text '{}': no font to draw with", name());
        fontMissingReported = true;
    }
    return font.get();
}

Vec2 Text::Measure(float wrapWidth) {
    Font* f = UseFont();
    if (!f || text.empty()) return {0, 0};
    int px = std::max(1, fontSize);
    auto lines = f->Wrap(text, px, wrapWidth > 0 ? static_cast<int>(wrapWidth) : 0);
    int w = 0;
    for (auto& l : lines) w = std::max(w, f->LineWidth(l, px));
    float lh = f->LineHeight(px) * lineSpacing;
    return {static_cast<float>(w), lh * (lines.size() - 1) + f->LineHeight(px)};
}

float Text::preferredHeight() {
    float width = 0;
    if (wrap)
        if (auto* rt = GetComponent<RectTransform>()) width = rt->Size().x;
    return Measure(width).y;
}

void Text::RenderText(int px, int wrapPixels) {
    Font* f = UseFont();
    renderedText = text;
    renderedSize = px;
    renderedWrap = wrapPixels;
    renderedAlign = alignment;
    renderedSpacing = lineSpacing;
    renderedFont = f;
    if (!f || text.empty()) {
        rendered.reset();
        return;
    }
    TTF_Font* face = f->At(px);
    auto lines = f->Wrap(text, px, wrapPixels);
    int skip = static_cast<int>(std::lround(f->LineHeight(px) * lineSpacing));
    int lineH = f->LineHeight(px);
    int w = 1;
    std::vector<int> widths;
    for (auto& l : lines) {
        widths.push_back(f->LineWidth(l, px));
        w = std::max(w, widths.back());
    }
    int h = std::max(1, skip * static_cast<int>(lines.size() - 1) + lineH);
    std::vector<uint8_t> px4(static_cast<size_t>(w) * h * 4, 0);
    int column = static_cast<int>(alignment) % 3;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        int x0 = column == 0 ? 0 : column == 1 ? (w - c->w) / 2 : w - c->w;
        int y0 = static_cast<int>(i) * skip;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h && y0 + y < h; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
            int x = std::max(0, -x0);
            int n = std::min(c->w, w - x0) - x;
            if (n > 0)
                std::memcpy(px4.data() + (static_cast<size_t>(y0 + y) * w + x0 + x) * 4, src + x * 4,
                            static_cast<size_t>(n) * 4);
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
    }
    if (rendered)
        rendered->SetPixels(w, h, std::move(px4));
    else
        rendered = std::make_shared<Sprite>(w, h, std::move(px4), "text:" + name());
}

void Text::Populate(DrawList& list, const RectLayout& rect, float alpha) {
    Color c = DrawColor(alpha);
    if (c.a <= 0 || text.empty()) return;
    float k = std::fabs(rect.scale.y);
    if (k <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    Vec2 lo, hi;
    rect.ScreenBounds(lo, hi);
    int wrapPx = wrap ? std::max(1, static_cast<int>(hi.x - lo.x)) : 0;
    Font* f = UseFont();
    if (!rendered || renderedText != text || renderedSize != px || renderedWrap != wrapPx ||
        renderedAlign != alignment || renderedSpacing != lineSpacing || renderedFont != f)
        RenderText(px, wrapPx);
    if (!rendered) return;
    float w = static_cast<float>(rendered->Width()), h = static_cast<float>(rendered->Height());
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
    float y = row == 0 ? hi.y - h : row == 1 ? (lo.y + hi.y - h) * 0.5f : lo.y;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x);
    y = std::round(y);
    list.Begin(0, 0, 0, rendered.get());
    list.Rect({x, y}, {x + w, y + h}, c);
}

}  // namespace rf
