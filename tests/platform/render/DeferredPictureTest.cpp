// Pictures from the asset loader are decoded when their pixels are first wanted: a headless run never
// decodes what it never draws, yet sizes, missing files and refused headers are known at load.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Font.h"
#include "support/PresentationFixture.h"

namespace rf {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kCircle = RAGFIGHT_DATA_DIR "/sprites/circle.png";

}  // namespace

TEST(DeferredPicture, DecodesOnFirstUseToTheSamePixels) {
    const std::string png = ReadFile(kCircle);
    auto eager = Sprite::FromPng(png, "circle");
    auto lazy = Sprite::FromPngDeferred(png, "circle");
    ASSERT_TRUE(eager && lazy);
    EXPECT_TRUE(lazy->Deferred());
    EXPECT_EQ(lazy->Width(), eager->Width());
    EXPECT_EQ(lazy->Height(), eager->Height());
    EXPECT_TRUE(lazy->Deferred()) << "the size alone does not decode";
    EXPECT_EQ(lazy->Opaque(), eager->Opaque());
    EXPECT_FALSE(lazy->Deferred());
    EXPECT_EQ(lazy->Pixels(), eager->Pixels());
}

TEST(DeferredPicture, BadFilesAreRefusedAtLoadOrDrawNothingAtTheirSize) {
    EXPECT_EQ(Sprite::FromPngDeferred("GIF89a not a png", "bad.gif"), nullptr);
    EXPECT_NE(log::LastLine().find("bad.gif"), std::string::npos) << log::LastLine();
    // A good header over a damaged body: the size holds, the pixels come out transparent, and a line says so.
    std::string png = ReadFile(kCircle);
    ASSERT_GT(png.size(), 64u);
    for (size_t i = 40; i < png.size(); ++i) png[i] = static_cast<char>(0x5a);
    auto damaged = Sprite::FromPngDeferred(png, "damaged.png");
    ASSERT_NE(damaged, nullptr);
    const int w = damaged->Width(), h = damaged->Height();
    ASSERT_EQ(damaged->Pixels().size(), static_cast<size_t>(w) * h * 4);
    for (uint8_t v : damaged->Pixels()) ASSERT_EQ(v, 0);
    EXPECT_NE(log::LastLine().find("damaged.png"), std::string::npos) << log::LastLine();
}

TEST(DeferredPicture, FontsAreCheckedAtLoadAndOpenedAtFirstSize) {
    EXPECT_EQ(Font::FromBytes("not a font at all", "fonts/bad.ttf"), nullptr);
    auto font = Font::FromBytes(ReadFile(RAGFIGHT_DATA_DIR "/fonts/DejaVuSans.ttf"), "fonts/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->LineHeight(20), 15);
}

class DeferredDrawing : public test::PresentationFixture {};

TEST_F(DeferredDrawing, OnlyDrawnPicturesAreDecoded) {
    MakeCamera(5);
    std::shared_ptr<Sprite> shown = runtime->assets().Load<Sprite>("sprites/circle.png");
    std::shared_ptr<Sprite> hidden = runtime->assets().Load<Sprite>("sprites/head.png");
    ASSERT_TRUE(shown && hidden);
    EXPECT_TRUE(shown->Deferred() && hidden->Deferred());
    GameObject* a = scene().CreateObject("shown");
    a->AddComponent<SpriteRenderer>()->sprite = shown;
    GameObject* b = scene().CreateObject("hidden");
    b->AddComponent<SpriteRenderer>()->sprite = hidden;
    b->SetActive(false);
    runtime->Frame(1.0f / 60);  // a frame with nothing drawing decodes nothing
    EXPECT_TRUE(shown->Deferred());
    Draw(64, 64);
    EXPECT_FALSE(shown->Deferred());
    EXPECT_TRUE(hidden->Deferred());
}

}  // namespace rf
