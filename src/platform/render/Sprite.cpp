/*
 * Holds pictures as tightly packed RGBA bytes, made from raw pixels, one colour or PNG data. Both
 * PNG loaders check the header through CheckedSize before anything is allocated; one decodes at
 * once, the other keeps the file in `encoded` and leaves the work to Decode. A non-empty `encoded`
 * is the sign that the pixels are still to come, so each path that supplies pixels must clear it.
 * `version` moves when pixels are replaced, which also outdates the cached opacity answer.
 */
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <limits>

#include "engine/LoadLimits.h"
#include "engine/Log.h"

namespace rf {

// Starts at 1, so id 0 is not handed out to the first sprite; atomic, so sprites built on
// different threads still get different ids.
static std::atomic<uint64_t> gNextSpriteId{1};

Sprite::Sprite(int w, int h, std::vector<uint8_t> rgba, std::string n)
    : width(w), height(h), pixels(std::move(rgba)), name(std::move(n)), id(gNextSpriteId++) {
    // Makes the buffer match the size whatever the caller passed: missing bytes become zero
    // (transparent), extra ones are cut, and a negative side counts as 0.
    pixels.resize(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4);
}

void Sprite::SetPixels(int w, int h, std::vector<uint8_t> rgba) {
    // A file still waiting here would be decoded by the next Pixels() call and overwrite the new
    // pixels.
    encoded.clear();
    width = w;
    height = h;
    pixels = std::move(rgba);
    pixels.resize(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4);
    ++version;
}

// Scans the alpha bytes once per version and caches the answer. `opaqueVersion` starts at 0 and
// `version` at 1, so the first call does scan. Decoding comes first because a deferred picture has
// no pixels to look at, and an empty buffer would count as opaque.
bool Sprite::Opaque() const {
    if (!encoded.empty()) Decode();
    if (opaqueVersion != version) {
        opaque = true;
        for (size_t i = 3; i < pixels.size() && opaque; i += 4) opaque = pixels[i] == 255;
        opaqueVersion = version;
    }
    return opaque;
}

std::shared_ptr<Sprite> Sprite::Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return std::make_shared<Sprite>(w, h, std::move(px), "solid");
}

// Needs 24 bytes: 8 of signature, 4 of chunk length, 4 of "IHDR", then width at offset 16 and
// height at 20.
std::optional<std::pair<uint32_t, uint32_t>> Sprite::PngSize(const std::string& bytes) {
    // The signature, then the IHDR chunk: length, "IHDR", width and height as big-endian 32-bit numbers.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Reads through unsigned char so bytes above 0x7f are not sign-extended. Bytes 00 00 07 80
    // give 7 * 256 + 128 = 1920.
    auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
    };
    return std::make_pair(be32(16), be32(20));
}

std::optional<std::pair<int, int>> Sprite::CheckedSize(const std::string& bytes, const std::string& name) {
    // Decoding allocates width × height × 4 bytes at once, so the size is checked from the header first.
    auto size = PngSize(bytes);
    if (!size) {
        log::Error("picture '{}' is not a PNG file", name);
        return std::nullopt;
    }
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the cap.
    // The limits on each side keep the casts to int below in range.
    if (uint64_t{size->first} * size->second > loadlimit::kMaxPicturePixels || size->first > 0x7fffffffu ||
        size->second > 0x7fffffffu) {
        log::Error("picture '{}' is {} x {} pixels, over the cap of {} pixels; refused", name, size->first,
                   size->second, loadlimit::kMaxPicturePixels);
        return std::nullopt;
    }
    // DecodePng hands the length to SDL as an int, so a longer file could not be described to it.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return std::make_pair(static_cast<int>(size->first), static_cast<int>(size->second));
}

bool Sprite::DecodePng(const std::string& bytes, const std::string& name, int& w, int& h,
                       std::vector<uint8_t>& px) {
    // SDL reads straight from `bytes` without copying, so the string has to stay alive until
    // loading is done. The 1 passed on the next line makes SDL_image close the stream, on failure
    // too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!loaded) {
        log::Error("picture '{}' cannot be decoded: {}", name, IMG_GetError());
        return false;
    }
    // ABGR8888 is R, G, B, A in memory on little-endian machines: the order the device uploads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the result is checked, so neither outcome leaks the source surface.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log::Error("picture '{}' cannot be converted: {}", name, SDL_GetError());
        return false;
    }
    w = rgba->w;
    h = rgba->h;
    px.assign(static_cast<size_t>(rgba->w) * rgba->h * 4, 0);
    // SDL may pad each row, so `pitch` can exceed width * 4; copying row by row drops the padding
    // and leaves the packed layout that Opaque steps through.
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    rgba->w * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& bytes, const std::string& name) {
    if (!CheckedSize(bytes, name)) return nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!DecodePng(bytes, name, w, h, px)) return nullptr;
    return std::make_shared<Sprite>(w, h, std::move(px), name);
}

std::shared_ptr<Sprite> Sprite::FromPngDeferred(std::string bytes, const std::string& name) {
    auto size = CheckedSize(bytes, name);
    if (!size) return nullptr;
    // Built as 0 x 0 so the constructor allocates no pixels; the header's size is set directly
    // afterwards, and layout can use it before any decoding.
    auto s = std::make_shared<Sprite>(0, 0, std::vector<uint8_t>{}, name);
    s->width = size->first;
    s->height = size->second;
    s->encoded = std::move(bytes);
    return s;
}

// Runs from the const accessors and fills mutable fields. `version` stays put, since the picture
// is the same one, only now unpacked. The file moves into a local, so its memory goes on return
// and a failed decode is not tried again.
void Sprite::Decode() const {
    std::string file = std::move(encoded);
    // A moved-from string has an unspecified value, and Deferred() depends on this one being
    // empty.
    encoded.clear();
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // The header promised this size; anything else (a damaged file) draws as nothing rather than out of
    // the bounds the layout was given.
    bool decoded = DecodePng(file, name, w, h, px);
    if (decoded && w == width && h == height) {
        pixels = std::move(px);
        return;
    }
    if (decoded) log::Error("picture '{}' decodes to {} x {}, not the {} x {} of its header", name, w, h, width, height);
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

}  // namespace rf
