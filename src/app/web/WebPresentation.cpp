#include "app/web/WebPresentation.h"

#include <emscripten.h>

#include <algorithm>

#include "app/StartupReport.h"
#include "app/web/WebHooks.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"

namespace rf {

namespace {

// The canvas's size on the page, in CSS pixels (the page makes it fill the window).
EM_JS(int, rf_canvas_css_width, (), { return Math.max(1, Math.round(Module.canvas.clientWidth)); });
EM_JS(int, rf_canvas_css_height, (), { return Math.max(1, Math.round(Module.canvas.clientHeight)); });
EM_JS(void, rf_mark_first_frame, (), {
    Module.rfFirstFrameAt = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame(Module.rfFirstFrameAt);
});

}  // namespace

WebPresentation::WebPresentation(const Options& o) : options(o) {}

WebPresentation::~WebPresentation() {
    if (runtime) {
        runtime->SetRender(nullptr);
        runtime->SetInput(nullptr);
    }
    AudioSystem::Get().Close();
}

bool WebPresentation::Attach(Runtime& rt) {
    runtime = &rt;
    render.AddOverlay(&ui);
    render.debugDraw = options.debugDraw;
    render.debugLineSource = [](std::vector<DebugLine>& out) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->DebugLines(out);
    };
    WindowSettings ws;
    ws.width = options.sizeGiven ? options.width : rf_canvas_css_width();
    ws.height = options.sizeGiven ? options.height : rf_canvas_css_height();
    ws.fullscreen = false;  // a page may enter full screen only from a gesture: the page's button does it
    std::string why;
    device = RenderDevice::OpenWindow(ws, &why);
    if (!device) {
        log::Error("no renderer in this browser: {}", why);
        return false;
    }
    log::Info("window renderer: {}", device->RendererName());
    if (startup) startup->Mark("window and context");
    input = std::make_unique<SdlInput>();
    input->onPointer = [this](const PointerEvent& e) {
        if (runtime) router.Handle(runtime->scene(), e);
    };
    rt.SetInput(input.get());
    // The browser keeps the sound suspended until the first touch or key, when the page resumes it.
    audioOpen = AudioSystem::Get().Open();
    if (startup) startup->Mark("input and audio");
    Screen::Set(device->Width(), device->Height());
    render.SetDevice(device.get());
    rt.SetRender(&render);
    web_hooks::Install(rt, *device);
    last = emscripten_get_now();
    return true;
}

bool WebPresentation::Step(Runtime& rt) {
    const double now = emscripten_get_now();
    // A hidden tab gets no frames; coming back is one ordinary frame, not a leap of the game's clock.
    float dt = static_cast<float>(std::min(now - last, 250.0) / 1000.0);
    if (first) dt = 1.0f / static_cast<float>(std::max(1, Time::Get().targetFrameRate));
    last = now;
    render.SetToTarget(false);
    render.SetPresent(true);
    bool running = rt.Frame(dt);
    web_hooks::CountFrame(emscripten_get_now() - now);
    if (first) {
        first = false;
        rf_mark_first_frame();
        if (startup) {
            startup->Mark("first frame");
            log::Info("{}", startup->Line());
        }
    }
    if (Input::GetKeyDown(KeyCode::F11)) device->ToggleFullscreen();
    return running;
}

}  // namespace rf
