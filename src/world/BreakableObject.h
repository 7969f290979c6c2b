// Frostpath: the world's side of a breakable: its health, the bar while aimed at, its record,
// and standing again once its restore hours have passed. The kinds (trees, rocks, crates...)
// add their own look of being hit, broken, destroyed and restored.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "player/Health.h"
#include "world/IBreakableObject.h"

#include <memory>
#include <vector>

namespace fp {

class AudioSource;
class BreakableView;
class Collider;
class Outline;
class ParticleSystem;

class BreakableObject : public Component, public IEventable, public IBreakableObject {
    FP_TYPE(BreakableObject, Component)
public:
    // The saved record of one breakable; shared with the scene's saver.
    struct BreakableObjectData {
        FP_RECORD(BreakableObjectData)
        float CurrentHealth = 0;
        float MaxHealth = 1;
        int HourOfDestroy = 0; // TimeSystem::GetHoursSinceStart when it broke
        bool IsBroken = false;
        static void Describe(TypeBuilder<BreakableObjectData>& t);
    };
    using DataPtr = std::shared_ptr<BreakableObjectData>;

    inline static const Vector3 HideDistance{0, -20, 0};
    static constexpr float DelayBeforeHide = 60;
    static constexpr float DelayBeforePhysicDisable = 10;
    static constexpr float HideTime = 10;

    Handle<Collider> _raycastCollider;
    BreakableObjectSettings* _setting = nullptr;
    Handle<ParticleSystem> _hitFx;
    Handle<Transform> _breakPoint;
    std::vector<AudioClip> _hitSounds;
    std::vector<AudioClip> _breakSounds;
    Handle<AudioSource> _source;

    // IBreakableObject.
    const BreakableObjectSettings* GetSettings() const override { return _setting; }
    void GetHit(const Vector3& forcePos, float damage) override;
    bool IsAlive() const override { return _isAlive; }
    Transform* GetBreakPoint() const override;
    void InitFocus() override;
    void ClearFocus() override;
    GameObject* GetSceneObject() override { return &GetGameObject(); }

    void SetEvents() override;
    void ClearEvents() override;

    // Applies a loaded record (shared with the saver from then on).
    void InitializeData(const DataPtr& record);
    // Stands again when its restore hours have passed, else takes its destroyed state.
    void CheckToRestore();
    const DataPtr& Data() const { return _data; }
    const Health& GetHealth() const { return *_health; }
    const Vector3& LastForcePos() const { return _lastForcePos; }

    void Awake() override;

    static void Describe(TypeBuilder<BreakableObject>& t);

protected:
    // The creation step: a fresh health and record of the settings' health.
    virtual void Create();
    virtual void InitializeHealthView();
    virtual void Break();
    virtual void OnLoadRestored();
    virtual void OnLoadDestroyed() = 0;
    // The aim left it.
    virtual void Loss() = 0;

    void SetAlive(bool alive) { _isAlive = alive; }
    Outline* GetOutline() const { return _outline.Get(); }
    Collider* OutlineCollider() const;
    static BreakableView* View();
    // The aim left a standing breakable: its bar goes.
    void HideBarWhileAlive();
    float SettingsHealth() const;
    void PlayRandom(const std::vector<AudioClip>& clips);
    // Sends "First_Breakable" once, outside the tutorial and after the tutorial's marker.
    static void ReportFirstBreakable();

private:
    DataPtr _data;
    Handle<Outline> _outline;
    std::unique_ptr<Health> _health;
    Vector3 _lastForcePos{0};
    bool _isAlive = true;
    EventToken _deathToken;
};

} // namespace fp
