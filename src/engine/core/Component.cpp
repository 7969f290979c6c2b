/*
 * Connects a component to the current Engine, which holds the pending delayed calls, routines,
 * starts and destructions, while the component keeps the flags that pair OnEnable with OnDisable.
 * The rest serves routines: their coroutine frames come from a pool owned by each thread, and
 * Resume runs one step and passes on an exception the step left behind.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <vector>

namespace fp {

FP_REGISTER(Component);

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && Alive() && _gameObject && _gameObject->ActiveInHierarchy(); }

// The flag changes even on a detached or dead component or during loading, but then no callback
// runs from here.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !Alive()) return;
    Engine& engine = Engine::Current();
    if (engine.Loading()) return;
    if (enabled) {
        if (_gameObject->ActiveInHierarchy() && _awoken && !_onEnableCalled) {
            // Set before the call, so an OnEnable that disables its own component still gets the
            // matching OnDisable.
            _onEnableCalled = true;
            Engine::SafeCall(*this, "OnEnable", [this] { OnEnable(); });
            if (!_started) engine.QueueStart(*this);
        }
    } else if (_onEnableCalled) {
        // Tests the pairing flag rather than the hierarchy, so a component whose OnEnable never
        // ran gets no OnDisable.
        _onEnableCalled = false;
        Engine::SafeCall(*this, "OnDisable", [this] { OnDisable(); });
    }
}

// A period of -1 marks a single call; both Invoke overloads pass it.
void Component::Invoke(std::string_view name, float delay) { InvokeRepeating(name, delay, -1.0f); }

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    Engine::Current().ScheduleInvoke(*this, name, delay, -1.0f, std::move(call));
}

// The name is resolved now, not when the delay ends, so an unknown one logs an error and schedules
// nothing. The overload taking a function uses the name only as a label.
void Component::InvokeRepeating(std::string_view name, float delay, float period) {
    auto it = Type().methods.find(name);
    if (it == Type().methods.end()) {
        Log::Error("Invoke: {} has no method named '{}'", Type().name, name);
        return;
    }
    // The type's method table lives as long as the program, so the call holds only a pointer
    // into it and fits the function's own storage.
    const std::function<void(void*)>* method = &it->second;
    Engine::Current().ScheduleInvoke(*this, name, delay, period, [this, method] { (*method)(this); });
}

void Component::InvokeRepeating(std::string_view name, float delay, float period, std::function<void()> call) {
    Engine::Current().ScheduleInvoke(*this, name, delay, period, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { Engine::Current().CancelInvokes(*this, name); }
// An empty optional in place of the name stands for all of this component's calls.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, std::nullopt); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Current().HasInvoke(*this, name); }
bool Component::IsInvoking() const { return Engine::Current().HasInvoke(*this, std::nullopt); }

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().StopRoutine(*this, handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

// Calls straight through without SafeCall, so an exception from the method reaches the caller.
bool Component::CallMethod(std::string_view name) {
    auto it = Type().methods.find(name);
    if (it == Type().methods.end()) return false;
    it->second(this);
    return true;
}

void Component::DestroyDeferred() {
    if (dynamic_cast<Transform*>(this)) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its game object");
        return;
    }
    // Marked dead before queuing, so the component counts as dead while it waits for the engine to
    // destroy it.
    MarkDead();
    Engine::Current().QueueDestroy(*this);
}

namespace {

// Free routine frames by size, in steps of kFrameStep bytes; larger frames go to the heap.
class RoutineFramePool {
public:
    // Classes 1 to 31 are pooled, so frames up to 1984 bytes are reused and 1985 goes to the heap.
    // Full lists hold about 2 MB per thread.
    static constexpr std::size_t kFrameStep = 64, kClasses = 32, kKeptPerClass = 64;
    RoutineFramePool() {
        for (auto& list : _free) list.reserve(kKeptPerClass); // giving back never allocates
        Alive() = true;
    }
    ~RoutineFramePool() {
        Alive() = false;
        for (auto& list : _free)
            for (void* p : list) ::operator delete(p);
    }
    // A routine that outlives its thread's pool (one held by a static) frees its frame plainly.
    static bool& Alive() {
        // A plain bool needs no destructor, so it can still be read after the pool of the same
        // thread is gone.
        thread_local bool alive = false;
        return alive;
    }
    // Rounds up: 64 bytes is class 1, 65 is class 2, 200 is class 4.
    static std::size_t ClassOf(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        // Allocates the whole class size, 256 bytes for a request of 200, because the block may
        // later serve any size of its class.
        if (_free[c].empty()) return ::operator new(c * kFrameStep);
        void* p = _free[c].back();
        _free[c].pop_back();
        return p;
    }
    // The size must be the one passed to Take, or the block lands in a list whose frames may not
    // fit it.
    void Give(void* p, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses || _free[c].size() >= kKeptPerClass) {
            ::operator delete(p);
            return;
        }
        _free[c].push_back(p);
    }

private:
    std::vector<void*> _free[kClasses];
};

RoutineFramePool& FramePool() {
    thread_local RoutineFramePool pool;
    return pool;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FramePool().Take(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // A frame freed on another thread joins that thread's pool, or is freed plainly if none exists
    // there; both work because each block came from the global operator new.
    if (RoutineFramePool::Alive()) FramePool().Give(frame, size);
    else ::operator delete(frame);
}

void Routine::Resume() {
    if (!_h || _h.done()) return;
    // Cleared first, so a wait left from the previous step cannot be taken for a new one.
    _h.promise().wait = WaitKind::None;
    _h.resume();
    if (auto e = _h.promise().error) {
        // Cleared before rethrowing, so one failure is reported once; the local copy keeps the
        // exception alive.
        _h.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

} // namespace fp
