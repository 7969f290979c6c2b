// Frostpath: a fire in the world that burns for game minutes, takes fuel from the player's
// context button, warms the player in its zone and goes out. Every bonfire but the tutorial's
// is saved per scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"

#include <array>

namespace fp {

class BonfireHealth;
class BonfireSettings;
class BonfireSound;
class BonfireView;
class BonfireWarmZone;

enum class BonfireFuelTypes : int { Coal = 0, Wood = 1, Branch = 2 };

class Bonfire : public Component, public IEventable {
    FP_TYPE(Bonfire, Component)
public:
    // The saved record of one bonfire.
    struct BonfireData {
        FP_RECORD(BonfireData)
        static constexpr int HoursToDestroy = 24;
        int CurrentHealth = 0;
        Vector3 Position{0};
        Vector3 Rotation{0}; // Euler angles in degrees
        int LastInteractionHour = 0;
        float LastSavedMinute = 0;
        static void Describe(TypeBuilder<BonfireData>& t);
    };

    static constexpr float DistanceToPlayerToRemoveBonfire = 1000; // squared

    BonfireSettings* _settings = nullptr;
    bool _isTutorialBonfire = false;
    // Set on bonfires that are part of a scene's data: once the scene's list of bonfires is
    // stored, that list brings this fire back, so the scene's own copy stands down.
    bool _isPlacedInScene = false;
    // Game minutes away from the scene that a loaded fire forgives.
    int SaveMinutesDelay = 10;
    // The burn minutes of each fuel in use, by BonfireFuelTypes (taken from the settings).
    std::array<int, 3> _fuelValues{180, 40, 20};

    bool IsAlive() const;
    bool IsTutorial() const { return _isTutorialBonfire; }
    const BonfireSettings& Setting() const;
    const BonfireData& Data() const { return _data; }
    BonfireHealth* Health() const { return _health.Get(); }
    BonfireWarmZone* WarmZone() const { return _warmZone.Get(); }

    // Whether coal is worth it: half the missing burn minutes are below the coal's value.
    bool CheckCoal() const;
    // False when the fire is nearly full (97 % or more); otherwise adds the fuel's minutes.
    bool TryAddHealth(BonfireFuelTypes type);
    void OnInteraction();
    // A bonfire made again from its saved record, the time away from the scene burnt off.
    void OnPreloadBonfire(const BonfireData& record);
    // The record as the saver writes it, stamped with the minute of writing.
    const BonfireData& StampForSave();

    void Awake() override;
    void Start() override;
    void SetEvents() override;
    void ClearEvents() override;

    static inline Event<> OnAddingFuel;

    static void Describe(TypeBuilder<Bonfire>& t);

private:
    void FindParts();
    void InitializeHealth();
    void BindParts();
    void OnChangeHealth();
    void OnDeath();
    void OnNewHour(int hour);

    BonfireData _data;
    Handle<BonfireHealth> _health;
    Handle<BonfireWarmZone> _warmZone;
    Handle<BonfireView> _view;
    Handle<BonfireSound> _sound;
    bool _isPreloadedBonfire = false;
    bool _isEventsSet = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::BonfireFuelTypes, Coal, Wood, Branch)
