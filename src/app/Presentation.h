#pragma once
// What the player sees and hears around the frame loop: the window (or an offscreen target for
// screenshots), the renderer with the UI on top, input with pointer routing, audio, frame pacing and
// the screenshot.
//
// Window: a resizable window (F11 toggles full screen), frames paced to the target frame rate with
// vsync where available, real frame times. Headless (or when no window can open): exact fixed frame
// times, no sleeping, no input or audio, and nothing drawn except the screenshot frame.
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiScript.h"

namespace rf {

class RenderDevice;
class Runtime;
class SdlInput;
class StartupReport;

class Presentation {
  public:
    explicit Presentation(const Options& options);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    /// Opens the window, or prepares a headless run; hooks render and input into the runtime.
    void Attach(Runtime& runtime);
    /// Drives the screens from `script` (before Attach); the run ends with the script.
    void UseScript(UiScript script) { this->script = std::move(script); }
    /// Runs frames until quit or `frames` (-1: until quit; headless defaults to 600). 0 on success,
    /// 1 when the screenshot could not be written.
    int Run(Runtime& runtime);

    bool Headless() const { return headless; }
    /// Stages of the start-up to mark; the report's line is written once the first frame is in a window.
    void SetStartupReport(StartupReport* report) { startup = report; }
    RenderSystem& Renderer() { return render; }

  private:
    struct Size {
        int width, height;
    };
    /// A headless screenshot's size: --size, or 1920x1080.
    Size ShotSize() const;
    bool OpenScreenshotTarget();
    int FramesToRun() const;

    Options options;
    bool headless = false;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SdlInput> input;
    RenderSystem render;
    UiRenderer ui;
    PointerRouter router;
    std::optional<UiScript> script;
    Runtime* runtime = nullptr;
    StartupReport* startup = nullptr;
};

}  // namespace rf
