// Frostpath: a shelter the player sleeps in. It wears down every game hour, more while the
// player sleeps, shows its wear in stages and collapses at zero. A scene's own shelter may be
// predefined: it never wears and is not saved; every other one is saved per scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"

#include <memory>

namespace fp {

class ShelterSettings;
class ShelterView;

class Shelter : public Component, public IEventable {
    FP_TYPE(Shelter, Component)
public:
    // The saved record; the shelter and the scene's list share it, so the next save writes
    // the wear as it stands.
    struct ShelterData {
        FP_RECORD(ShelterData)
        static constexpr int MaxCondition = 100;
        Vector3 Position{0};
        Vector3 Rotation{0};      // Euler angles, degrees
        Vector3 InnerRotation{0}; // local Euler angles of the part the builder turned
        int Condition = MaxCondition;
        int LastSavedHour = 0;
        static void Describe(TypeBuilder<ShelterData>& t);
    };

    // Raised with condition / MaxCondition at every hourly wear.
    Event<float> OnChangeCondition;

    // 0..1.
    float Condition() const;
    int ConditionPoints() const { return _data ? _data->Condition : ShelterData::MaxCondition; }
    bool IsPredefined() const { return _isPredefinedShelter; }
    const std::shared_ptr<ShelterData>& Data() const { return _data; }

    // Builds the shelter from a saved record, with the hours spent elsewhere worn off.
    void OnPreloadShelter(std::shared_ptr<ShelterData> record);
    // Writes where the shelter stands and how its inner part is turned into its record.
    void StampPose();
    void OnSleep(bool isSleep, int recoveryMinutes);
    void OnNewHour(int hour);

    // A shelter attaches its own handlers when it is set up.
    void SetEvents() override {}
    void ClearEvents() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Shelter>& t);

private:
    void SetUp();
    void Listen();
    void Register();
    void Collapse();
    const ShelterSettings& Settings() const;

    ShelterSettings* _settings = nullptr;
    bool _isPredefinedShelter = false;
    std::shared_ptr<ShelterData> _data;
    Handle<ShelterView> _view;
    bool _isPreloadedShelter = false;
    bool _isSleep = false;
    bool _isListenEvents = false;
    EventConnections _wiring;
};

} // namespace fp
