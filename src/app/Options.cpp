/*
 * Describes the command line to CLI11, binding options directly to fields of Options. Validators
 * check the raw text before it is converted and answer with an error message, or with an empty
 * string to accept. The window size is the exception: it is taken as text and split by hand once
 * parsing has succeeded.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace rf {

namespace {

/// A whole number written in plain decimal within [lo, hi]: refuses "-1" for a seed, "1e23", "2.5", "" and
/// numbers past the range instead of taking the nearest value the type holds.
template <class T>
CLI::Validator WholeNumber(T lo, T hi) {
    // The lambda captures this text and the bounds by value, because it runs long after this
    // function has returned.
    std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            T value{};
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars takes no minus sign for unsigned types and would report "-1" as no number
            // at all. Spotting it here gives the message that -1 is outside the range instead.
            bool negativeUnsigned = std::is_unsigned_v<T> && text.size() > 1 && text[0] == '-' &&
                                    std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isdigit(c); });
            bool digits = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
            // Parsing must use up the whole text: "2.5" stops at the point and "1e23" at the e, so
            // both are refused. A number too big for the type still passes this test, because its
            // digits are all consumed.
            if (!negativeUnsigned && (!digits || ec == std::errc::invalid_argument || end != text.data() + text.size()))
                return "'" + text + "' is not a whole number (" + range + ")";
            // The error code must be tested too: on overflow value stays 0, which could lie within
            // the bounds.
            if (negativeUnsigned || ec == std::errc::result_out_of_range || value < lo || value > hi)
                return "'" + text + "' is outside " + range;
            return {};
        },
        "INT " + range);
}

/// A file name ending in ".png" (any case): screenshots are written as PNG only.
CLI::Validator PngName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Works on a copy, since changing text would change the file name the option stores.
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Five characters is the shortest name with something before the ending: "a.png"
            // passes, ".png" does not.
            if (lower.size() < 5 || !lower.ends_with(".png"))
                return "'" + text + "' must be a file name ending in .png (screenshots are PNG pictures)";
            return {};
        },
        "FILE.png");
}

CLI::Validator NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "TEXT");
}

}  // namespace

// An empty result means go on with the game; a number is the exit code to quit with. Options that
// are not given leave their fields as the caller set them.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Ragfight: physics-driven stickmen fight on small side-view maps."};
    app.add_flag("--headless", o.headless,
                 "No window or audio; an exact fixed frame time, as fast as possible");
    app.add_option("--scene", o.scene, "Scene to load instead of the start scene (name or .json path)")
        ->check(NotEmpty());
    app.add_option("--frames", o.frames, "Number of frames to run, then quit")
        ->check(WholeNumber<int>(0, std::numeric_limits<int>::max()));
    app.add_option("--seed", o.seed, "Seed of the random source")
        ->check(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    app.add_option("--profile", o.profile, "Folder of the saved data and the log file")->check(NotEmpty());
    app.add_option("--data", o.data, "Content folder (default: data/ beside the binary)")->check(NotEmpty());
    app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file")->check(PngName());
    app.add_flag("--play", o.play, "Skip the menu and start a quick-play match");
    app.add_flag("--autoplay", o.autoplay, "The computer plays the player's stickman");
    app.add_option("--simulate", o.simulate, "Play N levels as fast as possible, one JSON line per level")
        ->check(WholeNumber<int>(1, 1'000'000));
    app.add_option("--drill", o.drill, "Run a scripted movement drill and print its numbers")->check(NotEmpty());
    app.add_flag("--debug-draw", o.debugDraw, "Draw colliders, joint anchors and contact normals");
    app.add_option("--config-url", o.configUrl, "Address of the remote start-up configuration")->check(NotEmpty());
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--ui-script", o.uiScript,
                   "Drive the screens from FILE: wait S, tap TEXT, key NAME, dump, expect TEXT, shot FILE, quit");
    std::string size;
    app.add_option("--size", size, "Window size WIDTHxHEIGHT (also a headless screenshot's), e.g. 2400x1080");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError; exit prints the help and returns 0,
        // while real errors give a nonzero code.
        return app.exit(e);
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0, rest = 0;
        // The fourth conversion catches trailing text: "2400x1080" fills three values and passes,
        // "2400x1080p" fills four and is refused, and "2400" fills one.
        if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "--size must be WIDTHxHEIGHT, each 64 to 16384 pixels (got '%s')\n", size.c_str());
            return 2;
        }
        // Written only after the checks, so a refused size leaves width and height untouched.
        o.width = w;
        o.height = h;
        o.sizeGiven = true;
    }
    return std::nullopt;
}

}  // namespace rf
