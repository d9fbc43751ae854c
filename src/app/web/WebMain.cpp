// ragfight in a browser: the same composition as the desktop main, with the services of the browser
// (the preference store on the page's storage, requests through fetch) and the frame loop driven by the
// browser's frame callback instead of a loop of our own. The command line comes from the page's address
// (?autoplay&seed=3 is --autoplay --seed 3; see shell.html).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/StartupReport.h"
#include "app/TuningSetup.h"
#include "app/web/WebPresentation.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Tuning.h"
#include "screens/AutoPlayer.h"
#include "match/Game.h"
#include "screens/GameRegistration.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/web/BrowserPreferenceStore.h"
#include "startup/LoadingController.h"
#include "startup/StartGuard.h"
#include "startup/StartupTypes.h"

using namespace rf;

namespace {

// The content preloaded with the page, and a folder of the page's memory for the bundle download cache.
constexpr const char* kDataFolder = "/data";
constexpr const char* kProfileFolder = "/profile";

// Everything lives on the heap: main returns to the browser and its stack is reused by later calls.
struct WebGame {
    StartupReport startup;
    Options options;
    std::unique_ptr<BrowserPreferenceStore> prefs;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<BundleCache> bundles;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<WebPresentation> presentation;
};

WebGame* gGame = nullptr;

// The page's address is the command line, and anyone can send a link: a configuration address from it is
// taken only from the page's own origin, so a link cannot point the game at someone else's content.
EM_JS(int, rf_same_origin, (const char* url), {
    try {
        return new URL(UTF8ToString(url), location.href).origin === location.origin ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

void Frame(void*) {
    if (!gGame->presentation->Step(*gGame->runtime)) {
        // The game asked to quit: a page cannot close itself, so the last frame stays.
        if (!gGame->prefs->Flush()) log::Error("some saved data could not be written before closing");
        StartGuard::Release();  // ending on its own is no crash
        emscripten_cancel_main_loop();
    }
}

// Saves what can be saved when the page goes away or is hidden (a phone may end a hidden tab unannounced).
const char* OnUnload(int, const void*, void*) {
    if (gGame && gGame->prefs && !gGame->prefs->Flush())
        log::Error("some saved data could not be written before the page closed");
    return nullptr;
}
EM_BOOL OnHidden(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) OnUnload(0, nullptr, nullptr);
    return EM_FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    gGame = new WebGame();
    WebGame& g = *gGame;
    if (auto exitCode = ParseOptions(argc, argv, g.options)) return *exitCode;
    TuningRegistry& tuning = TuningRegistry::Get();
    RegisterTuning(tuning);
    if (!g.options.configUrl.empty() && !rf_same_origin(g.options.configUrl.c_str())) {
        log::Warning("--config-url {} is not on this page's own site; using the built-in address", g.options.configUrl);
        g.options.configUrl.clear();
    }
    if (g.options.headless || g.options.simulate > 0 || !g.options.drill.empty() || !g.options.uiScript.empty() ||
        !g.options.screenshot.empty() || g.options.frames >= 0)
        log::Warning("--headless, --simulate, --drill, --ui-script, --screenshot and --frames are desktop options; "
                     "the browser ignores them");
    const Options& options = g.options;
    std::error_code ec;
    std::filesystem::create_directories(kProfileFolder, ec);

    g.prefs = std::make_unique<BrowserPreferenceStore>();
    g.physics = std::make_unique<PhysicsWorld>();
    g.bundles = std::make_unique<BundleCache>(std::string(kProfileFolder) + "/bundles");
    SetPrefs(g.prefs.get());
    SetDownloadCache(g.bundles.get());
    SetShippedBundleFolder(std::string(kDataFolder) + "/bundles");
    // The page owns its storage as a desktop copy owns its profile (the download cache is the page's memory).
    StartGuard::Arm(true);

    g.runtime = std::make_unique<Runtime>();
    Runtime& runtime = *g.runtime;
    runtime.assets().AddSource(std::make_shared<FolderSource>(kDataFolder));
    if (std::string refused = LoadTuning(tuning, runtime.assets(), options.tunes); !refused.empty()) {
        log::Error("{}", refused);
        return 2;
    }
    runtime.ApplySettings(ProjectSettings::Load(runtime.assets()));
    Random::Global().Seed(options.seed);
    LoadingController::configUrl = options.configUrl.empty() ? runtime.settings().configUrl : options.configUrl;
    RegisterGameTypes(runtime.assets());
    RegisterStartupTypes();
    runtime.SetPhysics(g.physics.get());
    g.startup.Mark("services");

    Game::startInGameplay = options.play || options.autoplay;
    std::string scene = options.scene.empty() ? runtime.settings().startScene : options.scene;
    if (!runtime.LoadScene(scene)) return 1;
    g.startup.Mark("scene load");
    if (options.autoplay) {
        runtime.onFrameEnd = [&runtime, attached = false]() mutable {
            if (attached) return;
            if (Game* game = Game::In(runtime.scene())) attached = AutoPlayer::AttachTo(game) != nullptr;
        };
    }

    g.presentation = std::make_unique<WebPresentation>(options);
    g.presentation->SetStartupReport(&g.startup);
    if (!g.presentation->Attach(runtime)) return 1;

    emscripten_set_beforeunload_callback(nullptr, OnUnload);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnHidden);
    // 0: the browser's own frame callback paces the loop (the display's rate).
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
