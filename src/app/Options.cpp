#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace rf {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Ragfight: physics-driven stickmen fight on small side-view maps."};
    app.add_flag("--headless", o.headless,
                 "No window or audio; an exact fixed frame time, as fast as possible");
    app.add_option("--scene", o.scene, "Scene to load instead of the start scene (name or .json path)");
    app.add_option("--frames", o.frames, "Number of frames to run, then quit");
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--profile", o.profile, "Folder of the saved data and the log file");
    app.add_option("--data", o.data, "Content folder (default: data/ beside the binary)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
    app.add_flag("--play", o.play, "Skip the menu and start a quick-play match");
    app.add_flag("--autoplay", o.autoplay, "The computer plays the player's stickman");
    app.add_option("--simulate", o.simulate, "Play N levels as fast as possible, one JSON line per level");
    app.add_option("--drill", o.drill, "Run a scripted movement drill and print its numbers");
    app.add_flag("--debug-draw", o.debugDraw, "Draw colliders, joint anchors and contact normals");
    app.add_option("--config-url", o.configUrl, "Address of the remote start-up configuration");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    std::string size;
    app.add_option("--size", size, "Window size WIDTHxHEIGHT (also a headless screenshot's), e.g. 2400x1080");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size must be WIDTHxHEIGHT, each 64 to 16384 pixels (got '%s')\n", size.c_str());
            return 2;
        }
        o.width = w;
        o.height = h;
        o.sizeGiven = true;
    }
    if (o.frames < -1) {
        std::fprintf(stderr, "--frames must be 0 or more\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace rf
