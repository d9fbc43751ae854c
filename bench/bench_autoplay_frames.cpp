// Frame time of a quick-play fight that the computer plays on the player's side too, drawn every frame
// through SDL's OpenGL renderer into an offscreen target: the desktop side of the browser benchmark
// (bench/web-bench.mjs), which times the same frames in headless Chromium. A frame is timed from the start
// of Runtime::Frame to its end, the drawing handed to the driver but not waited for, as in the browser.
//
//   ./build/bench/bench_autoplay_frames [seconds=60] [width=1200] [height=540] [seed=1]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/RuntimeBuilder.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "match/AutoPlayer.h"
#include "match/Game.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiRenderer.h"

using namespace rf;

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 60;
    const int width = argc > 2 ? std::max(64, std::atoi(argv[2])) : 1200;
    const int height = argc > 3 ? std::max(64, std::atoi(argv[3])) : 540;
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    log::SetQuiet(true);

    PhysicsWorld world;
    Runtime runtime;
    RuntimeOptions build;
    build.content = {RAGFIGHT_DATA_DIR};
    build.seed = seed;
    build.startupTypes = true;
    BuildRuntime(runtime, world, build);

    auto device = RenderDevice::OpenOffscreen(width, height);
    RenderSystem render(device.get());
    UiRenderer ui;
    render.AddOverlay(&ui);
    render.SetPresent(false);
    runtime.SetRender(&render);
    Screen::Set(width, height);

    Game::startInGameplay = true;
    if (!runtime.LoadScene("gameplay")) return 1;
    runtime.onFrameEnd = [attached = false]() mutable {
        if (!attached)
            if (Game* game = Game::instance.Get()) attached = AutoPlayer::AttachTo(game) != nullptr;
    };

    using Clock = std::chrono::steady_clock;
    const float dt = 1.0f / 60.0f;
    const int frames = static_cast<int>(seconds * 60);
    std::vector<double> ms;
    ms.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        runtime.Frame(dt);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double sum = 0;
    for (double m : ms) sum += m;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double p99 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
    std::printf("autoplay fight %dx%d on %s: %d frames, mean ms %.3f p99 ms %.3f\n", width, height,
                device->RendererName().c_str(), frames, sum / static_cast<double>(frames), p99);
    return 0;
}
