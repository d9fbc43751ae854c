/*
 * Parses a text script into commands, then plays them against the live screens by feeding pointer
 * and key input. Load checks and reads a file and hands its text to Parse. Once a frame,
 * BeforeFrame runs commands until one needs a frame to pass, finds controls with VisibleControls
 * and queues the input; the Poll that follows delivers it. The two share the queues, pendingUp and
 * pendingKey, so they must alternate, BeforeFrame first, or presses and releases fall out of step.
 */
#include "platform/ui/UiScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rf {

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips '\r' as well, so lines ending in CRLF parse like the others: Load reads in binary mode
// and getline removes only the '\n'.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

/// The nearest enabled component on `t` or above it that takes fingers, as the router finds it.
Component* HandlerAbove(const Transform* t) {
    for (; t; t = t->parent())
        for (auto& c : t->gameObject().Components())
            if (c->enabled() && dynamic_cast<IPointerHandler*>(c.get())) return c.get();
    return nullptr;
}

/// The screen an object belongs to: its ancestor just below the root canvas.
const Transform* ScreenRoot(const Transform* t) {
    while (t->parent() && !t->parent()->gameObject().GetComponent<Canvas>()) t = t->parent();
    return t;
}

/// Nothing of another screen lies on top of `g` at `point` (a modal panel covers what is below it).
bool Uncovered(Scene& scene, const Graphic& g, Vec2 point) {
    // Graphics of the same screen may overlap `g` without hiding it, such as a button's background
    // and caption. A raycast that hits nothing also counts as uncovered.
    Graphic* top = PointerRouter::Raycast(scene, point);
    return !top || ScreenRoot(&top->transform()) == ScreenRoot(&g.transform());
}

std::string KindOf(const Component& c) {
    const TypeInfo* info = Registry::Get().Find(std::type_index(typeid(c)));
    return info ? info->name : "Control";
}

// Compares whole strings: among the texts, "BUY" matches a control showing "BUY" and "500"
// separately, but not one whose single text is "BUY 500".
bool Matches(const UiControl& c, const std::string& wanted) {
    std::string w = Lower(wanted);
    if (Lower(c.name) == w || Lower(c.label) == w) return true;
    // Any one of the control's shown texts (a buy button reads "BUY 500").
    return std::any_of(c.texts.begin(), c.texts.end(), [&](const std::string& t) { return Lower(t) == w; });
}

}  // namespace

// Tries the name table, then single letters, single digits and F1 to F12. The offsets need KeyCode
// to number each of these groups consecutively: "d" gives A + 3 and "f5" gives F1 + 4.
KeyCode UiScript::KeyByName(const std::string& raw) {
    std::string n = Lower(raw);
    static const std::map<std::string, KeyCode> kNames = {
        {"space", KeyCode::Space},       {"return", KeyCode::Return},     {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape},     {"esc", KeyCode::Escape},        {"backspace", KeyCode::Backspace},
        {"tab", KeyCode::Tab},           {"left", KeyCode::LeftArrow},    {"right", KeyCode::RightArrow},
        {"up", KeyCode::UpArrow},        {"down", KeyCode::DownArrow},    {"leftshift", KeyCode::LeftShift},
        {"rightshift", KeyCode::RightShift}, {"leftcontrol", KeyCode::LeftControl},
        {"rightcontrol", KeyCode::RightControl},
    };
    if (auto it = kNames.find(n); it != kNames.end()) return it->second;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    if (n.size() >= 2 && n[0] == 'f') {
        int f = std::atoi(n.c_str() + 1);
        // Rebuilding the name rejects what atoi tolerates: "f05" and "f5x" both read as 5 but
        // differ from "f5".
        if (f >= 1 && f <= 12 && n == "f" + std::to_string(f))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    return KeyCode::None;
}

// Checks the lines before any command runs, so one bad line refuses the whole script. Blank and
// comment lines are counted too, so the number in `error` is the line's place in the text.
std::optional<UiScript> UiScript::Parse(const std::string& text, std::string& error) {
    UiScript script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": a NUL byte; a script is plain text";
            return std::nullopt;
        }
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // A '#' after a blank starts a comment.
        if (size_t hash = line.find(" #"); hash != std::string::npos) line = Trim(line.substr(0, hash));
        // Searching the shortened line again leaves the cut at the earlier of the two markers. A
        // '#' inside a word, as in "tap Slot#2", stays in the argument.
        if (size_t hash = line.find("\t#"); hash != std::string::npos) line = Trim(line.substr(0, hash));
        size_t space = line.find_first_of(" \t");
        std::string word = Lower(line.substr(0, space));
        std::string arg = space == std::string::npos ? "" : Trim(line.substr(space));
        UiCommand c;
        c.line = lineNo;
        c.arg = arg;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")";
            return std::nullopt;
        };
        if (word == "wait") {
            c.kind = UiCommand::Kind::Wait;
            double seconds = 0;
            std::string why;
            if (!ReadDecimalNumber(arg, 0, kMaxWaitSeconds, seconds, why))
                return fail("wait takes a number of seconds: " + why);
            c.seconds = static_cast<float>(seconds);
        } else if (word == "tap" || word == "expect" || word == "shot") {
            c.kind = word == "tap" ? UiCommand::Kind::Tap
                     : word == "expect" ? UiCommand::Kind::Expect
                                        : UiCommand::Kind::Shot;
            if (arg.empty()) return fail(word + " needs an argument");
        } else if (word == "key" || word == "hold" || word == "release") {
            c.kind = word == "key" ? UiCommand::Kind::Key : word == "hold" ? UiCommand::Kind::Hold : UiCommand::Kind::Release;
            c.key = KeyByName(arg);
            if (c.key == KeyCode::None) return fail("unknown key name");
        } else if (word == "dump" || word == "quit") {
            c.kind = word == "dump" ? UiCommand::Kind::Dump : UiCommand::Kind::Quit;
            if (!arg.empty()) return fail(word + " takes no argument");
        } else {
            return fail("unknown command; commands are wait, tap, key, hold, release, dump, expect, shot and quit");
        }
        script.commands.push_back(c);
    }
    return script;
}

