/*
 * Lets tests draw a scene offscreen and check the colours that come out. SetUp builds a new
 * runtime over the data folder and puts the UI on top of the renderer; Draw renders at a chosen
 * size and stores the pixels, which At reads. Near and Contrast then judge those colours. The
 * render device is shared by the whole program, so each drawing sizes it again.
 */
#include "support/PresentationFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/Camera.h"
#include "platform/ui/PresentationTypes.h"
#include "platform/render/Screen.h"

namespace rf::test {

void PresentationFixture::SetUp() {
    runtime = std::make_unique<Runtime>();
    runtime->assets().AddSource(std::make_shared<FolderSource>(RAGFIGHT_DATA_DIR));
    RegisterPresentationTypes(runtime->assets());
    render.AddOverlay(&ui);
}

void PresentationFixture::TearDown() {
    // The renderer lets go of the device, which itself stays open for the next test.
    render.SetDevice(nullptr);
    runtime.reset();
    Screen::Set(1920, 1080);
}

// One offscreen context for the whole test program: opening one per test is slow, and closing the last
// unloads the GL driver, whose own allocations the leak checker then reports as ours.
static RenderDevice* SharedDevice(int w, int h) {
    // Only the first call's size is used here; release gives up ownership, so the device is never
    // closed.
    static RenderDevice* shared = RenderDevice::OpenOffscreen(w, h).release();
    return shared;
}

void PresentationFixture::Draw(int w, int h) {
    if (!device) device = SharedDevice(w, h);
    device->ResizeOffscreen(w, h);
    render.SetDevice(device);
    render.SetPresent(false);
    render.Render(scene());
    ASSERT_TRUE(device->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, w);
    ASSERT_EQ(height, h);
}

Pixel PresentationFixture::At(int x, int y) const {
    // Rows are stored top first while y counts up: with height 100, y 0 reads row 99. Points
    // outside give -1, a value no stored byte has.
    int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return {-1, -1, -1, -1};
    const uint8_t* p = pixels.data() + (static_cast<size_t>(row) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared.
bool PresentationFixture::Near(Pixel p, Pixel want, int tol) {
    return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol;
}

double PresentationFixture::Contrast(Pixel a, Pixel b) {
    auto luminance = [](Pixel p) {
        auto lin = [](int v) {
            double c = v / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(p.r) + 0.7152 * lin(p.g) + 0.0722 * lin(p.b);
    };
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so argument order does not matter: black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

GameObject* PresentationFixture::MakeCamera(float size, Color background) {
    GameObject* o = scene().CreateObject("Camera");
    o->tag = "MainCamera";
    o->transform.SetPosition({-10, 0, 0});
    o->transform.SetRotation(Quat::Euler(0, 90, 0));
    auto* c = o->AddComponent<Camera>();
    c->size = size;
    c->backgroundColor = background;
    return o;
}

}  // namespace rf::test
