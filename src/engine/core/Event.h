// Frostpath engine: multicast events.
//
//   static inline Event<int> NewMinute;                    // owned by its publisher
//   EventConnections _wiring;                               // in the subscriber
//   _wiring.Add(TimeSystem::NewMinute, this, &Needs::OnMinute);
//   _wiring.Reset();                                        // detaches everything it added
//
// Handlers are identified by owner and member function (or by the token Attach returns), so a
// detach removes exactly the handler that was attached; duplicates are allowed, and a detach
// removes the most recent match. A raise calls the handlers attached when it began, in
// attachment order: one attached during the raise waits for the next raise, and one detached
// during it is not called after its detach (its owner may be going away). A handler whose owner
// object has been destroyed is skipped, so a forgotten detach cannot reach freed memory.
// Attaching and detaching cost the same however many handlers the event holds.
//
// An event with handlers belongs to the engine run that attached them: the engine's teardown
// clears it (see RunScope), so the next run in the same process starts without the last one's
// handlers; an event destroyed before that withdraws from the run.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/PointerMap.h"
#include "engine/core/RunScope.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace fp {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Which handler failed in an isolated raise: its index in the list and its owner's name.
struct EventFailure {
    int index = 0;
    std::string owner;
    std::string what;
};

template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    // A copy takes the handlers but not the identity: connections made to the original never
    // detach from the copy.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    ~Event() {
        if (_enrolled) RunScope::Withdraw(this);
    }

    template <class T>
    EventToken Attach(T* owner, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large");
        const uint32_t slot = NewEntry(owner);
        Entry& e = _list->At(slot);
        std::memcpy(e.method.words, &method, sizeof(method));
        e.invoke = &CallMember<T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            e.life = static_cast<const Object*>(owner)->Token();
            e.ownerName = static_cast<const Object*>(owner)->Name();
        }
        return TokenOf(slot);
    }
    template <class T>
    void Detach(T* owner, void (T::*method)(Args...)) {
        if (const uint32_t slot = FindOwned(owner, method); slot != kNone) Remove(*_list, slot);
    }

    // A free handler; keep the token to detach it.
    EventToken Attach(Function f) {
        const uint32_t slot = NewEntry(nullptr);
        _list->At(slot).call = std::move(f);
        return TokenOf(slot);
    }
    void Detach(EventToken token) {
        if (const uint32_t slot = Lookup(token); slot != kNone) Remove(*_list, slot);
    }

    void Raise(Args... args) const {
        Walk([&](const Entry& e, int) {
            e.Call(args...);
            return true;
        });
    }

    // Runs every handler even when one throws, and reports each failure.
    std::vector<EventFailure> RaiseIsolated(Args... args) const {
        std::vector<EventFailure> failures;
        Walk([&](const Entry& e, int index) {
            try {
                e.Call(args...);
            } catch (const std::exception& ex) {
                failures.push_back({index, e.ownerName, ex.what()});
            } catch (...) {
                failures.push_back({index, e.ownerName, "unknown error"});
            }
            return true;
        });
        return failures;
    }

    int Count() const { return _list ? static_cast<int>(_list->live) : 0; }
    // The owner name of each handler in attachment order (empty for a free handler), for reports.
    std::vector<std::string> OwnerNames() const {
        std::vector<std::string> names;
        if (_list)
            for (uint32_t i = _list->head; i != kNone; i = _list->At(i).next) names.push_back(_list->At(i).ownerName);
        return names;
    }
    bool Empty() const { return Count() == 0; }

    // Expires when this event is destroyed, so a connection never detaches from freed memory.
    std::weak_ptr<void> Liveness() const {
        if (!_alive) _alive = std::make_shared<char>(0);
        return _alive;
    }
    void Clear() {
        if (!_list) return;
        // A raise in progress keeps walking these handlers: they must read as detached for it.
        if (_list->raising)
            while (_list->head != kNone) Remove(*_list, _list->head);
        _list.reset();
    }

    template <class T>
    bool Contains(T* owner, void (T::*method)(Args...)) const {
        return FindOwned(owner, method) != kNone;
    }

