// Frostpath engine: timed routines as C++ coroutines.
//
//   Routine Fade(Handle<Image> image, float time) {
//       co_await WaitSeconds{0.5f};
//       for (float r = 0; r < 1; r += Time::deltaTime() / time) {
//           if (!image) co_return;            // the target is gone: end quietly
//           image->SetAlpha(r);
//           co_await NextFrame{};
//       }
//   }
//   StartRoutine(Fade(image, 1));            // on the component that owns the animation
//
// A routine runs its first step when started, then one step per frame, or after a wait in
// scaled seconds that never ends in the frame it began.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace fp {

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};

class Routine {
public:
    enum class WaitKind { None, Frame, Seconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float waitSeconds = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {};
        }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = WaitKind::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always yield_value(NextFrame) { return await_transform(NextFrame{}); }
        std::suspend_always yield_value(WaitSeconds w) { return await_transform(w); }

        // Fades and slides start a routine on every change they show: their frames are kept
        // for the next routine of the same size, so a steady game allocates none.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    bool Done() const { return !_h || _h.done(); }
    // Runs until the next wait; rethrows what the step threw.
    void Resume();
    WaitKind Wait() const { return _h ? _h.promise().wait : WaitKind::None; }
    float WaitSecondsValue() const { return _h ? _h.promise().waitSeconds : 0; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    std::coroutine_handle<promise_type> _h;
};

// Names a running routine so its starter can stop it.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace fp
