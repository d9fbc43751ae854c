/*
 * Loads fonts and measures and wraps text with SDL_ttf. FromBytes checks only the file's tag and
 * keeps the bytes; At opens a face for each pixel size on demand and caches it in `faces`. The
 * measuring methods go through At, and Wrap builds on LineWidth, so text that is measured opens
 * the face too.
 */
#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace rf {

static bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        log::Error("text library failed to start: {}", TTF_GetError());
        return false;
    }
    return true;
}

// A TrueType or OpenType file starts with its version tag; the face itself is read at the first size
// asked for, so a run that draws no text never opens it.
static bool LooksLikeFont(const std::string& b) {
    if (b.size() < 12) return false;
    // The length is given explicitly below because the first tag contains zero bytes, which would
    // end an ordinary C string early.
    const std::string tag = b.substr(0, 4);
    return tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}

std::shared_ptr<Font> Font::FromBytes(std::string data, const std::string& name) {
    if (!LooksLikeFont(data)) {
        log::Error("font '{}' cannot be read: not a TrueType or OpenType file", name);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->bytes = std::move(data);
    f->name = name;
    return f;
}

std::shared_ptr<Font> Font::Default() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().assets().Load<Font>("fonts/DejaVuSans.ttf");
}

Font::~Font() {
    // Once the library has shut down, its faces can no longer be closed through it, so they are
    // left alone.
    if (TTF_WasInit() <= 0) return;
    for (auto& [size, face] : faces)
        if (face) TTF_CloseFont(face);
}

TTF_Font* Font::At(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = faces.find(pixelSize);
    if (it != faces.end()) return it->second;
    // A failure is cached as null too, so each size is tried and reported once, not on every
    // measurement.
    if (!EnsureTtf()) return faces[pixelSize] = nullptr;
    // The stream reads from `bytes` without a copy, and the open face goes on using it, so `bytes`
    // must stay unchanged while a face is open. The 1 below hands the stream over to the library
    // to close.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!face) log::Error("font '{}' cannot be read at {} px: {}", name, pixelSize, TTF_GetError());
    faces[pixelSize] = face;
    return face;
}

int Font::LineWidth(const std::string& line, int pixelSize) {
    TTF_Font* f = At(pixelSize);
    if (!f || line.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, line.c_str(), &w, &h);
    return w;
}

int Font::LineHeight(int pixelSize) {
    TTF_Font* f = At(pixelSize);
    // Without a face the pixel size stands in, so lines still get a height.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

// Splits at newlines, then fills each line greedily. Empty text gives one empty line, and a
// trailing newline adds an empty last line. Without a face each width is 0, so only newlines
// break.
std::vector<std::string> Font::Wrap(const std::string& text, int pixelSize, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            // `<=` lets an empty paragraph, or the empty word after a trailing space, through
            // once; substr accepts a start equal to the size.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                // With words 20 px wide, spaces 5 and a limit of 50, "aa bb" measures 45 and fits;
                // adding "cc" makes 70, so "aa bb" is stored and "cc" starts the next line. The
                // empty test lets an overlong word stand alone rather than push a blank line
                // before it.
                if (!line.empty() && LineWidth(candidate, pixelSize) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace rf
