// Frostpath engine: the base of every behaviour attached to a game object.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
    FP_TYPE(Component, Object)
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // The object's active flag in its hierarchy and this component's own flag.
    bool IsActiveAndEnabled() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Life cycle, called by the engine. Awake runs when the component first becomes part of an
    // active hierarchy (inside Instantiate or the scene load), OnEnable right after it; Start
    // before its first Update or FixedUpdate; OnDisable and OnDestroy on deactivation and destruction.
    // The engine stops calling an Update, FixedUpdate or LateUpdate a component leaves to this
    // base (the base notes it), so only the phases a type overrides cost a frame anything.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _phasesLeftToBase |= kUpdatePhase; }
    virtual void FixedUpdate() { _phasesLeftToBase |= kFixedUpdatePhase; }
    virtual void LateUpdate() { _phasesLeftToBase |= kLateUpdatePhase; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications, to the components of both objects; as with the phases above, the
    // engine stops sending a call this component leaves to the base.
    virtual void OnTriggerEnter(Collider&) { _phasesLeftToBase |= kTriggerEnterCall; }
    virtual void OnTriggerStay(Collider&) { _phasesLeftToBase |= kTriggerStayCall; }
    virtual void OnTriggerExit(Collider&) { _phasesLeftToBase |= kTriggerExitCall; }
    virtual void OnCollisionEnter(const Collision&) { _phasesLeftToBase |= kCollisionEnterCall; }

    // The application's notifications: paused is true when it goes to the background.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The application is about to end (the runner's last frame).
    virtual void OnApplicationQuit() {}

    // Named delayed calls on scaled time. The name selects a method declared with
    // TypeBuilder::Method, or names the given function; several pending calls of one name may exist.
    void Invoke(std::string_view name, float delay);
    void Invoke(std::string_view name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delay, float period);
    void InvokeRepeating(std::string_view name, float delay, float period, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Timed routines: the first step runs now; they stop when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls a method declared with TypeBuilder::Method; false when the type has none of that name.
    bool CallMethod(std::string_view name);

private:
    friend class GameObject;
    friend class Engine;
    friend class PhysicsWorld;
    void DestroyDeferred() override;

    // Bits of the per-frame phases and physics calls this component does not override (see Update).
    enum : uint8_t {
        kUpdatePhase = 1,
        kFixedUpdatePhase = 2,
        kLateUpdatePhase = 4,
        kTriggerEnterCall = 8,
        kTriggerStayCall = 16,
        kTriggerExitCall = 32,
        kCollisionEnterCall = 64,
    };
    uint8_t _phasesLeftToBase = 0;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false; // whether OnEnable ran without a matching OnDisable
    bool _destroyQueued = false;
};

} // namespace fp
