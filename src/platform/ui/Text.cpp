/*
 * Draws a label as up to three tinted quads from white bitmaps that it keeps between draws.
 * Populate converts font size, wrap width and outline to screen pixels, calls RenderText when a
 * bitmap input has changed, then places the result by alignment. RenderText copies the wrapped
 * lines into one bitmap and, for an outline, passes that through Dilate. Colours are applied only
 * at draw time, so colour and fade changes rebuild nothing. Measure works apart from this, at the
 * unscaled font size.
 */
#include "platform/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace rf {

// The default font is stored in the member on first use. A missing font is logged once, because
// Populate asks again on each draw.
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
    // Line spacing applies between lines only, and the last adds its plain height: three lines of
    // 20 at spacing 1.5 give 30 * 2 + 20 = 80.
    float lh = f->LineHeight(px) * lineSpacing;
    return {static_cast<float>(w), lh * (lines.size() - 1) + f->LineHeight(px)};
}

float Text::preferredHeight() {
    float width = 0;
    if (wrap)
        if (auto* rt = GetComponent<RectTransform>()) width = rt->Size().x;
    return Measure(width).y;
}

namespace {

/// Coverage grown by `radius` pixels and a one-pixel soft rim: each pixel takes the strongest neighbour
/// within reach, so the ring right beside a glyph is as solid as the glyph.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& rgba, int w, int h, float radius) {
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    int reach = static_cast<int>(std::ceil(radius + 1));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // Full weight up to the radius, then fading to zero one pixel further: with radius 2,
            // the offset (2, 0) weighs 1, (2, 1) about 0.76 and (3, 0) nothing.
            float wgt = std::clamp(radius + 1 - d, 0.0f, 1.0f);
            if (wgt > 0) taps.push_back({dx, dy, wgt});
        }
    std::vector<uint8_t> out(rgba.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                int sx = x + t.dx, sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                float a = rgba[(static_cast<size_t>(sy) * w + sx) * 4 + 3] * t.weight;
                if (a > best) best = a;
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(std::lround(best));
        }
    return out;
}

}  // namespace

void Text::RenderText(int px, int wrapPixels, int edgePixels) {
    Font* f = UseFont();
    // The inputs are recorded before the early return, and Populate compares against them to
    // decide on a rebuild. A new input that affects the bitmap needs a record here and a
    // comparison there, or the label goes stale.
    renderedText = text;
    renderedSize = px;
    renderedWrap = wrapPixels;
    renderedAlign = alignment;
    renderedSpacing = lineSpacing;
    renderedFont = f;
    renderedEdge = edgePixels;
    if (!f || text.empty()) {
        rendered.reset();
        outlined.reset();
        return;
    }
    TTF_Font* face = f->At(px);
    auto lines = f->Wrap(text, px, wrapPixels);
    int skip = static_cast<int>(std::lround(f->LineHeight(px) * lineSpacing));
    int lineH = f->LineHeight(px);
    // The picture has room for the edge on every side, so glyphs and outline share one size.
    int pad = edgePixels > 0 ? edgePixels + 2 : 0;
    int textW = 1;
    for (auto& l : lines) textW = std::max(textW, f->LineWidth(l, px));
    int textH = std::max(1, skip * static_cast<int>(lines.size() - 1) + lineH);
    int w = textW + 2 * pad, h = textH + 2 * pad;
    std::vector<uint8_t> px4(static_cast<size_t>(w) * h * 4, 0);
    // The alignment value is the column plus three times the row: 5 is column 2, row 1, so
    // right-aligned and vertically centred. Only the column matters inside the bitmap.
    int column = static_cast<int>(alignment) % 3;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // RGBA32 means red, green, blue, alpha in memory order on every platform, which the byte
        // copy below and Dilate's read of the fourth byte depend on.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) continue;
        int x0 = pad + (column == 0 ? 0 : column == 1 ? (textW - c->w) / 2 : textW - c->w);
        int y0 = pad + static_cast<int>(i) * skip;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h && y0 + y < h; ++y) {
            const uint8_t* src = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
            // Clips a line that came out wider than the bitmap: with no padding, a right-aligned
            // surface of 43 pixels in a width of 40 starts at -3, skips 3 pixels and copies 40.
            int x = std::max(0, -x0);
            int n = std::min(c->w, w - x0) - x;
            if (n > 0)
                std::memcpy(px4.data() + (static_cast<size_t>(y0 + y) * w + x0 + x) * 4, src + x * 4,
                            static_cast<size_t>(n) * 4);
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
    }
    // Dilate has to read px4 before it is moved into the sprite below.
    if (edgePixels > 0) {
        auto edge = Dilate(px4, w, h, static_cast<float>(edgePixels));
        if (outlined)
            outlined->SetPixels(w, h, std::move(edge));
        else
            outlined = std::make_shared<Sprite>(w, h, std::move(edge), "text-edge:" + name());
    } else {
        outlined.reset();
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
    // Glyphs are rendered at their screen size instead of being stretched: font size 24 at scale
    // 1.5 uses a 36-pixel face.
    int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    // A visible edge is at least a pixel wide, whatever the screen scale.
    int edgePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * k))) : 0;
    Vec2 lo, hi;
    rect.ScreenBounds(lo, hi);
    int wrapPx = wrap ? std::max(1, static_cast<int>(hi.x - lo.x)) : 0;
    Font* f = UseFont();
    if (!rendered || renderedText != text || renderedSize != px || renderedWrap != wrapPx ||
        renderedAlign != alignment || renderedSpacing != lineSpacing || renderedFont != f ||
        renderedEdge != edgePx)
        RenderText(px, wrapPx, edgePx);
    if (!rendered) return;
    float pad = edgePx > 0 ? static_cast<float>(edgePx + 2) : 0.0f;
    float w = rendered->Width() - 2 * pad, h = rendered->Height() - 2 * pad;
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
    float y = row == 0 ? hi.y - h : row == 1 ? (lo.y + hi.y - h) * 0.5f : lo.y;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x) - pad;
    // The padding comes off after rounding, so glyphs land in the same place with or without an
    // outline.
    y = std::round(y) - pad;
    drawnAt = {x, y};
    Vec2 size{w + 2 * pad, h + 2 * pad};
    // The edge fades with the label: its alpha carries the label's own alpha and the groups above.
    float fade = c.a;
    // Drawing order matters: shadow, then edge, then glyphs, each over the last. The shadow takes
    // the outlined shape when there is one, so it is as wide as the label it belongs to.
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        Color sc = shadowColor;
        sc.a *= fade;
        Vec2 d{std::round(shadowOffset.x * k), std::round(shadowOffset.y * k)};
        list.Begin(0, 0, 0, outlined ? outlined.get() : rendered.get());
        list.Rect(Vec2{x, y} + d, Vec2{x, y} + d + size, sc);
    }
    if (outlined) {
        Color oc = outlineColor;
        oc.a *= fade;
        list.Begin(0, 0, 0, outlined.get());
        list.Rect({x, y}, Vec2{x, y} + size, oc);
    }
    list.Begin(0, 0, 0, rendered.get());
    list.Rect({x, y}, Vec2{x, y} + size, c);
}

}  // namespace rf
