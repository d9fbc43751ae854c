/*
 * Handles the ownership of coroutine frames and the two timed waits. A Routine destroys the frame
 * it holds unless Release has handed it over, and a timed wait only records its kind and deadline
 * in the promise, for the scheduler to compare with the clock later.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace rf {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game goes on.
    try {
        // Rethrowing is how the handler learns the exception's type. Returning normally lets the
        // coroutine go on to final_suspend, which sets done.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed even if its routine is still waiting.
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::GameSeconds;
    // The deadline is absolute: waiting 1.5 s at time 12 stores 13.5.
    h.promise().until = Time::Get().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::Get().realtimeSinceStartup + seconds;
}

}  // namespace rf
