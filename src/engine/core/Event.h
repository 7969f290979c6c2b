// Frostpath engine: multicast events.
//
//   static inline Event<int> NewMinute;                    // owned by its publisher
//   EventConnections _wiring;                               // in the subscriber
//   _wiring.Add(TimeSystem::NewMinute, this, &Needs::OnMinute);
//   _wiring.Reset();                                        // detaches everything it added
//
// Handlers are identified by owner and member function (or by the token Attach returns), so a
// detach removes exactly the handler that was attached; duplicates are allowed, and a detach
// removes the most recent match. A raise runs over the list as it was when the raise began,
// so handlers may attach or detach during it. A handler whose owner object has been destroyed
// is skipped, so a forgotten detach cannot reach freed memory.
//
// An event with handlers belongs to the engine run that attached them: the engine's teardown
// clears it (see RunScope), so the next run in the same process starts without the last one's
// handlers; an event destroyed before that withdraws from the run.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/RunScope.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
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
    Event(const Event& other) : _list(other._list), _nextToken(other._nextToken) {
        if (_list) EnrolInRun();
    }
    Event& operator=(const Event& other) {
        _list = other._list;
        _nextToken = other._nextToken;
        if (_list) EnrolInRun();
        return *this;
    }
    ~Event() {
        if (_enrolled) RunScope::Withdraw(this);
    }

    template <class T>
    EventToken Attach(T* owner, void (T::*method)(Args...)) {
        Entry e = MakeEntry(owner, method);
        e.token = ++_nextToken;
        e.call = [owner, method](Args... a) { (owner->*method)(a...); };
        const EventToken token{e.token};
        Add(std::move(e));
        return token;
    }
    template <class T>
    void Detach(T* owner, void (T::*method)(Args...)) {
        if (!_list) return;
        const Entry probe = MakeEntry(owner, method);
        auto it = _list->byOwner.find(probe.owner);
        if (it == _list->byOwner.end()) return;
        // The owner's tokens in attachment order: the most recent match is the last one.
        const std::vector<uint64_t>& tokens = it->second;
        for (size_t i = tokens.size(); i-- > 0;) {
            const Entry* e = Lookup(tokens[i]);
            if (e && e->method == probe.method) {
                RemoveToken(tokens[i]);
                return;
            }
        }
    }

    // A free handler; keep the token to detach it.
    EventToken Attach(Function f) {
        Entry e;
        e.token = ++_nextToken;
        e.call = std::move(f);
        const EventToken token{e.token};
        Add(std::move(e));
        return token;
    }
    void Detach(EventToken token) {
        if (token && _list && Lookup(token.id)) RemoveToken(token.id);
    }

    void Raise(Args... args) const {
        auto list = _list; // the snapshot: a change during the raise copies the list first
        if (!list) return;
        for (const Entry& e : list->entries) {
            if (e.removed || (e.life && !e.life->alive)) continue;
            e.call(args...);
        }
    }

    // Runs every handler even when one throws, and reports each failure.
    std::vector<EventFailure> RaiseIsolated(Args... args) const {
        std::vector<EventFailure> failures;
        auto list = _list;
        if (!list) return failures;
        int index = -1;
        for (const Entry& e : list->entries) {
            if (e.removed) continue;
            ++index;
            if (e.life && !e.life->alive) continue;
            try {
                e.call(args...);
            } catch (const std::exception& ex) {
                failures.push_back({index, e.ownerName, ex.what()});
            } catch (...) {
                failures.push_back({index, e.ownerName, "unknown error"});
            }
        }
        return failures;
    }

    int Count() const { return _list ? static_cast<int>(_list->live) : 0; }
    // The owner name of each handler in attachment order (empty for a free handler), for reports.
    std::vector<std::string> OwnerNames() const {
        std::vector<std::string> names;
        if (_list)
            for (const Entry& e : _list->entries)
                if (!e.removed) names.push_back(e.ownerName);
        return names;
    }
    bool Empty() const { return Count() == 0; }

    // Expires when this event is destroyed, so a connection never detaches from freed memory.
    std::weak_ptr<void> Liveness() const {
        if (!_alive) _alive = std::make_shared<char>(0);
        return _alive;
    }
    void Clear() { _list.reset(); }

    template <class T>
    bool Contains(T* owner, void (T::*method)(Args...)) const {
        if (!_list) return false;
        const Entry probe = MakeEntry(owner, method);
        auto it = _list->byOwner.find(probe.owner);
        if (it == _list->byOwner.end()) return false;
        for (uint64_t token : it->second)
            if (const Entry* e = Lookup(token); e && e->method == probe.method) return true;
        return false;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner = nullptr;
        MethodKey method{};
        uint64_t token = 0;
        std::shared_ptr<LifeToken> life;
        std::string ownerName;
        Function call;
        bool removed = false; // detached; dropped when the list is next compacted
    };
    // Entries in attachment order, so ascending by token (a token is found by binary search);
    // detached ones stay as holes until they outnumber the live ones, so attach and detach cost
    // no copy of the list. byOwner holds each owner's live tokens in attachment order.
    struct List {
        std::vector<Entry> entries;
        size_t live = 0;
        std::unordered_map<const void*, std::vector<uint64_t>> byOwner;
    };

    template <class T>
    static Entry MakeEntry(T* owner, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large");
        Entry e;
        e.owner = static_cast<const void*>(owner);
        std::memcpy(e.method.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) {
            e.life = static_cast<const Object*>(owner)->Token();
            e.ownerName = static_cast<const Object*>(owner)->Name();
        }
        return e;
    }

    // The list to change: a raise in progress (or a copied event) shares the current one, and
    // must keep seeing it as it was, so it is copied first.
    List& Writable() {
        if (!_list) _list = std::make_shared<List>();
        else if (_list.use_count() > 1) _list = std::make_shared<List>(*_list);
        return *_list;
    }

    const Entry* Lookup(uint64_t token) const {
        const auto& entries = _list->entries;
        auto it = std::lower_bound(entries.begin(), entries.end(), token, [](const Entry& e, uint64_t t) { return e.token < t; });
        return it != entries.end() && it->token == token && !it->removed ? &*it : nullptr;
    }

    void Add(Entry e) {
        List& list = Writable();
        if (e.owner) list.byOwner[e.owner].push_back(e.token);
        list.entries.push_back(std::move(e));
        ++list.live;
        EnrolInRun();
    }

    // The token must name a live entry.
    void RemoveToken(uint64_t token) {
        List& list = Writable();
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), token, [](const Entry& e, uint64_t t) { return e.token < t; });
        Entry& e = *it;
        if (e.owner) {
            auto owned = list.byOwner.find(e.owner);
            std::erase(owned->second, token);
            if (owned->second.empty()) list.byOwner.erase(owned);
        }
        e.removed = true;
        e.call = nullptr;
        e.life.reset();
        --list.live;
        if (list.entries.size() > 2 * list.live + 8) std::erase_if(list.entries, [](const Entry& x) { return x.removed; });
    }

    void EnrolInRun() {
        if (_enrolled) return;
        _enrolled = true;
        RunScope::Enrol(this, [](void* what) {
            auto* event = static_cast<Event*>(what);
            event->_enrolled = false;
            event->_list.reset();
        });
    }

    std::shared_ptr<List> _list;
    uint64_t _nextToken = 0;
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
