/*
 * Runs the frame loop and joins the runtime to a render device, input, audio and an optional UI
 * script. Attach comes first: it settles whether the run has a window or is headless and hands the
 * renderer and input to the runtime as raw pointers, which the destructor takes back. Run then
 * steps the runtime once per pass, choosing the frame time, whether the frame goes to the screen
 * or to an image, and how long to wait. The headless flag can change during Attach, so later code
 * reads it instead of the options.
 */
#include "app/Presentation.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/StartupReport.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"

namespace rf {

Presentation::Presentation(const Options& o) : options(o), headless(o.headless) {}

// The runtime holds plain pointers to members of this object, so they are cleared before those
// members go. The runtime must still be alive here; main declares it earlier, so it is destroyed
// later.
Presentation::~Presentation() {
    if (runtime) {
        runtime->SetRender(nullptr);
        runtime->SetInput(nullptr);
    }
    AudioSystem::Get().Close();
}

Presentation::Size Presentation::ShotSize() const {
    return options.sizeGiven ? Size{options.width, options.height} : Size{1920, 1080};
}

bool Presentation::OpenScreenshotTarget() {
    if (!device) device = RenderDevice::OpenOffscreen(ShotSize().width, ShotSize().height);
    log::Info("offscreen renderer: {}", device->RendererName());
    return true;
}

void Presentation::Attach(Runtime& rt) {
    runtime = &rt;
    render.AddOverlay(&ui);
    render.debugDraw = options.debugDraw;
    // Collider outlines, joint anchors and the last step's contacts, from the world of the game.
    render.debugLineSource = [](std::vector<DebugLine>& out) {
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->DebugLines(out);
    };
    if (!headless) {
        WindowSettings ws;
        ws.fullscreen = options.fullscreen;
        ws.width = options.width;
        ws.height = options.height;
        std::string why;
        device = RenderDevice::OpenWindow(ws, &why);
        if (!device) {
            log::Warning("{}; running headless", why);
            // From here the run behaves as if headless had been asked for: fixed frame times, no
            // SdlInput or audio, and 600 frames when neither a count nor a script is given.
            headless = true;
        }
    }
    if (headless) {
        // Nothing to show: draw only the frame a screenshot asks for.
        if (!options.screenshot.empty()) OpenScreenshotTarget();
        render.SetDrawing(false);
        // The screen is the size of the shot to come even before a script asks for it, so the match is
        // framed and laid out for that shape from the first frame.
        Screen::Set(device ? device->Width() : ShotSize().width, device ? device->Height() : ShotSize().height);
    } else {
        log::Info("window renderer: {}", device->RendererName());
        if (startup) startup->Mark("window and context");
        input = std::make_unique<SdlInput>();
        input->onPointer = [this](const PointerEvent& e) {
            if (runtime) router.Handle(runtime->scene(), e);
        };
        rt.SetInput(input.get());
        AudioSystem::Get().Open();
        if (startup) startup->Mark("input and audio");
        Screen::Set(device->Width(), device->Height());
    }
    if (script) {
        // The script's presses enter each frame where the window's would, through the same router.
        script->inner = input.get();
        script->onPointer = [this](const PointerEvent& e) {
            if (runtime) router.Handle(runtime->scene(), e);
        };
        rt.SetInput(&*script);
    }
    render.SetDevice(device.get());
    rt.SetRender(&render);
}

// An explicit count wins, even 0. Otherwise a headless run without a script stops after 600
// frames, while a window or a script runs until something quits.
int Presentation::FramesToRun() const {
    if (options.frames >= 0) return options.frames;
    return headless && !script ? 600 : -1;
}

int Presentation::Run(Runtime& rt) {
    using Clock = std::chrono::steady_clock;
    // At least 1, so a target of zero or less cannot divide by zero below.
    const int target = std::max(1, Time::Get().targetFrameRate);
    const float fixedFrame = 1.0f / static_cast<float>(target);
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    int frames = FramesToRun();
    bool wantShot = !options.screenshot.empty();
    // With 600 frames the shot falls on index 599; with no fixed count (-1) it falls on the first
    // frame, index 0.
    int shotFrame = frames > 0 ? frames - 1 : 0;  // frame N is the last of N frames
    bool shotDone = false;
    int result = 0;

    auto last = Clock::now();
    auto deadline = last + period;
    float lastDt = 0;
    for (int i = 0; frames < 0 || i < frames; ++i) {
        std::string shotPath = options.screenshot;
        bool shootNow = wantShot && !shotDone && i == shotFrame;
        if (script) {
            UiScript::Frame step = script->BeforeFrame(rt.scene(), lastDt, std::cout, std::cerr);
            // Quitting here skips the frame altogether, so a script's last step runs no further
            // game time.
            if (step.quit) {
                result = std::max(result, step.exitCode);
                break;
            }
            if (!step.shot.empty()) shotPath = step.shot, shootNow = true;
        }
        // A headless script run without a screenshot option has no device until its first shot.
        if (shootNow && !device) OpenScreenshotTarget(), render.SetDevice(device.get());
        if (headless) render.SetDrawing(shootNow);
        render.SetToTarget(shootNow);
        render.SetPresent(!shootNow);

        float dt = fixedFrame;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        bool running = rt.Frame(dt);
        lastDt = dt;

        if (shootNow) {
            // Set before the save is tried, so a failed write is not repeated on later frames; it
            // only turns the exit code to 1.
            if (shotPath == options.screenshot) shotDone = true;
            if (device->SavePng(shotPath))
                log::Info("screenshot of frame {} written to {}", i + 1, shotPath);
            else
                result = 1;
            // Presenting was switched off for this frame, so the window gets it only after the
            // image has been read.
            if (!headless) device->Present();
        }
        if (i == 0 && !headless && startup) {
            startup->Mark("first frame");
            log::Info("{}", startup->Line());
        }
        if (!running) break;
        if (!headless) {
            if (Input::GetKeyDown(KeyCode::F11)) device->ToggleFullscreen();
            // Vsync paces where the display allows; the deadline keeps 60 frames a second on faster
            // displays and without vsync.
            auto now = Clock::now();
            if (now < deadline) std::this_thread::sleep_until(deadline);
            // A late frame moves the deadline to now instead of leaving it behind. With a 16 ms
            // period, finishing 50 ms late would otherwise put the next deadline 34 ms in the
            // past, and several frames would run unpaced to catch up.
            deadline = std::max(deadline + period, Clock::now());
        }
    }
    if (wantShot && !shotDone && !script) {
        log::Error("no frame was drawn for the screenshot '{}'", options.screenshot);
        result = 1;
    }
    return result;
}

}  // namespace rf
