// ragfight: composes the runtime with its systems and runs the frame loop, in a window or headless.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/Options.h"
#include "app/Paths.h"
#include "app/GameServices.h"
#include "app/Presentation.h"
#include "app/RuntimeBuilder.h"
#include "app/SceneFileSource.h"
#include "app/StartupReport.h"
#include "app/TuningSetup.h"
#include "drills/DrillRunner.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Tuning.h"
#include "screens/AutoPlayer.h"
#include "match/Game.h"
#include "match/VersusMatch.h"
#include "screens/LevelSimulator.h"
#include "screens/VersusSimulator.h"
#include "startup/LoadingController.h"
#include "platform/os/ProfileLock.h"
#include "platform/prefs/SqlitePreferenceStore.h"

using namespace rf;

int main(int argc, char** argv) {
    StartupReport startup;
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    TuningRegistry& tuning = TuningRegistry::Get();
    RegisterTuning(tuning);
    if (options.tuneList) {
        std::cout << tuning.ListText();
        return 0;
    }

    // Nothing can run without the content: say so before the profile is touched.
    std::string data = options.data.empty() ? ExecutableFolder() + "/data" : options.data;
    if (std::string problem = ContentFolderProblem(data); !problem.empty()) {
        log::Error("cannot read the content folder '{}': {}", data, problem);
        return 2;
    }
    // Tuning before anything is built from it; a refused --tune stops the run before the profile is touched.
    {
        Assets content;
        content.AddSource(std::make_shared<FolderSource>(data));
        if (std::string refused = LoadTuning(tuning, content, options.tunes); !refused.empty()) {
            std::fprintf(stderr, "%s\n", refused.c_str());
            return 2;
        }
    }

    std::string profile = options.profile.empty() ? DefaultProfileFolder() : options.profile;
    // A second copy on the same profile, or a profile that cannot be written, reads the saved progress and
    // keeps its own changes in memory: it never overwrites what the first copy saves.
    ProfileLock lock(profile);
    bool readOnly = lock.status() != ProfileLock::Status::Owner ||
                    !ProfileLock::Writable(SqlitePreferenceStore::PathIn(profile));
    switch (lock.status()) {
        case ProfileLock::Status::Owner:
            log::OpenFile(profile);
            if (readOnly)
                log::Warning("the saved data in {} is read-only: progress is shown, nothing is saved this session",
                             profile);
            else if (!lock.Reason().empty())
                log::Warning("{}; a second copy on this profile would go unnoticed", lock.Reason());
            break;
        case ProfileLock::Status::HeldByAnother:
            log::OpenFile(profile, log::FileMode::Append);
            log::Warning("another copy of the game is using the profile {}: this copy shows the saved progress but "
                         "keeps its own changes in memory only",
                         profile);
            break;
        case ProfileLock::Status::ReadOnly:
            log::Warning("the profile {} is read-only ({}): progress is shown, nothing is saved this session",
                         profile, lock.Reason());
            break;
    }

    // Services outlive the runtime: the scene's bodies and saves go before the world and the store.
    GameServices services(profile, data, readOnly);
    Runtime runtime;
    RuntimeOptions build;
    build.content = {data};
    build.seed = options.seed;
    build.startupTypes = true;
    BuildRuntime(runtime, services.Physics(), build);
    LoadingController::configUrl = options.configUrl.empty() ? runtime.settings().configUrl : options.configUrl;
    startup.Mark("services");

    // A drill builds its own flat map and prints one JSON line of measurements.
    if (!options.drill.empty()) return RunDrill(options.drill, options.seed, runtime, std::cout);

    // Versus rounds between computer seats, one line each.
    if (!options.versus.empty() && options.simulate > 0) {
        VersusSimulator::Settings vs;
        vs.rounds = options.simulate;
        vs.seed = options.seed;
        vs.seats = options.versus;
        vs.roundsToWin = options.firstTo;
        return VersusSimulator::Run(runtime, vs, std::cout);
    }

    // Levels played by the computer as fast as possible, one line each. A headless autoplay with no frame
    // count (what `make run` does without a display) is one such level.
    bool autoplayLevel = options.autoplay && options.headless && options.frames < 0 && options.screenshot.empty() &&
                         options.uiScript.empty() && options.scene.empty();
    if (options.simulate > 0 || autoplayLevel) {
        LevelSimulator::Settings sim;
        sim.levels = std::max(1, options.simulate);
        sim.seed = options.seed;
        sim.narrate = autoplayLevel;
        return LevelSimulator::Run(runtime, sim, std::cout);
    }

    // --play goes straight into a quick-play match, as the menu's play control would.
    Game::startInGameplay = options.play || options.autoplay;
    std::string scene = options.scene.empty() ? runtime.settings().startScene : options.scene;
    if (auto file = SceneFileSource::For(scene, runtime.assets())) runtime.assets().AddSource(file);
    if (!runtime.LoadScene(scene)) return 1;
    startup.Mark("scene load");
    if (!options.versus.empty()) {
        // Straight into a versus match once the match controller is there and has shown its menu once.
        runtime.onFrameEnd = [&runtime, &options, started = false]() mutable {
            if (started) return;
            Game* game = Game::In(runtime.scene());
            if (!game || !game->HasStarted()) return;
            started = true;
            VersusMatch& versus = VersusMatch::On(*game);
            versus.seats = options.versus;
            versus.roundsToWin = options.firstTo;
            if (!versus.Begin()) log::Error("--versus: the match could not start; staying on the menu");
        };
    }
    if (options.autoplay) {
        // The match controller may arrive later, when the start-up scene hands over to gameplay.
        runtime.onFrameEnd = [&runtime, attached = false, warned = false]() mutable {
            if (attached) return;
            if (Game* game = Game::In(runtime.scene())) {
                attached = AutoPlayer::AttachTo(game) != nullptr;
            } else if (!warned && runtime.ActiveSceneName() != "startup" && runtime.ActiveSceneName() != "startup_local") {
                warned = true;
                log::Warning("--autoplay needs the gameplay scene's match controller; playing without it");
            }
        };
    }

    // The window (or headless run) around the frame loop; headless frames have an exact fixed length.
    Presentation presentation(options);
    presentation.SetStartupReport(&startup);
    if (!options.uiScript.empty()) {
        std::string error;
        auto script = UiScript::Load(options.uiScript, error);
        if (!script) {
            log::Error("--ui-script: {}", error);
            return 2;
        }
        presentation.UseScript(std::move(*script));
    }
    presentation.Attach(runtime);
    int result = presentation.Run(runtime);
    log::Info("ran {} frames, {:.2f} s of game time", Time::Get().frameCount, Time::Get().time);
    return result;
}
