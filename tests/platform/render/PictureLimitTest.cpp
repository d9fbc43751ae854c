// A picture's size is read from its header before decoding: a small file can claim 20000 x 20000 pixels
// and decoding it would take gigabytes at once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/LoadLimits.h"
#include "engine/Log.h"
#include "platform/render/Sprite.h"

namespace rf {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The PNG with its header's width and height replaced (the header's checksum then fails, which a
/// decoder notices only after it has allocated).
std::string WithSize(std::string png, uint32_t w, uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

}  // namespace

TEST(PictureLimit, PicturesOverThePixelCapAreRefusedUndecoded) {
    const std::string png = ReadFile(RAGFIGHT_DATA_DIR "/sprites/circle.png");
    ASSERT_GT(png.size(), 24u);
    auto size = Sprite::PngSize(png);
    ASSERT_TRUE(size.has_value());
    auto sprite = Sprite::FromPng(png, "circle");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(sprite->Width()), size->first);
    EXPECT_EQ(static_cast<uint32_t>(sprite->Height()), size->second);

    const std::pair<uint32_t, uint32_t> tooLarge[] = {
        {20000, 20000}, {4097, 4096}, {1, 0x7fffffffu}, {0xffffffffu, 0xffffffffu}, {0x80000000u, 1}};
    for (auto [w, h] : tooLarge) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_EQ(Sprite::FromPng(WithSize(png, w, h), "huge.png"), nullptr);
        EXPECT_NE(log::LastLine().find("huge.png"), std::string::npos) << log::LastLine();
        EXPECT_NE(log::LastLine().find("over the cap"), std::string::npos) << log::LastLine();
    }
    // Not a PNG at all, or cut before the header ends.
    for (const std::string& bad : {std::string("GIF89a"), png.substr(0, 20), std::string()})
        EXPECT_EQ(Sprite::FromPng(bad, "bad.png"), nullptr);
}

}  // namespace rf
