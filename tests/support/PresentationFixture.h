#pragma once
// A runtime over the built data folder with the presentation types registered, and an offscreen
// renderer whose frames tests read back pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "engine/AssetSource.h"
#include "engine/Runtime.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiRenderer.h"

namespace rf::test {

struct Pixel {
    int r, g, b, a;
};

class PresentationFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Draws the scene into the offscreen target of the given size and keeps the pixels.
    void Draw(int width, int height);
    /// Pixel at a screen point (origin bottom-left, y up) of the last drawn frame.
    Pixel At(int x, int y) const;
    /// True when the pixel is within `tolerance` of the colour on every channel.
    static bool Near(Pixel p, Pixel want, int tolerance = 12);
    /// Contrast ratio of two colours by the web's accessibility rule: 1 (same) to 21 (black on white).
    static double Contrast(Pixel a, Pixel b);

    Scene& scene() { return runtime->scene(); }
    GameObject* MakeCamera(float size = 5, Color background = Color::Black());

    std::unique_ptr<Runtime> runtime;
    RenderDevice* device = nullptr;  ///< shared by every test of the program
    RenderSystem render;
    UiRenderer ui;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

}  // namespace rf::test
