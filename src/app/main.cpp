// ragfight: composes the runtime with its systems and runs the frame loop, in a window or headless.
#include <cstdio>
#include <filesystem>

#include "app/Options.h"
#include "app/Paths.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

using namespace rf;

int main(int argc, char** argv) {
    Options options;
    if (auto exitCode = ParseOptions(argc, argv, options)) return *exitCode;

    std::string profile = options.profile.empty() ? DefaultProfileFolder() : options.profile;
    log::OpenFile(profile);
    std::string data = options.data.empty() ? ExecutableFolder() + "/data" : options.data;
    if (!std::filesystem::is_directory(data)) {
        log::Error("content folder '{}' not found", data);
        return 1;
    }

    Runtime runtime;
    runtime.assets().AddSource(std::make_shared<FolderSource>(data));
    runtime.ApplySettings(ProjectSettings::Load(runtime.assets()));
    Random::Global().Seed(options.seed);

    std::string scene = options.scene.empty() ? runtime.settings().startScene : options.scene;
    if (!runtime.LoadScene(scene)) return 1;

    // Headless runs use an exact fixed frame time so the same seed replays the same run.
    const float frameTime = 1.0f / static_cast<float>(std::max(1, Time::Get().targetFrameRate));
    int frames = options.frames < 0 ? (options.headless ? 600 : -1) : options.frames;
    for (int i = 0; frames < 0 || i < frames; ++i)
        if (!runtime.Frame(frameTime)) break;
    log::Info("ran {} frames, {:.2f} s of game time", Time::Get().frameCount, Time::Get().time);
    return 0;
}
