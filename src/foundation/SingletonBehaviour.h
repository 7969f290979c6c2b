// Frostpath: the base of every singleton component, and the small contracts every service
// rests on (event wiring, pause, random picks).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RunScope.h"

#include <vector>

namespace fp {

// The first instance of T registers itself and runs AfterInit; a later duplicate destroys its
// whole object. The test is by the stored reference, so a scene singleton stays registered,
// even after its scene is gone, until ClearInstance (the save system clears the scene ones on
// every scene exit) or the end of the engine run that registered it.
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
        RunScope::Enrol(&_instance, [](void*) { ClearInstance(); });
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
    // A uniformly chosen element, drawn from the run's generator; the element type's default
    // for an empty collection.
    template <class C>
    static typename C::value_type PickRandom(const C& collection) {
        return Random::Run().Pick(collection);
    }
};

} // namespace fp
