#pragma once

// Stepped routines: C++20 coroutines owned by a component and resumed by the scene's scheduler.
//
//   Routine Blink() {
//       for (;;) {
//           Toggle();
//           co_await WaitForSeconds(0.5f);   // scaled time; stands still at time scale 0
//       }
//   }
//   StartRoutine(Blink());                   // the first step runs inside this call
//
// A routine waits for the next frame, the end of the frame, seconds of scaled time or seconds of
// real time. It ends when its body returns, when it is stopped, or when its component dies.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/base/Coroutine.h"
#include "core/object/RoutineFramePool.h"

namespace sizeway {

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0;
};

/// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    friend bool operator==(RoutineId, RoutineId) = default;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;

        // Frames come from the routine frame pool (see RoutineFramePool.h).
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Release(frame, size);
        }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, nullptr); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// The awaitable behind every wait: it records what the routine waits for and suspends.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = request; }
    void await_resume() const noexcept {}
};

/// Resume in the next frame, after Update.
inline WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0}};
}
/// Resume at the end of this frame, after rendering.
inline WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0}};
}
/// Resume once `seconds` of scaled time have passed (never while the time scale is 0).
inline WaitAwaiter WaitForSeconds(float seconds) {
    return {{WaitKind::ScaledSeconds, seconds}};
}
/// Resume once `seconds` of real time have passed, whatever the time scale.
inline WaitAwaiter WaitForRealSeconds(float seconds) {
    return {{WaitKind::RealSeconds, seconds}};
}

}  // namespace sizeway
