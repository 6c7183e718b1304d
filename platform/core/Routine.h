#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
// The web toolchain's standard library has coroutines only in their
// experimental home; the language feature is the same.
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif

#include "platform/core/SlabAllocator.h"

namespace platform {

// A wait condition with a keep-waiting test, evaluated once per frame (in the
// routines phase, after Update) while a routine waits on it. The routine goes
// on in the first frame whose test answers false.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool KeepWaiting() = 0;
};

// Identifies a started routine; stays valid (and simply stops matching) after
// the routine ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, Test, Routine };

// What a suspended routine is waiting for. Lives in the coroutine frame, so
// waiting never allocates.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    int frame = 0;                    // frame in which the routine suspended
    std::uint64_t fixedStep = 0;      // physics steps completed at suspension
    float until = 0.0f;               // clock value to reach
    bool (*keepWaiting)(void*) = nullptr;
    void* context = nullptr;
    std::uint64_t awaited = 0;        // routine id for WaitKind::Routine
};

// The return type of every routine:  Routine Blink() { co_await NextFrame(); }
// A Routine does nothing until a component starts it.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from the size slabs: a figure starts a routine each
        // time it flees, and a freed frame is the next one's.
        static void* operator new(std::size_t size) { return AllocateBySize(size); }
        static void operator delete(void* p, std::size_t size) noexcept { FreeBySize(p, size); }

        RoutineWait wait;
        std::uint64_t id = 0;
        const void* owner = nullptr;
        bool stopped = false;
        std::exception_ptr error;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

namespace detail {
// Suspends the calling routine with the given wait; fills in the clock stamps.
void SuspendWith(Routine::Handle h, RoutineWait wait);
float CurrentGameTime();
float CurrentUnscaledTime();
RoutineHandle StartNested(Routine routine, const void* owner);
bool IsRoutineRunning(RoutineHandle handle);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendWith(h, wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routines phase.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame}}; }
// Resume in the first frame at which game time (scaled) has advanced by `seconds`.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w{WaitKind::Seconds};
    w.until = detail::CurrentGameTime() + seconds;
    return {w};
}
// Same on the unscaled clock.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w{WaitKind::SecondsRealtime};
    w.until = detail::CurrentUnscaledTime() + seconds;
    return {w};
}
// Resume right after the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{WaitKind::FixedUpdate}}; }

template <class Pred, bool Until>
struct PredicateAwaiter {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineWait w{WaitKind::Test};
        w.keepWaiting = [](void* p) -> bool {
            bool value = static_cast<bool>((*static_cast<Pred*>(p))());
            return Until ? !value : value;
        };
        w.context = &pred;
        detail::SuspendWith(h, w);
    }
    void await_resume() const noexcept {}
};
// Resume in the first frame (after this one) in which pred() is true.
template <class Pred>
PredicateAwaiter<std::decay_t<Pred>, true> WaitUntil(Pred&& pred) {
    return {std::forward<Pred>(pred)};
}
// Resume in the first frame (after this one) in which pred() is false.
template <class Pred>
PredicateAwaiter<std::decay_t<Pred>, false> WaitWhile(Pred&& pred) {
    return {std::forward<Pred>(pred)};
}

// co_await on a wait condition object. It must outlive the wait (a local of
// the routine, a member, or a temporary in the co_await expression all do).
inline detail::WaitAwaiter operator co_await(CustomYieldInstruction& instruction) {
    RoutineWait w{WaitKind::Test};
    w.keepWaiting = [](void* p) { return static_cast<CustomYieldInstruction*>(p)->KeepWaiting(); };
    w.context = &instruction;
    return {w};
}
inline detail::WaitAwaiter operator co_await(CustomYieldInstruction&& instruction) {
    return operator co_await(instruction);
}

// co_await on a started routine: resume once it has ended.
inline detail::WaitAwaiter operator co_await(RoutineHandle handle) {
    RoutineWait w{WaitKind::Routine};
    w.awaited = handle.id;
    return {w};
}

// co_await on a routine that is not started yet: start it under the same owner
// and resume once it has ended (at once if it ends without waiting).
struct NestedRoutineAwaiter {
    Routine routine;
    RoutineHandle started{};
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) {
        started = detail::StartNested(std::move(routine), h.promise().owner);
        if (!detail::IsRoutineRunning(started)) return false;
        RoutineWait w{WaitKind::Routine};
        w.awaited = started.id;
        detail::SuspendWith(h, w);
        return true;
    }
    void await_resume() const noexcept {}
};
inline NestedRoutineAwaiter operator co_await(Routine&& routine) { return {std::move(routine)}; }

}  // namespace platform
