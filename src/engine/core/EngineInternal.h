// Frostpath engine: what the engine's own source files share and nothing else sees: the
// bookkeeping behind delayed calls, routines and scene loads, and which engine is current.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Routine.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fp {

struct Engine::InvokeEntry {
    uint64_t seq;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    std::string name;
    double due;
    float period; // below 0: once
    bool cancelled = false; // beside the period: a call then takes 96 bytes, not 112
    // Shared, so a run holds the call without copying it (a copy of a large capture allocates)
    // while the call cancels, schedules or even clears entries. A spare entry whose call nobody
    // else holds takes the next call into the same function object.
    std::shared_ptr<std::function<void()>> call;

    // A scene's objects schedule and drop their calls by the thousand, like the objects themselves.
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectMemory::Free(block, size); }
};

struct Engine::RoutineEntry {
    uint64_t id;
    Component* owner;
    std::shared_ptr<LifeToken> life;
    Routine routine;
    int64_t waitFrame = 0;
    double waitUntil = 0;
    bool stopped = false;
    bool running = false;

    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectMemory::Free(block, size); }
};

struct Engine::PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
};

namespace engine_detail {

// Where item sits in a parent's children or a scene's roots: at its hint while nothing before
// it moved, else found by a search outwards from the hint, earlier places first (removals
// before it are what usually moves it). No element is read beyond its pointer. The list's size
// when item is not in it.
template <class T>
size_t SiblingPosition(const std::vector<T*>& list, const T* item, uint32_t hint) {
    const size_t n = list.size();
    if (hint < n && list[hint] == item) return hint;
    const size_t start = std::min<size_t>(hint, n);
    for (size_t i = start; i-- > 0;)
        if (list[i] == item) return i;
    for (size_t i = start; i < n; ++i)
        if (list[i] == item) return i;
    return n;
}

// The engine game code runs in (Engine::Current); the newest engine, or the one running a frame.
extern Engine* g_current;

// Makes an engine current while it runs a frame or loads a scene, then gives the place back to
// the engine that held it (or keeps it, when none did).
class CurrentEngineScope {
public:
    explicit CurrentEngineScope(Engine& engine) : _engine(engine), _previous(g_current) { g_current = &engine; }
    ~CurrentEngineScope() { g_current = _previous ? _previous : &_engine; }
    CurrentEngineScope(const CurrentEngineScope&) = delete;
    CurrentEngineScope& operator=(const CurrentEngineScope&) = delete;

private:
    Engine& _engine;
    Engine* _previous;
};

} // namespace engine_detail
} // namespace fp