std::optional<UiScript> UiScript::Load(const std::string& path, std::string& error) {
    // A script is a small text file. A device or a pipe would be read without end (/dev/zero) or wait
    // forever, a folder reads as an empty script, and a NUL byte would cut its line short unseen.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);  // follows links: a link to a device is a device
    if (ec || status.type() == fs::file_type::not_found) {
        error = "cannot read '" + path + "'" + (ec ? ": " + ec.message() : ": no such file");
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        error = "'" + path + "' is not a regular file; a script is a text file of commands";
        return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    // The file may grow between the look and the read: read at most one byte past the cap.
    std::string text(kMaxScriptBytes + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(f.gcount()));
    // A file shorter than the buffer ends the read with eof and fail set, which is normal here;
    // bad() is what signals a read error.
    if (f.bad()) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    // The buffer holds one byte more than the cap, so a file of exactly 1048576 bytes passes and a
    // longer one is refused.
    if (text.size() > kMaxScriptBytes) {
        error = "'" + path + "' is over " + std::to_string(kMaxScriptBytes) + " bytes; a script is a small text file";
        return std::nullopt;
    }
    auto s = Parse(text, error);
    if (!s) error = path + ": " + error;
    return s;
}

// Groups the visible graphics by the handler that would take a finger, so a button with a
// background and two texts becomes one entry, placed where its first visible graphic is drawn.
// Texts without a handler become labels. A second pass fills in `interactable`, which stays false
// for labels.
std::vector<UiControl> UiScript::VisibleControls(Scene& scene) {
    const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    std::vector<UiControl> controls;
    // Holds indices, not pointers, because `controls` may reallocate as it grows.
    std::map<const Component*, size_t> byHandler;
    auto onScreen = [&](const RectLayout& l) {
        if (!l.valid) return false;
        Vec2 lo, hi;
        l.ScreenBounds(lo, hi);
        // Strict comparisons leave out a rect that only touches an edge or has no area: on a
        // screen 800 wide, one starting at x = 800 is off.
        return hi.x > 0 && hi.y > 0 && lo.x < sw && lo.y < sh && hi.x > lo.x && hi.y > lo.y;
    };
    auto place = [](UiControl& c, const RectLayout& l) {
        Vec2 lo, hi;
        l.ScreenBounds(lo, hi);
        c.x = lo.x, c.y = lo.y, c.w = hi.x - lo.x, c.h = hi.y - lo.y;
    };
    CanvasWalker::Walk(scene, Screen::width, Screen::height, [&](Graphic& g, const RectLayout& layout, float alpha) {
        if (alpha <= 0.01f || !onScreen(layout)) return;
        Vec2 lo, hi;
        layout.ScreenBounds(lo, hi);
        if (!Uncovered(scene, g, (lo + hi) * 0.5f)) return;
        Component* handler = HandlerAbove(&g.transform());
        Text* text = dynamic_cast<Text*>(&g);
        if (handler) {
            auto it = byHandler.find(handler);
            if (it == byHandler.end()) {
                RectLayout hl = RectTransform::Of(handler->gameObject());
                if (!hl.valid) hl = layout;
                UiControl c;
                c.name = handler->gameObject().name;
                c.kind = KindOf(*handler);
                place(c, hl);
                it = byHandler.emplace(handler, controls.size()).first;
                controls.push_back(c);
            }
            if (text && !text->text.empty()) {
                UiControl& c = controls[it->second];
                c.label += (c.label.empty() ? "" : " ") + text->text;
                c.texts.push_back(text->text);
            }
        } else if (text && !text->text.empty()) {
            UiControl c;
            c.label = text->text;
            c.name = g.gameObject().name;
            c.kind = "label";
            c.texts.push_back(text->text);
            place(c, layout);
            controls.push_back(c);
        }
    });
    // Reachable: a finger on the centre is routed to this control, and a button takes taps.
    for (auto& [handler, index] : byHandler) {
        UiControl& c = controls[index];
        // This is the point BeforeFrame taps, so `interactable` tells whether a tap would arrive.
        // A hit on a child graphic counts too, since HandlerAbove climbs from it to the handler.
        Graphic* hit = PointerRouter::Raycast(scene, {c.x + c.w / 2, c.y + c.h / 2});
        bool reached = hit && HandlerAbove(&hit->transform()) == handler;
        const Button* b = dynamic_cast<const Button*>(handler);
        c.interactable = reached && (!b || b->interactable);
    }
    return controls;
}

// Each brace list of pairs becomes a JSON object, and the four numbers of `rect` an array, rounded
// to whole pixels (10.5 gives 11). dump() without an indent writes one line, with line breaks
// inside labels escaped.
std::string UiScript::DumpJson(const std::vector<UiControl>& controls) {
    nlohmann::json list = nlohmann::json::array();
    for (const UiControl& c : controls)
        list.push_back({{"label", c.label},
                        {"name", c.name},
                        {"kind", c.kind},
                        {"rect", {std::lround(c.x), std::lround(c.y), std::lround(c.w), std::lround(c.h)}},
                        {"interactable", c.interactable}});
    return nlohmann::json{{"controls", list}}.dump();
}

// Runs commands from `next` on until one needs a frame. Hold, release, dump, a met expect and an
// elapsed wait go straight on to the following command; tap, key and shot end the call so the
// frame can act on them. With the list used up and nothing pending, a call asks to quit with exit
// code 0.
UiScript::Frame UiScript::BeforeFrame(Scene& scene, float dt, std::ostream& out, std::ostream& err) {
    Frame frame;
    // A tap's lift and a key's release come one frame after the press.
    if (pendingUp) {
        // Returning here gives the lift a frame of its own, so the next command sees the screen
        // after the tap was delivered.
        pointerQueue.push_back(upEvent);
        pendingUp = false;
        return frame;
    }
    if (pendingKey != KeyCode::None) return frame;  // released in this frame's Poll
    auto failWith = [&](const UiCommand& c, const std::string& why) {
        std::string msg = "ui-script line " + std::to_string(c.line) + ": " + why;
        log::Error("{}", msg);
        err << msg << "\n";
        frame.quit = true;
        frame.exitCode = kFailed;
    };
    while (next < commands.size()) {
        const UiCommand& c = commands[next];
        switch (c.kind) {
            case UiCommand::Kind::Wait:
                // The first visit only starts the clock: `dt` is the length of the frame before
                // the wait and must not count.
                if (!waiting) {
                    waiting = true;
                    waited = 0;
                } else {
                    waited += dt;
                }
                // The tolerance absorbs rounding in the summed floats. `wait 0.05` with frames of
                // 0.025 s reads 0, 0.025 and 0.05 and goes on at the third visit; `wait 0` goes on
                // at once.
                if (waited + 1e-4f < c.seconds) return frame;
                waiting = false;
                ++next;
                continue;
            case UiCommand::Kind::Tap: {
                std::vector<UiControl> all = VisibleControls(scene);
                const UiControl* pick = nullptr;
                std::string seen;
                for (const UiControl& v : all) {
                    if (v.kind == "label") continue;
                    if (v.interactable) seen += (seen.empty() ? "" : ", ") + (v.label.empty() ? v.name : v.label);
                    if (v.interactable && Matches(v, c.arg)) pick = &v;  // the topmost match wins
                }
                if (!pick) {
                    failWith(c, "no visible button '" + c.arg + "'; visible buttons: " + (seen.empty() ? "none" : seen));
                    return frame;
                }
                PointerEvent e;
                e.pointerId = PointerEvent::kMouse;
                e.phase = PointerPhase::Down;
                e.position = e.pressPosition = {pick->x + pick->w / 2, pick->y + pick->h / 2};
                pointerQueue.push_back(e);
                // The lift keeps the position of the press, so it lands on the same point even if
                // the control has moved or gone.
                upEvent = e;
                upEvent.phase = PointerPhase::Up;
                pendingUp = true;
                log::Info("ui-script: tap '{}'", pick->label.empty() ? pick->name : pick->label);
                ++next;
                return frame;
            }
            case UiCommand::Kind::Key:
                // Poll presses this key and copies it to pendingKey, which makes the next
                // BeforeFrame return early and the next Poll release it. The following command
                // therefore runs two frames later.
                keyDown = c.key;
                ++next;
                return frame;
            case UiCommand::Kind::Hold:
            case UiCommand::Kind::Release:
                // Takes no frame of its own: `hold D` and `hold Space` in a row reach the same
                // Poll, in script order.
                heldChanges.emplace_back(c.key, c.kind == UiCommand::Kind::Hold);
                ++next;
                continue;
            case UiCommand::Kind::Dump:
                out << DumpJson(VisibleControls(scene)) << std::endl;
                ++next;
                continue;
            case UiCommand::Kind::Expect: {
                std::string want = Lower(c.arg);
                bool found = false;
                std::string seen;
                for (const UiControl& v : VisibleControls(scene)) {
                    // A label need only contain the text, while a name must equal it: `expect
                    // coin` is met by the label "Coins 500", but not by the object name
                    // "CoinIcon".
                    if (Lower(v.label).find(want) != std::string::npos || Lower(v.name) == want) found = true;
                    if (!v.label.empty()) seen += (seen.empty() ? "" : " | ") + v.label;
                }
                if (!found) {
                    failWith(c, "nothing visible shows '" + c.arg + "'; visible: " + (seen.empty() ? "nothing" : seen));
                    return frame;
                }
                ++next;
                continue;
            }
            case UiCommand::Kind::Shot:
                frame.shot = c.arg;
                ++next;
                return frame;
            case UiCommand::Kind::Quit:
                frame.quit = true;
                next = commands.size();
                return frame;
        }
    }
    frame.quit = true;  // the end of the script
    return frame;
}

// Starts the frame's input first, then applies the script's changes on top. Without `inner` it
// begins the frame itself and the comma expression yields true, so a headless run ends through
// Frame::quit instead.
bool UiScript::Poll() {
    bool running = inner ? inner->Poll() : (Input::BeginFrame(), true);
    // pendingKey is what the previous Poll pressed, so the release must come before the press
    // below; in the other order a key would go up in the same call that pressed it.
    if (pendingKey != KeyCode::None) {
        Input::SetKey(pendingKey, false);
        pendingKey = KeyCode::None;
    }
    if (keyDown != KeyCode::None) {
        Input::SetKey(keyDown, true);
        pendingKey = keyDown;
        keyDown = KeyCode::None;
    }
    for (const auto& [key, down] : heldChanges) Input::SetKey(key, down);
    heldChanges.clear();
    std::vector<PointerEvent> events;
    // Emptying the queue before delivery makes an event queued from inside onPointer wait for the
    // next Poll instead of disturbing this loop.
    events.swap(pointerQueue);
    for (const PointerEvent& e : events) {
        Input::SetTouch(e.pointerId, e.position, e.phase != PointerPhase::Up);
        if (onPointer) onPointer(e);
    }
    return running;
}

}  // namespace rf
