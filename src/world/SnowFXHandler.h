// Frostpath: snowfall that follows an hourly schedule, which drifts one hour later every day;
// the quality level chooses the light or the heavy snow effects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

enum class QualityTypes;
class ParticleSystem;

class SnowFXHandler : public Component, public IEventable, public IPausable {
    FP_TYPE(SnowFXHandler, Component)
public:
    enum class SnowTypes : int { Low = 0, Middle = 1, High = 2 };
    struct SnowSetting {
        FP_RECORD(SnowSetting)
        SnowTypes Type = SnowTypes::Low;
        int Hour = 0; // 0..23
        static void Describe(TypeBuilder<SnowSetting>& t);
    };

    // When false, Awake schedules nothing and the hour, day, quality, pause and resume handlers
    // return at once.
    bool _isActive = true;
    // Searched in list order at the start; OnNewDay rewrites the hours in place.
    std::vector<SnowSetting> _snowSettings;
    // Indexed by SnowTypes.
    std::vector<Handle<ParticleSystem>> _lowSnowFX;
    std::vector<Handle<ParticleSystem>> _highSnowFx;
    // Handed to the particle routine for both the outgoing and the incoming effect.
    float _timeToUpdate = 2;

    // Takes effect once, whether it comes from the delayed call in Awake or from the first new
    // hour.
    void Initialize();
    void OnNewHour(int hour);
    void OnNewDay(int day);
    void OnSetQualityLevel(QualityTypes quality);

    void SetEvents() override;
    void ClearEvents() override;
    void Pause() override;
    void Resume() override;
    void Awake() override;

    ParticleSystem* CurrentEffect() const { return _currentSnowFx.Get(); }
    bool UsesHighEffects() const { return _useHigh; }
    bool IsInitialized() const { return _isInitialized; }

    static void Describe(TypeBuilder<SnowFXHandler>& t);

private:
    // Null when the chosen list has no entry for the type.
    ParticleSystem* Effect(SnowTypes type) const;
    void Switch(SnowTypes type, bool stopCurrent);

    // Null before the first switch, and after a switch to a type without an effect.
    Handle<ParticleSystem> _currentSnowFx;
    // Read by Effect at each switch, so a change does not touch snow already falling.
    bool _useHigh = false;
    bool _isInitialized = false;
    // Pairs SetEvents with ClearEvents, so that neither acts twice in a row.
    bool _isEventsSet = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::SnowFXHandler::SnowTypes, Low, Middle, High)
