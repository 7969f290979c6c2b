/*
 * Runs snow effects by an hourly schedule. Awake brings the hours into range and delays the first
 * start; after that each new hour may switch effects and each new day shifts the schedule. The
 * quality level decides which effect list the next switch draws from. Pause and Resume act on the
 * current effect, and do nothing before initialization.
 */
#include "world/SnowFXHandler.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BraskLibrary.h"
#include "foundation/QualitySystem.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"

namespace fp {

FP_REGISTER(SnowFXHandler);

void SnowFXHandler::SnowSetting::Describe(TypeBuilder<SnowSetting>& t) { t.Field("Type", &SnowSetting::Type).Field("Hour", &SnowSetting::Hour); }

void SnowFXHandler::Describe(TypeBuilder<SnowFXHandler>& t) {
    t.Field("_isActive", &SnowFXHandler::_isActive).Field("_snowSettings", &SnowFXHandler::_snowSettings)
        .Field("_lowSnowFX", &SnowFXHandler::_lowSnowFX).Field("_highSnowFx", &SnowFXHandler::_highSnowFx)
        .Field("_timeToUpdate", &SnowFXHandler::_timeToUpdate).Field("_currentSnowFx", &SnowFXHandler::_currentSnowFx)
        .Field("_isInitialized", &SnowFXHandler::_isInitialized);
    t.Method("Initialize", &SnowFXHandler::Initialize);
}

void SnowFXHandler::Awake() {
    if (!_isActive) return;
    // The double remainder also handles negative hours: 25 becomes 1 and -1 becomes 23.
    for (SnowSetting& s : _snowSettings) s.Hour = ((s.Hour % 24) + 24) % 24;
    _useHigh = false;
    Invoke("Initialize", 1);
}

ParticleSystem* SnowFXHandler::Effect(SnowTypes type) const {
    const auto& effects = _useHigh ? _highSnowFx : _lowSnowFX;
    const size_t i = static_cast<size_t>(type);
    // A list too short for the type gives null, which Switch takes as no snow.
    return i < effects.size() ? effects[i].Get() : nullptr;
}

void SnowFXHandler::Switch(SnowTypes type, bool stopCurrent) {
    // The old effect is handed to its routine before _currentSnowFx moves on to the next one.
    if (stopCurrent)
        if (ParticleSystem* current = _currentSnowFx.Get())
            StartRoutine(BraskLibrary::ChangeParticlesDelay(Handle<GameObject>(&current->GetGameObject()), false, _timeToUpdate));
    ParticleSystem* next = Effect(type);
    _currentSnowFx = Handle<ParticleSystem>(next);
    if (next) StartRoutine(BraskLibrary::ChangeParticlesDelay(Handle<GameObject>(&next->GetGameObject()), true, _timeToUpdate));
}

// The first step only starts the snow of the first schedule entry at or after this hour.
void SnowFXHandler::Initialize() {
    // The delayed call and the first hour event can both arrive here; only the first one counts.
    if (!_isActive || _isInitialized) return;
    _isInitialized = true;
    const int hour = TimeSystem::Instance() ? TimeSystem::Instance()->ActiveHour() : 0;
    // Entries are tried in list order, not sorted by hour. With entries at 6 and 18, hour 10
    // starts the snow of 18; at hour 20 none fits, and nothing starts until OnNewHour meets a
    // matching entry.
    for (const SnowSetting& s : _snowSettings)
        if (s.Hour >= hour) {
            Switch(s.Type, false);
            return;
        }
}

void SnowFXHandler::OnNewHour(int hour) {
    if (!_isActive) return;
    // Initialize already considers the current hour, so no switch follows it.
    if (!_isInitialized) {
        Initialize();
        return;
    }
    for (const SnowSetting& s : _snowSettings)
        if (s.Hour == hour) Switch(s.Type, true);
}

void SnowFXHandler::OnNewDay(int) {
    if (!_isActive) return;
    // An entry at 23 wraps to 0, which keeps the hours within what OnNewHour compares.
    for (SnowSetting& s : _snowSettings) s.Hour = (s.Hour + 1) % 24;
}

void SnowFXHandler::OnSetQualityLevel(QualityTypes quality) {
    if (!_isActive) return;
    // Only the choice changes here; the running effect stays until the next switch.
    _useHigh = quality == QualityTypes::High || quality == QualityTypes::Ultra;
}

void SnowFXHandler::Pause() {
    if (!_isActive || !_isInitialized) return;
    if (ParticleSystem* current = _currentSnowFx.Get())
        for (ParticleSystem* p : current->GetGameObject().GetComponentsInChildren<ParticleSystem>()) p->Stop();
}

void SnowFXHandler::Resume() {
    if (!_isActive || !_isInitialized) return;
    if (ParticleSystem* current = _currentSnowFx.Get())
        for (ParticleSystem* p : current->GetGameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
}

void SnowFXHandler::SetEvents() {
    // The flag keeps a repeated call from attaching the handlers twice, which would run each
    // switch and each daily shift twice.
    if (_isEventsSet) return;
    _isEventsSet = true;
    TimeSystem::NewHour.Attach(this, &SnowFXHandler::OnNewHour);
    TimeSystem::NewDay.Attach(this, &SnowFXHandler::OnNewDay);
    QualitySystem::OnSetQualityLevel.Attach(this, &SnowFXHandler::OnSetQualityLevel);
}

void SnowFXHandler::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::NewHour.Detach(this, &SnowFXHandler::OnNewHour);
    TimeSystem::NewDay.Detach(this, &SnowFXHandler::OnNewDay);
    QualitySystem::OnSetQualityLevel.Detach(this, &SnowFXHandler::OnSetQualityLevel);
}

} // namespace fp
