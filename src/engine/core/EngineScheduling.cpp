// The engine's frame: its phases in order, fixed steps, delayed calls and routines.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace fp {

namespace {
constexpr int kMaxFixedStepsPerFrame = 100; // only guards against a spiral on a stalled frame
} // namespace

// --- Frame -------------------------------------------------------------------------------

// Systems are walked by index: a handler may make a system on demand (the first pooled popup of a
// click, say), and the list must not move under the walk.
void Engine::Step(float dt) {
    const engine_detail::CurrentEngineScope current(*this);
    _clock.frameCount++;
    _clock.unscaledDeltaTime = dt;
    _clock.deltaTime = dt * _clock.timeScale;
    _clock.unscaledTime += dt;
    _clock.time += _clock.deltaTime;
    _clock.realtime += dt;

    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameBegin();
    RunStarts();
    RunFixedSteps();
    RunStarts();
    RunUpdates(_updates, "Update");
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterUpdate();
    RunInvokes();
    RunRoutines();
    RunUpdates(_lateUpdates, "LateUpdate");
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterLateUpdate();
    FinishDestruction();
    ProcessSceneLoads();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnEndOfFrame();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !_quitRequested; ++i) Step(dt);
}
void Engine::RunFixedSteps() {
    _clock.fixedAccumulator += _clock.deltaTime;
    int steps = 0;
    while (_clock.fixedAccumulator + 1e-7 >= _clock.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _clock.fixedAccumulator -= _clock.fixedDeltaTime;
        ++steps;
        _clock.inFixedStep = true;
        RunUpdates(_fixedUpdates, "FixedUpdate");
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep(_clock.fixedDeltaTime);
        _clock.inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame) _clock.fixedAccumulator = 0;
}

void Engine::RunUpdates(PhaseList& list, const char* name) {
    const auto phase = list.phase;
    bool leftToBase = false;
    const size_t count = list.members.size(); // components added now wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.members[i];
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        SafeCall(*c, name, [c, phase] { (c->*phase)(); });
        leftToBase |= (c->_phasesLeftToBase & list.bit) != 0;
    }
    if (leftToBase) std::erase_if(list.members, [bit = list.bit](Component* c) { return (c->_phasesLeftToBase & bit) != 0; });
}

// --- Delayed calls -----------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& owner, std::string_view name, float delay, float period, std::function<void()> call) {
    // Periodic checks schedule themselves again and again: a finished entry, its name's storage
    // and its call's storage are taken again, so a steady game allocates nothing here.
    // A name longer than the string's own room takes a spare whose storage holds it, when one
    // does, and grown storage has room for any method name: short names cycle through every
    // spare, and a long one handed a spare that had only held short names would allocate.
    std::unique_ptr<InvokeEntry> e;
    if (!_spareInvokes.empty()) {
        auto spare = std::prev(_spareInvokes.end());
        if ((*spare)->name.capacity() < name.size()) {
            const auto fits = std::find_if(_spareInvokes.rbegin(), _spareInvokes.rend(),
                                           [&](const auto& s) { return s->name.capacity() >= name.size(); });
            if (fits != _spareInvokes.rend()) std::iter_swap(spare, fits);
        }
        e = std::move(*spare);
        _spareInvokes.pop_back();
    } else {
        e = std::make_unique<InvokeEntry>();
    }
    constexpr size_t kNameRoom = 47;
    if (e->name.capacity() < name.size()) e->name.reserve(std::max(name.size(), kNameRoom));
    e->seq = ++_nextInvokeSeq;
    e->owner = &owner;
    e->life = owner.Token();
    e->name.assign(name);
    e->due = _clock.time + std::max(0.0f, delay);
    e->period = period;
    e->cancelled = false;
    if (e->call && e->call.use_count() == 1) *e->call = std::move(call);
    else e->call = std::allocate_shared<std::function<void()>>(ObjectMemoryAllocator<std::function<void()>>(), std::move(call));
    _nextInvokeDue = std::min(_nextInvokeDue, e->due);
    _invokes.push_back(std::move(e));
}

void Engine::CancelInvokes(const Component& owner, std::optional<std::string_view> name) {
    for (auto& e : _invokes)
        if (e->owner == &owner && (!name || e->name == *name)) e->cancelled = true;
}

bool Engine::HasInvoke(const Component& owner, std::optional<std::string_view> name) const {
    for (auto& e : _invokes)
        if (!e->cancelled && e->owner == &owner && e->life->alive && (!name || e->name == *name)) return true;
    return false;
}

