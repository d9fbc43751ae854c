#pragma once
// What the player sees and hears in a browser: the page's canvas through SDL's WebGL renderer, filling the
// window at any shape and following resizes and rotation (the page sizes the canvas; SDL follows it),
// touch and keys through the same pointer routing as on desktop, audio once the page may play it, and
// one frame per call of the browser's frame callback with real frame times.
#include <memory>

#include "app/Options.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiRenderer.h"

namespace rf {

class RenderDevice;
class Runtime;
class SdlInput;
class StartupReport;

class WebPresentation {
  public:
    explicit WebPresentation(const Options& options);
    ~WebPresentation();
    WebPresentation(const WebPresentation&) = delete;
    WebPresentation& operator=(const WebPresentation&) = delete;

    /// Opens the canvas and hooks render, input and audio into the runtime; false when no renderer works.
    bool Attach(Runtime& runtime);
    /// Runs one frame; false once the game asks to quit.
    bool Step(Runtime& runtime);
    void SetStartupReport(StartupReport* report) { startup = report; }

  private:
    Options options;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SdlInput> input;
    RenderSystem render;
    UiRenderer ui;
    PointerRouter router;
    Runtime* runtime = nullptr;
    StartupReport* startup = nullptr;
    double last = 0;
    bool first = true;
    bool audioOpen = false;
};

}  // namespace rf
