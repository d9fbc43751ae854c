#pragma once
// Timed routines as C++20 coroutines. A routine is owned by a component, starts at once and runs to its
// first wait, and resumes from the scene's scheduler:
//
//   Routine coroCount(float waitTime) {
//       co_await WaitSeconds{waitTime};     // game time: stands still at time scale 0
//       co_await WaitRealSeconds{1};        // real time
//       co_await WaitFixedStep{};           // after the next physics step
//       co_await NextFrame{};               // the next frame's routine pass
//   }
//
// Anything may be destroyed while a routine waits: re-check every Ref after each co_await.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace rf {

enum class WaitKind : uint8_t { None, GameSeconds, RealSeconds, FixedStep, NextFrame, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float until = 0;
        std::function<bool()> condition;
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

  private:
    Handle handle;
};

/// Waits `seconds` of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled wall) time; goes on while the game is paused.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes after the next physics step's contact callbacks.
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::FixedStep; }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

/// Resumes in the first frame's routine pass at which `condition` holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

/// Identifies a started routine so its owner can stop it; 0 is none.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace rf