private:
    // A member function pointer's bytes, compared word by word (a byte compare was a library
    // call per handler looked at).
    struct MethodKey {
        uint64_t words[2] = {0, 0};
        bool operator==(const MethodKey&) const = default;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Entry {
        const void* owner = nullptr;
        MethodKey method{};
        void (*invoke)(const Entry&, Args...) = nullptr; // a member handler; else `call`
        Function call;
        std::shared_ptr<LifeToken> life;
        std::string ownerName;
        uint64_t order = 0;       // attachment order, so a raise can tell what came after it began
        uint32_t generation = 1;  // grows each time the slot is emptied, so old tokens miss it
        uint32_t prev = kNone, next = kNone;           // the live handlers in attachment order
        uint32_t prevOwned = kNone, nextOwned = kNone; // the same owner's handlers, likewise
        bool live = false;

        void Call(Args... a) const {
            if (invoke) invoke(*this, a...);
            else call(a...);
        }
    };

    // Entries sit in fixed slots (in blocks, so a slot never moves while its handler runs) and
    // are chained in attachment order; a token names its slot and the slot's generation. While a
    // raise walks the chain, emptied slots are kept as they are (a walker may stand on one, or be
    // running its handler) and reused only once the outermost raise has ended.
    struct List {
        static constexpr uint32_t kBlock = 64;
        std::vector<std::unique_ptr<Entry[]>> blocks;
        uint32_t size = 0; // slots in use or emptied
        std::vector<uint32_t> free, emptiedWhileRaising;
        uint32_t head = kNone, tail = kNone;
        size_t live = 0;
        uint64_t nextOrder = 0;
        int raising = 0;
        PointerMap lastOwned; // each owner's most recent handler

        Entry& At(uint32_t slot) { return blocks[slot / kBlock][slot % kBlock]; }
        const Entry& At(uint32_t slot) const { return blocks[slot / kBlock][slot % kBlock]; }
    };

    template <class T>
    static void CallMember(const Entry& e, Args... a) {
        void (T::*method)(Args...);
        std::memcpy(&method, e.method.words, sizeof(method));
        (static_cast<T*>(const_cast<void*>(e.owner))->*method)(a...);
    }

    // Calls f(entry, index among the live handlers) for each handler attached before the walk
    // began, in attachment order, skipping those detached meanwhile and those of destroyed owners.
    template <class F>
    void Walk(const F& f) const {
        // Held for the walk: a handler may destroy this event, and the walk must end safely.
        const std::shared_ptr<List> list = _list;
        if (!list) return;
        struct Raising {
            List& list;
            explicit Raising(List& l) : list(l) { ++list.raising; }
            ~Raising() {
                if (--list.raising == 0) ReleaseEmptied(list);
            }
        } raising(*list);
        const uint64_t end = list->nextOrder;
        int index = 0;
        for (uint32_t i = list->head; i != kNone;) {
            const Entry& e = list->At(i);
            if (e.order >= end) break;
            if (e.live) {
                const int at = index++;
                if (!e.life || e.life->alive) f(e, at);
            }
            // An emptied slot keeps its link to what followed it, so the walk goes on from there.
            i = e.next;
        }
    }

    // A live slot at the end of the chain; enrols the event in the run.
    uint32_t NewEntry(const void* owner) {
        if (!_list) _list = std::make_shared<List>();
        List& list = *_list;
        uint32_t slot;
        if (!list.free.empty()) {
            slot = list.free.back();
            list.free.pop_back();
        } else {
            slot = list.size++;
            if (slot / List::kBlock == list.blocks.size()) list.blocks.push_back(std::make_unique<Entry[]>(List::kBlock));
        }
        Entry& e = list.At(slot);
        e.owner = owner;
        e.order = list.nextOrder++;
        e.prev = list.tail;
        e.next = kNone;
        e.prevOwned = e.nextOwned = kNone;
        e.live = true;
        if (owner) {
            auto [last, first] = list.lastOwned.TryEmplace(owner, slot);
            if (!first) {
                e.prevOwned = *last;
                list.At(*last).nextOwned = slot;
                *last = slot;
            }
        }
        if (list.tail != kNone) list.At(list.tail).next = slot;
        else list.head = slot;
        list.tail = slot;
        ++list.live;
        EnrolInRun();
        return slot;
    }

    EventToken TokenOf(uint32_t slot) const {
        return EventToken{(static_cast<uint64_t>(_list->At(slot).generation) << 32) | (static_cast<uint64_t>(slot) + 1)};
    }

    uint32_t Lookup(EventToken token) const {
        if (!token || !_list) return kNone;
        const uint64_t slot = (token.id & 0xffffffffu) - 1;
        if (slot >= _list->size) return kNone;
        const Entry& e = _list->At(static_cast<uint32_t>(slot));
        return e.live && e.generation == (token.id >> 32) ? static_cast<uint32_t>(slot) : kNone;
    }

    // The most recent handler of the owner with the method, or kNone.
    template <class T>
    uint32_t FindOwned(T* owner, void (T::*method)(Args...)) const {
        if (!_list) return kNone;
        const uint32_t* last = _list->lastOwned.Find(static_cast<const void*>(owner));
        if (!last) return kNone;
        MethodKey key;
        std::memcpy(key.words, &method, sizeof(method));
        for (uint32_t i = *last; i != kNone; i = _list->At(i).prevOwned)
            if (_list->At(i).method == key) return i;
        return kNone;
    }

    // The slot must hold a live handler.
    static void Remove(List& list, uint32_t slot) {
        Entry& e = list.At(slot);
        if (e.prev != kNone) list.At(e.prev).next = e.next;
        else list.head = e.next;
        if (e.next != kNone) list.At(e.next).prev = e.prev;
        else list.tail = e.prev;
        if (e.owner) {
            if (e.nextOwned != kNone) list.At(e.nextOwned).prevOwned = e.prevOwned;
            else if (e.prevOwned != kNone) *list.lastOwned.Find(e.owner) = e.prevOwned;
            else list.lastOwned.Erase(e.owner);
            if (e.prevOwned != kNone) list.At(e.prevOwned).nextOwned = e.nextOwned;
        }
        e.live = false;
        ++e.generation;
        --list.live;
        if (list.raising) list.emptiedWhileRaising.push_back(slot);
        else Vacate(list, slot);
    }

    static void Vacate(List& list, uint32_t slot) {
        Entry& e = list.At(slot);
        e.call = nullptr;
        e.invoke = nullptr;
        e.life.reset();
        e.ownerName.clear();
        list.free.push_back(slot);
    }

    static void ReleaseEmptied(List& list) {
        for (uint32_t slot : list.emptiedWhileRaising) Vacate(list, slot);
        list.emptiedWhileRaising.clear();
    }

    void CopyFrom(const Event& other) {
        if (!other._list) return;
        const List& from = *other._list;
        for (uint32_t i = from.head; i != kNone; i = from.At(i).next) {
            const Entry& source = from.At(i);
            const uint32_t slot = NewEntry(source.owner); // makes the list first
            Entry& e = _list->At(slot);
            e.method = source.method;
            e.invoke = source.invoke;
            e.call = source.call;
            e.life = source.life;
            e.ownerName = source.ownerName;
        }
    }

    void EnrolInRun() {
        if (_enrolled) return;
        _enrolled = true;
        RunScope::Enrol(this, [](void* what) {
            auto* event = static_cast<Event*>(what);
            event->_enrolled = false;
            event->Clear();
        });
    }

    std::shared_ptr<List> _list;
    mutable std::shared_ptr<void> _alive;
    bool _enrolled = false;
};

