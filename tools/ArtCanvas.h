/*
 * Holds a grid of float colours that shapes are blended onto, then packs it into a PNG. Most
 * shapes work the same way: for each pixel centre they measure a distance to the outline, turn it
 * into a coverage from 0 to 1 and pass that to Blend, which clips to the canvas. Fill and
 * VerticalGradient overwrite pixels instead. Because blending is source-over, the order of calls
 * decides what lies on top. WritePng only reads the pixels, so a canvas can be saved and drawn on
 * further.
 */
#pragma once
// A small RGBA drawing surface for the art generator: antialiased discs, rings, rounded rectangles,
// gradients and filled profiles, written out as PNG (zlib-compressed).
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};
// Linear in all four channels, alpha included; t is not clamped, so callers keep it within 0 to 1.
inline RGBA Mix(RGBA x, RGBA y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// Takes 0xRRGGBB, so Hex(0xff8000) gives r = 1, g = 128/255, b = 0. Alpha comes in separately.
inline RGBA Hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

class Canvas {
  public:
    Canvas(int w, int h) : w(w), h(h), px(static_cast<size_t>(w) * h) {}
    int W() const { return w; }
    int H() const { return h; }

    /// Source-over blend of colour c with coverage k at pixel (x, y).
    void Blend(int x, int y, RGBA c, float k) {
        // Shapes may reach past the canvas; the parts outside are dropped here, as is zero or
        // negative coverage.
        if (x < 0 || y < 0 || x >= w || y >= h || k <= 0) return;
        RGBA& d = px[static_cast<size_t>(y) * w + x];
        float sa = c.a * std::min(1.0f, k);
        // Colours are stored without alpha multiplied in, so the weighted sums below are divided
        // by the new alpha. Half-opaque white over opaque black gives oa = 0.5 + 1 * 0.5 = 1 and r
        // = 0.5.
        float oa = sa + d.a * (1 - sa);
        // Nothing visible in either layer; leaving now avoids a division by zero.
        if (oa <= 0) return;
        d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
    }
    /// Calls shade for every pixel with its centre; shade returns coverage 0..1 and may change the colour.
    void Shade(const std::function<float(float x, float y, RGBA& c)>& shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Starts fully transparent, so a callback that sets no colour draws nothing even
                // at full coverage.
                RGBA c;
                float k = shade(x + 0.5f, y + 0.5f, c);
                Blend(x, y, c, k);
            }
    }
    void Fill(RGBA c) {
        // Replaces what was there, alpha included; nothing is blended.
        for (auto& p : px) p = c;
    }
    /// Vertical gradient from top colour to bottom colour.
    void VerticalGradient(RGBA top, RGBA bottom) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = Mix(top, bottom, y / float(h - 1));
    }
    void Disc(float cx, float cy, float r, RGBA c) {
        // Limits the loop to the disc's bounding box, with 2 px to spare for the soft edge and for
        // the truncation to int.
        int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(w - 1, int(cx + r + 2));
        int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(h - 1, int(cy + r + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // A one-pixel ramp centred on the edge: with r = 10, a distance of 9.5 gives 1, 10
                // gives 0.5 and 10.5 gives 0.
                Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    void Ring(float cx, float cy, float r, float thickness, RGBA c) {
        int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(w - 1, int(cx + r + 2));
        int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(h - 1, int(cy + r + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // r is the outer radius, so the band's middle line lies half a thickness inside
                // it. Radius 62 with thickness 6 covers 56 to 62.
                float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - (r - thickness * 0.5f));
                Blend(x, y, c, std::clamp(thickness * 0.5f - d + 0.5f, 0.0f, 1.0f));
            }
    }
    /// Soft dot: alpha falls off smoothly to the edge.
    void SoftDisc(float cx, float cy, float r, RGBA c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                // Squaring 1 - d * d makes the falloff flat at both centre and rim, so no edge
                // shows. Halfway out the coverage is 0.75 * 0.75 = 0.5625.
                if (d < 1) Blend(x, y, c, (1 - d * d) * (1 - d * d));
            }
    }
    void RoundRect(float x0, float y0, float x1, float y1, float radius, RGBA c) {
        for (int y = std::max(0, int(y0) - 1); y <= std::min(h - 1, int(y1) + 1); ++y)
            for (int x = std::max(0, int(x0) - 1); x <= std::min(w - 1, int(x1) + 1); ++x) {
                float px_ = x + 0.5f, py = y + 0.5f;
                // Measures how far the pixel lies beyond the inner rectangle left after taking
                // radius off each side. Both parts are 0 inside it; when both are positive the
                // pixel is in a corner, and hypot rounds it.
                float qx = std::max(std::fabs(px_ - (x0 + x1) * 0.5f) - ((x1 - x0) * 0.5f - radius), 0.0f);
                float qy = std::max(std::fabs(py - (y0 + y1) * 0.5f) - ((y1 - y0) * 0.5f - radius), 0.0f);
                float d = std::hypot(qx, qy) - radius;
                Blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    /// Fills below the curve y = top(x) (y grows downwards).
    void Profile(const std::function<float(float x)>& top, RGBA c) {
        for (int x = 0; x < w; ++x) {
            float t = top(x + 0.5f);
            // Starts a row above the curve to catch the soft edge. With t = 10.25, row 9 gets 0,
            // row 10 gets 0.75 and the rows below get 1.
            for (int y = std::max(0, int(t) - 1); y < h; ++y)
                Blend(x, y, c, std::clamp(y + 0.5f - t + 0.5f, 0.0f, 1.0f));
        }
    }
    void Rect(float x0, float y0, float x1, float y1, RGBA c) { RoundRect(x0, y0, x1, y1, 0.01f, c); }
    /// Thick segment with round ends.
    void Segment(float ax, float ay, float bx, float by, float r, RGBA c) {
        int x0 = std::max(0, int(std::min(ax, bx) - r - 2)),
            x1 = std::min(w - 1, int(std::max(ax, bx) + r + 2));
        int y0 = std::max(0, int(std::min(ay, by) - r - 2)),
            y1 = std::min(h - 1, int(std::max(ay, by) + r + 2));
        // The floor on the squared length keeps a segment with equal ends from dividing by zero;
        // it comes out as a disc.
        float dx = bx - ax, dy = by - ay, len2 = std::max(1e-6f, dx * dx + dy * dy);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Projects the pixel onto the line and clamps to the ends, so beyond an end the
                // distance is taken from the end point, which makes it round.
                float t = std::clamp(((x + 0.5f - ax) * dx + (y + 0.5f - ay) * dy) / len2, 0.0f, 1.0f);
                float d = std::hypot(x + 0.5f - (ax + dx * t), y + 0.5f - (ay + dy * t));
                Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }

    bool WritePng(const std::string& path) const {
        std::vector<uint8_t> raw;
        // Each row takes four bytes per pixel plus one leading filter byte.
        raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
        for (int y = 0; y < h; ++y) {
            raw.push_back(0);  // no filter
            for (int x = 0; x < w; ++x) {
                const RGBA& p = px[static_cast<size_t>(y) * w + x];
                for (float v : {p.r, p.g, p.b, p.a})
                    raw.push_back(uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f));
            }
        }
        // compress2 takes the buffer size in zlen and writes the real size back, hence the resize
        // after it.
        uLongf zlen = compressBound(raw.size());
        std::vector<uint8_t> z(zlen);
        if (compress2(z.data(), &zlen, raw.data(), raw.size(), 9) != Z_OK) return false;
        z.resize(zlen);
        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        auto be32 = [](std::vector<uint8_t>& v, uint32_t n) {
            for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(n >> s));
        };
        // A PNG chunk is length, type, data, CRC. The length counts the data alone, while the CRC
        // covers type and data, so the two are joined in body first.
        auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
            be32(out, uint32_t(data.size()));
            std::vector<uint8_t> body(type, type + 4);
            body.insert(body.end(), data.begin(), data.end());
            out.insert(out.end(), body.begin(), body.end());
            be32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
        };
        std::vector<uint8_t> ihdr;
        be32(ihdr, uint32_t(w));
        be32(ihdr, uint32_t(h));
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
        chunk("IHDR", ihdr);
        chunk("IDAT", z);
        chunk("IEND", {});
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        // The close comes first in the condition so that it also runs after a short write, and its
        // own result counts because buffered data may fail only then.
        return std::fclose(f) == 0 && ok;
    }

  private:
    int w, h;
    // Row by row from the top, index y * w + x; starts out transparent.
    std::vector<RGBA> px;
};

}  // namespace art
