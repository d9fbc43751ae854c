#pragma once
// A picture in memory: RGBA8 pixels, top row first. Loaded from PNG by the asset loader, or drawn in code
// (text labels render into one). The render device uploads it on first use and again when `version` moves.
// The asset loader keeps the PNG file and decodes it when the pixels are first wanted, so a run that never
// draws a picture (headless) never decodes it; its size comes from the file's header at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace rf {

class Sprite : public std::enable_shared_from_this<Sprite> {
  public:
    Sprite(int width, int height, std::vector<uint8_t> rgba, std::string name = {});

    /// Decodes PNG bytes; null (with an error line naming `name`) when they are not a picture or it has more
    /// pixels than loadlimit::kMaxPicturePixels.
    static std::shared_ptr<Sprite> FromPng(const std::string& bytes, const std::string& name);
    /// Checks the PNG header as FromPng does (null with an error line when it fails) and decodes on the
    /// first Pixels() or Opaque(). A file that turns out not to decode gives transparent pixels of its size,
    /// with an error line.
    static std::shared_ptr<Sprite> FromPngDeferred(std::string bytes, const std::string& name);
    /// Width and height from a PNG file's header, without decoding; nothing when it is not a PNG file.
    static std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& bytes);
    /// A plain picture of one colour.
    static std::shared_ptr<Sprite> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const {
        if (!encoded.empty()) Decode();
        return pixels;
    }
    /// True until a deferred picture has been decoded.
    bool Deferred() const { return !encoded.empty(); }
    /// Replaces the pixels (same or new size) and marks the upload stale.
    void SetPixels(int w, int h, std::vector<uint8_t> rgba);
    const std::string& Name() const { return name; }
    /// Unique for the process; the render device keys its textures on it.
    uint64_t Id() const { return id; }
    uint32_t Version() const { return version; }
    /// True when every pixel is fully opaque (such pictures draw without blending).
    bool Opaque() const;

  private:
    /// Header checks shared by the loaders: the size when the picture may be decoded.
    static std::optional<std::pair<int, int>> CheckedSize(const std::string& bytes, const std::string& name);
    /// Decodes PNG bytes to RGBA; false with an error line.
    static bool DecodePng(const std::string& bytes, const std::string& name, int& w, int& h,
                          std::vector<uint8_t>& out);
    void Decode() const;

    int width, height;
    mutable std::vector<uint8_t> pixels;
    mutable std::string encoded;  // a PNG file not decoded yet
    std::string name;
    uint64_t id;
    uint32_t version = 1;
    mutable uint32_t opaqueVersion = 0;
    mutable bool opaque = false;
};

}  // namespace rf