// The handlers one subscriber attached, detached together. A component keeps one of these for
// its wiring: Reset before attaching again, so wiring twice can never double a handler, and
// no list of detaches has to mirror the list of attaches. Destruction resets it too.
class EventConnections {
public:
    EventConnections() = default;
    EventConnections(const EventConnections&) = delete;
    EventConnections& operator=(const EventConnections&) = delete;
    ~EventConnections() { Reset(); }

    template <class T, class... Args>
    void Add(Event<Args...>& event, T* owner, void (T::*method)(Args...)) {
        Keep(event, event.Attach(owner, method));
    }
    template <class F, class... Args>
    void Add(Event<Args...>& event, F&& handler) {
        Keep(event, event.Attach(typename Event<Args...>::Function(std::forward<F>(handler))));
    }

    void Reset() {
        auto links = std::move(_links);
        _links.clear();
        for (Link& link : links)
            if (!link.alive.expired()) link.detach();
    }
    int Count() const { return static_cast<int>(_links.size()); }
    bool Empty() const { return _links.empty(); }

private:
    struct Link {
        std::weak_ptr<void> alive;
        std::function<void()> detach;
    };
    template <class... Args>
    void Keep(Event<Args...>& event, EventToken token) {
        _links.push_back({event.Liveness(), [&event, token] { event.Detach(token); }});
    }
    std::vector<Link> _links;
};

} // namespace fp
