/*
 * Turns the command line into an Options record, or into an exit code when the run must not start.
 * Single values are checked by validators while the library parses; rules that span several
 * options are checked afterwards, because arguments may come in any order. Those later checks go
 * from clashing run modes to the versus seats and then the window size. Help yields 0, a refusal
 * yields 2, and an empty result means carry on. Values are written straight into the caller's
 * record as they are read, so after a refusal it may be partly filled.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "engine/NumberText.h"
#include "platform/render/ScreenshotLimits.h"

namespace rf {

namespace {

/// A whole number in plain decimal within [lo, hi], read as everywhere else (engine/NumberText.h). The text is
/// rewritten in its plain form, so the library's own conversion cannot take "010" for octal.
template <class T>
CLI::Validator WholeNumber(T lo, T hi) {
    // The library takes an empty result as acceptance and any other text as the error to report.
    // The bounds are captured by value because the validator runs after this function has
    // returned.
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            T value{};
            std::string why;
            if (!ReadWholeNumber<T>(text, lo, hi, value, why)) return why;
            text = std::to_string(value);
            return {};
        },
        "INT " + std::to_string(lo) + " to " + std::to_string(hi));
}

/// A file name ending in ".png" (any case): screenshots are written as PNG only.
CLI::Validator PngName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Only a copy is lower-cased, so the file name keeps the case it was typed in.
            std::string lower = text;
            // std::tolower is undefined for negative values other than EOF, which a plain char can
            // hold for bytes outside ASCII; hence the unsigned char.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Five characters is the shortest name with something before the ending: "a.png"
            // passes, ".png" alone is refused.
            if (lower.size() < 5 || !lower.ends_with(".png"))
                return "'" + text + "' must be a file name ending in .png (screenshots are PNG pictures)";
            return {};
        },
        "FILE.png");
}

// Refuses an option given with an empty text, which would otherwise look the same in Options as
// the option being left out.
CLI::Validator NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "TEXT");
}

constexpr int kMinSide = 64;
constexpr int kMaxWindowSide = 16384;

/// "WIDTHxHEIGHT", each side from kMinSide to `maxSide`; `why` names the side that is not.
bool ReadSize(const std::string& text, int maxSide, int& width, int& height, std::string& why) {
    // Splits at the first x of either case: in "2400x1080" it sits at index 4, leaving "2400"
    // before it and "1080" after it.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        why = "'" + text + "' must be WIDTHxHEIGHT, e.g. 2400x1080";
        return false;
    }
    int w = 0, h = 0;
    std::string sideWhy;
    if (!ReadWholeNumber(std::string_view(text).substr(0, x), kMinSide, maxSide, w, sideWhy)) {
        why = "width " + sideWhy;
        return false;
    }
    if (!ReadWholeNumber(std::string_view(text).substr(x + 1), kMinSide, maxSide, h, sideWhy)) {
        why = "height " + sideWhy;
        return false;
    }
    // Written only once both sides have passed, so a refused size leaves the caller's values
    // untouched.
    width = w;
    height = h;
    return true;
}

/// Runs of different kinds that cannot share one process: each of these would silently drop the other.
std::optional<std::string> ConflictingModes(const CLI::App& app) {
    struct Pair {
        const char *a, *b, *why;
    };
    static const char* drill = "a drill builds its own map and runs for its own length";
    static const char* simulate = "a simulation plays whole levels headless, with no screens or frame count";
    static const char* versus = "a versus match plays its own rounds, not a level or drill";
    // --versus with --simulate is left out on purpose of this table: the pair is valid when the
    // computer holds the seats, which ParseOptions checks once the seats are read.
    static const Pair pairs[] = {
        {"--drill", "--simulate", drill},   {"--drill", "--ui-script", drill},
        {"--drill", "--play", drill},       {"--drill", "--scene", drill},
        {"--drill", "--screenshot", drill}, {"--drill", "--frames", drill},
        {"--simulate", "--ui-script", simulate}, {"--simulate", "--scene", simulate},
        {"--simulate", "--screenshot", simulate}, {"--simulate", "--frames", simulate},
        {"--versus", "--drill", versus},  {"--versus", "--play", versus},
        {"--versus", "--scene", versus},  {"--versus", "--autoplay", versus},
    };
    // Reports the first clashing pair in table order, so "--simulate 5 --frames 10" is refused
    // with the simulation's reason. count() throws for a name the app does not know, so an option
    // renamed in ParseOptions has to be renamed in the table too.
    for (const Pair& p : pairs)
        if (app.count(p.a) > 0 && app.count(p.b) > 0)
            return std::string(p.a) + " and " + p.b + " cannot be used together: " + p.why;
    return std::nullopt;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Ragfight: physics-driven stickmen fight on small side-view maps."};
    app.add_flag("--headless", o.headless,
                 "No window or audio; an exact fixed frame time, as fast as possible");
    app.add_option("--scene", o.scene, "Scene to load instead of the start scene (name or .json path)")
        ->check(NotEmpty());
    // transform, unlike check, hands the validator's rewritten text on to the conversion; with
    // check the plain decimal form would be thrown away.
    app.add_option("--frames", o.frames, "Number of frames to run, then quit")
        ->transform(WholeNumber<int>(0, std::numeric_limits<int>::max()));
    app.add_option("--seed", o.seed, "Seed of the random source")
        ->transform(WholeNumber<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    app.add_option("--profile", o.profile, "Folder of the saved data and the log file")->check(NotEmpty());
    app.add_option("--data", o.data, "Content folder (default: data/ beside the binary)")->check(NotEmpty());
    app.add_option("--screenshot", o.screenshot,
                   "Write the last frame to this PNG file (at most " + std::to_string(screenshot::kMaxSide) + "x" +
                       std::to_string(screenshot::kMaxSide) + " pixels)")
        ->check(PngName());
    app.add_flag("--play", o.play, "Skip the menu and start a quick-play match");
    app.add_flag("--autoplay", o.autoplay, "The computer plays the player's stickman");
    app.add_option("--simulate", o.simulate, "Play N levels as fast as possible, one JSON line per level")
        ->transform(WholeNumber<int>(1, 1'000'000));
    app.add_option("--drill", o.drill, "Run a scripted movement drill and print its numbers")->check(NotEmpty());
    app.add_flag("--debug-draw", o.debugDraw, "Draw colliders, joint anchors and contact normals");
    app.add_option("--config-url", o.configUrl, "Address of the remote start-up configuration")->check(NotEmpty());
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--ui-script", o.uiScript,
                   "Drive the screens from FILE: wait S, tap TEXT, key NAME, dump, expect TEXT, shot FILE, quit");
    // Each --tune takes exactly one value, so it does not swallow the arguments after it, and
    // TakeAll keeps the repeats in the order given.
    app.add_option("--tune", o.tunes,
                   "Override a tuning value for this run, NAME=VALUE (repeatable; --tune-list lists them)")
        ->type_size(1)
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--tune-list", o.tuneList, "List every tuning value with its default, range, unit and meaning");
    // The library holds a reference to this text and fills it during parse, so it must stay in
    // scope until then; ParseSeats turns it into seats afterwards. The size text below works the
    // same way.
    std::string seats;
    app.add_option("--versus", seats,
                   "Play versus rounds; seats as a comma list of cpu, pad, keys-left, keys-right, touch-left, "
                   "touch-right, off (2 to 4 taken)");
    app.add_option("--first-to", o.firstTo, "Rounds a seat needs to win a versus match: 3, 5 or 10")
        ->check(CLI::IsMember({3, 5, 10}));
    std::string size;
    app.add_option("--size", size,
                   "Window size WIDTHxHEIGHT, e.g. 2400x1080: each side 64 to " + std::to_string(kMaxWindowSide) +
                       " pixels, and at most " + std::to_string(screenshot::kMaxSide) +
                       " with --screenshot or --ui-script (a headless screenshot's size too)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error and returns 0 for help; the library's different
        // error codes all become 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;  // --help is not a refusal
    }
    if (auto refused = ConflictingModes(app)) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        return 2;
    }
    if (app.count("--versus") > 0) {
        std::string why;
        if (!ParseSeats(seats, o.versus, why)) {
            std::fprintf(stderr, "--versus: %s\n", why.c_str());
            return 2;
        }
        // simulate starts at 0 and its validator accepts nothing below 1, so a positive value
        // means the option was given. The first seat that needs a person ends the run.
        if (o.simulate > 0)
            for (SeatKind k : o.versus)
                if (IsPerson(k)) {
                    std::fprintf(stderr,
                                 "--versus: simulated rounds are the computer's; a '%s' seat needs a person (drop "
                                 "--simulate, or make it cpu)\n",
                                 SeatKindName(k));
                    return 2;
                }
        // The opposite case: "cpu,cpu" is refused here without --simulate, but passes with
        // "--simulate 10".
        if (o.simulate <= 0 && std::none_of(o.versus.begin(), o.versus.end(), IsPerson)) {
            std::fprintf(stderr, "--versus: at least one seat must be a person's on screen; computer-only rounds are "
                                 "played with --simulate N\n");
            return 2;
        }
    } else if (app.count("--first-to") > 0) {
        std::fprintf(stderr, "--first-to: only for a versus match (--versus)\n");
        return 2;
    }
    if (!size.empty()) {
        std::string why;
        if (!ReadSize(size, kMaxWindowSide, o.width, o.height, why)) {
            std::fprintf(stderr, "--size: %s\n", why.c_str());
            return 2;
        }
        // A picture is read back and encoded whole: past the cap its copies would not fit in memory.
        const char* shooter = !o.screenshot.empty() ? "--screenshot" : !o.uiScript.empty() ? "--ui-script" : nullptr;
        // The same text is read again with the screenshot cap. Its form has already passed, so
        // only a side above the cap can fail here, and on success the same width and height are
        // stored again.
        if (shooter && !ReadSize(size, screenshot::kMaxSide, o.width, o.height, why)) {
            std::fprintf(stderr, "--size: %s, the largest screenshot (with %s)\n", why.c_str(), shooter);
            return 2;
        }
        // Width and height have defaults of their own, so this flag is what tells a chosen size
        // from an untouched one.
        o.sizeGiven = true;
    }
    return std::nullopt;
}

}  // namespace rf
