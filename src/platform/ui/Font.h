#pragma once
// A TrueType font asset. Keeps the file's bytes and opens the face at each pixel size on first use.
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rf {

class Font {
  public:
    /// Null (with an error line) when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::string bytes, const std::string& name);
    /// fonts/DejaVuSans.ttf from the running game's assets, or null.
    static std::shared_ptr<Font> Default();
    ~Font();

    /// The face at a pixel size (clamped to 1..512); null if the library refuses it.
    TTF_Font* At(int pixelSize);
    const std::string& Name() const { return name; }

    /// Width in pixels of one line of UTF-8 text.
    int LineWidth(const std::string& line, int pixelSize);
    int LineHeight(int pixelSize);
    /// Breaks text into lines at '\n' and, when maxWidth > 0, between words so no line exceeds it
    /// (a single word wider than the limit gets a line of its own).
    std::vector<std::string> Wrap(const std::string& text, int pixelSize, int maxWidth);

  private:
    Font() = default;
    std::string bytes;
    std::string name;
    std::map<int, TTF_Font*> faces;
};

}  // namespace rf