void Engine::RunInvokes() {
    // Nothing is due before the earliest pending call: no walk over the calls that wait (their
    // cancelled and dead entries leave at that walk, or with their component).
    if (_clock.time + 1e-9 < _nextInvokeDue) return;
    _nextInvokeDue = std::numeric_limits<double>::infinity();
    std::vector<InvokeEntry*>& due = _dueInvokes;
    due.clear();
    for (auto& e : _invokes)
        if (!e->cancelled && e->due <= _clock.time + 1e-9) due.push_back(e.get());
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (InvokeEntry* e : due) {
        if (e->cancelled || !e->life->alive) continue;
        if (e->period >= 0) e->due += std::max(e->period, 1e-4f);
        else e->cancelled = true; // done
        const auto call = e->call; // the call may cancel or schedule others
        SafeCall(*e->owner, "Invoke", [&] { (*call)(); });
    }
    // Finished entries become spares (kept in order: the rest stay in scheduling order).
    size_t kept = 0;
    for (size_t i = 0; i < _invokes.size(); ++i) {
        if (_invokes[i]->cancelled || !_invokes[i]->life->alive) continue;
        if (kept != i) std::swap(_invokes[kept], _invokes[i]);
        ++kept;
    }
    constexpr size_t kMaxSpares = 256;
    for (size_t i = kept; i < _invokes.size(); ++i) {
        std::unique_ptr<InvokeEntry>& e = _invokes[i];
        e->owner = nullptr;
        e->life.reset();
        if (e->call.use_count() == 1) *e->call = nullptr; // its captures go now, the storage stays
        else e->call.reset();
        if (_spareInvokes.size() < kMaxSpares) _spareInvokes.push_back(std::move(e));
    }
    _invokes.resize(kept);
    for (auto& e : _invokes) _nextInvokeDue = std::min(_nextInvokeDue, e->due);
}

// --- Routines ----------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.Alive() || !owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("a routine of {} on '{}' was not started: its object is inactive", owner.Type().name, owner.GetGameObject().Path());
        return {};
    }
    std::unique_ptr<RoutineEntry> e;
    if (!_spareRoutines.empty()) {
        e = std::move(_spareRoutines.back());
        _spareRoutines.pop_back();
        *e = RoutineEntry{};
    } else {
        e = std::make_unique<RoutineEntry>();
    }
    e->id = ++_nextRoutineId;
    e->owner = &owner;
    e->life = owner.Token();
    e->routine = std::move(routine);
    RoutineEntry* raw = e.get();
    _routines.push_back(std::move(e));
    const RoutineHandle handle{raw->id};
    raw->running = true;
    try {
        raw->routine.Resume();
    } catch (const std::exception& ex) {
        Log::Error("a routine of {} on '{}' failed: {}", owner.Type().name, owner.GetGameObject().Path(), ex.what());
        raw->stopped = true;
    }
    raw->running = false;
    raw->waitFrame = _clock.frameCount;
    raw->waitUntil = _clock.time + (raw->routine.Wait() == Routine::WaitKind::Seconds ? raw->routine.WaitSecondsValue() : 0.0);
    if (raw->routine.Done()) raw->stopped = true;
    return handle;
}

void Engine::StopRoutine(const Component& owner, RoutineHandle handle) {
    for (auto& e : _routines)
        if (e->id == handle.id && e->owner == &owner) e->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& e : _routines)
        if (e->owner == &owner) e->stopped = true;
}

int Engine::RunningRoutineCount() const {
    int n = 0;
    for (auto& e : _routines) n += !e->stopped && e->life->alive;
    return n;
}

void Engine::RunRoutines() {
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = _routines[i].get();
        if (e->stopped || !e->life->alive || e->running) continue;
        if (_clock.frameCount <= e->waitFrame) continue; // a wait never ends in the frame it began
        if (e->routine.Wait() == Routine::WaitKind::Seconds && _clock.time + 1e-6 < e->waitUntil) continue;
        e->running = true;
        try {
            e->routine.Resume();
        } catch (const std::exception& ex) {
            Log::Error("a routine of {} on '{}' failed: {}", e->owner->Type().name, e->owner->GetGameObject().Path(), ex.what());
            e->stopped = true;
        }
        e->running = false;
        e->waitFrame = _clock.frameCount;
        e->waitUntil = _clock.time + (e->routine.Wait() == Routine::WaitKind::Seconds ? e->routine.WaitSecondsValue() : 0.0);
        if (e->routine.Done()) e->stopped = true;
    }
    // Finished entries become spares (the rest stay in start order), so the fades a view
    // starts on every change allocate nothing once the game has run a while.
    size_t kept = 0;
    for (size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& e = *_routines[i];
        if (!e.running && (e.stopped || !e.life->alive)) continue;
        if (kept != i) std::swap(_routines[kept], _routines[i]);
        ++kept;
    }
    constexpr size_t kMaxSpares = 256;
    for (size_t i = kept; i < _routines.size(); ++i) {
        _routines[i]->routine = Routine{}; // its frame and captures go now
        _routines[i]->life.reset();
        if (_spareRoutines.size() < kMaxSpares) _spareRoutines.push_back(std::move(_routines[i]));
    }
    _routines.resize(kept);
}

} // namespace fp
