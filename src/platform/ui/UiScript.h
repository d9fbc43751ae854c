#pragma once
// Drives the real screens from a plain text file, one command a line, through the same pointer routing and
// key state as a player's fingers and keyboard, in a window or headless:
//
//   wait 1.5        let 1.5 s of frames pass
//   tap Shop        press and lift on the visible control whose label or object name is "Shop"
//   key Escape      press a key for one frame
//   hold D          press a key and keep it down (across waits) until `release D`
//   release D       lift a held key
//   dump            print one JSON line of every visible control
//   expect Coins    fail the run unless a visible control or label shows the text
//   shot shop.png   write the next frame to a PNG
//   quit            end the run (so does the end of the file)
//
// Blank lines are skipped and # after a blank (or at the start) begins a comment; names and texts are
// matched without regard to case.
// A failed tap or expect ends the run with exit code kFailed and a line naming what was visible.
//
// The script is the frame loop's input system: it wraps the real one (if any), and what it presses enters
// each frame where real input would.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "engine/Math.h"
#include "engine/Systems.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"

namespace rf {

class Scene;

/// A control as the script sees it: something that takes a finger (button, stick ...) or a label.
struct UiControl {
    std::string label;  ///< the control's shown texts, joined by spaces; a label's own text
    std::vector<std::string> texts;  ///< each shown text on its own
    std::string name;   ///< object name
    std::string kind;   ///< "label" or the component type that takes the finger ("Button", ...)
    float x = 0, y = 0, w = 0, h = 0;  ///< screen pixels, origin bottom-left
    bool interactable = false;          ///< a finger on its centre reaches it and it takes taps
};

struct UiCommand {
    enum class Kind { Wait, Tap, Key, Hold, Release, Dump, Expect, Shot, Quit };
    Kind kind = Kind::Quit;
    std::string arg;
    float seconds = 0;
    KeyCode key = KeyCode::None;
    int line = 0;
};

class UiScript : public IInputSystem {
  public:
    static constexpr int kFailed = 3;
    /// A script file is refused past this size (a megabyte holds tens of thousands of commands).
    static constexpr size_t kMaxScriptBytes = 1 << 20;
    static constexpr double kMaxWaitSeconds = 3600;

    /// Parses a script; nothing (and `error` names the line) when a line is not a command.
    static std::optional<UiScript> Parse(const std::string& text, std::string& error);
    static std::optional<UiScript> Load(const std::string& path, std::string& error);
    /// "Escape", "Space", "A", "1", "Left" ... (any case); KeyCode::None when unknown.
    static KeyCode KeyByName(const std::string& name);

    /// Every control visible on the current Screen, in drawing order.
    static std::vector<UiControl> VisibleControls(Scene& scene);
    /// One JSON line listing `controls`.
    static std::string DumpJson(const std::vector<UiControl>& controls);

    /// What the frame about to run needs from the presentation.
    struct Frame {
        std::string shot;  ///< write this frame to this PNG
        bool quit = false;
        int exitCode = 0;
    };
    /// Runs the commands due before the next frame; `dt` is the last frame's length. Output of dump goes
    /// to `out`, failures to the log and `err`.
    Frame BeforeFrame(Scene& scene, float dt, std::ostream& out, std::ostream& err);

    /// The wrapped input system (the window's), or null headless.
    IInputSystem* inner = nullptr;
    /// Where the script's pointer events go (the UI's router).
    std::function<void(const PointerEvent&)> onPointer;
    bool Poll() override;

    bool Finished() const { return next >= commands.size() && !pendingUp && pendingKey == KeyCode::None; }

  private:
    std::vector<UiCommand> commands;
    size_t next = 0;
    float waited = 0;
    bool waiting = false;
    // Injected in the next Poll, after the frame's input has been reset.
    std::vector<PointerEvent> pointerQueue;
    KeyCode keyDown = KeyCode::None, pendingKey = KeyCode::None;
    /// Keys a hold or release asked for, applied in the next Poll.
    std::vector<std::pair<KeyCode, bool>> heldChanges;
    bool pendingUp = false;
    PointerEvent upEvent;
};

}  // namespace rf
