// Frostpath: the base of every singleton component, and the small contracts every service
// rests on (event wiring, pause, random picks).
#pragma once

#include "engine/core/GameObject.h"

#include <random>
#include <vector>

namespace fp {

// The first instance of T registers itself and runs AfterInit; a later duplicate destroys its
// whole object. The test is by the stored reference, so a scene singleton stays registered,
// even after its scene is gone, until ClearInstance (the save system clears the scene ones on
// every scene exit).
//
// The slot keeps a weak handle: a stale registration still blocks the next copy, but Instance()
// reads as none once the registered object is destroyed, so nobody reaches through a dead pointer.
template <class T>
class SingletonBehaviour : public Component {
public:
    static T* Instance() { return _instance.Get(); }
    static void ClearInstance() {
        _instance.Reset();
        _occupied = false;
    }

    void Awake() override {
        if (_occupied) {
            Object::Destroy(&GetGameObject());
            return;
        }
        _instance = Handle<T>(static_cast<T*>(this));
        _occupied = true;
        AfterInit();
    }

protected:
    virtual void AfterInit() {}

private:
    static inline Handle<T> _instance;
    static inline bool _occupied = false; // registered, even if the registered object is gone
};

// Attaches handlers to other components' events in SetEvents and detaches the same handlers in
// ClearEvents; the scene controller calls both on every active implementer.
class IEventable {
public:
    virtual ~IEventable() = default;
    virtual void SetEvents() = 0;
    virtual void ClearEvents() = 0;
};

// Stops and restarts a component's own timers, animations, sounds or physics.
class IPausable {
public:
    virtual ~IPausable() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

// Called on every active implementer when a game scene starts. Nothing implements it yet.
class IGameListener {
public:
    virtual ~IGameListener() = default;
    virtual void OnStartGame() = 0;
};

class ExtensionMethods {
public:
    // One process-wide generator, seeded from the device.
    static std::mt19937& rnd() {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }

    // A uniformly chosen element; the element type's default for an empty collection.
    template <class C>
    static typename C::value_type PickRandom(const C& collection) {
        if (collection.empty()) return typename C::value_type{};
        std::uniform_int_distribution<size_t> pick(0, collection.size() - 1);
        auto it = collection.begin();
        std::advance(it, static_cast<long>(pick(rnd())));
        return *it;
    }
};

} // namespace fp
