/*
 * Wears a shelter down as game hours pass, keeping its condition in a record that the scene's list
 * shares. Waking makes a fresh record, links the view, subscribes to the clock and to sleep, and
 * registers the record. Loading swaps in a saved record instead and takes off the hours that went
 * by since it was written. Each new hour then lowers the condition and raises an event for the
 * view, until zero leads to collapse, which drops the record and the subscriptions.
 */
#include "world/Shelter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/TimeSystem.h"
#include "player/SleepHandler.h"
#include "world/ShelterManager.h"
#include "world/ShelterSaveSystem.h"
#include "world/ShelterSettings.h"
#include "world/ShelterView.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Shelter);
FP_REGISTER(ShelterSettings);

void Shelter::ShelterData::Describe(TypeBuilder<ShelterData>& t) {
    t.Field("Position", &ShelterData::Position)
        .Field("Rotation", &ShelterData::Rotation)
        .Field("InnerRotation", &ShelterData::InnerRotation)
        .Field("Condition", &ShelterData::Condition)
        .Field("LastSavedHour", &ShelterData::LastSavedHour);
}

void Shelter::Describe(TypeBuilder<Shelter>& t) {
    t.Field("_settings", &Shelter::_settings)
        .Field("_isPredefinedShelter", &Shelter::_isPredefinedShelter)
        .Field("_isPreloadedShelter", &Shelter::_isPreloadedShelter)
        .Field("_isSleep", &Shelter::_isSleep)
        .Field("_isListenEvents", &Shelter::_isListenEvents)
        .ReadOnly("Condition", &Shelter::ConditionPoints);
}

const ShelterSettings& ShelterSettings::Defaults() {
    // Built on first use and then shared by every shelter without settings.
    static const ShelterSettings defaults;
    return defaults;
}

void ShelterSettings::OnLoaded() {
    for (int* loss : {&ConditionLossOnTime, &ConditionLossOnSleep})
        if (*loss < 0) {
            Log::Warning("ShelterSettings {}: a loss of {} would mend shelters; no loss is used", Name(), *loss);
            *loss = 0;
        }
}

const ShelterSettings& Shelter::Settings() const { return _settings ? *_settings : ShelterSettings::Defaults(); }

// The cast comes before the division: 85 points give 0.85, where whole numbers would give 0.
float Shelter::Condition() const { return static_cast<float>(ConditionPoints()) / ShelterData::MaxCondition; }

// --- Set-up ----------------------------------------------------------------------------

namespace {

Vector3 InnerAngles(const Transform& shelter) {
    // The turned part is taken to be the first child; a shelter without children records zero
    // angles.
    return shelter.ChildCount() > 0 ? shelter.GetChild(0)->LocalEulerAngles() : Vector3(0);
}

} // namespace

// A new shelter takes its record on waking, so a save in the frame it is built already holds
// it; the pose is taken again at Start and at every save, after the builder placed it.
void Shelter::SetUp() {
    if (ShelterView* view = GetComponent<ShelterView>()) {
        _view = view;
        view->Follow(*this);
    }
    _data = std::make_shared<ShelterData>();
    StampPose();
    Listen();
    Register();
}

void Shelter::StampPose() {
    if (!_data) return;
    _data->Position = GetTransform().Position();
    _data->Rotation = GetTransform().EulerAngles();
    _data->InnerRotation = InnerAngles(GetTransform());
}

void Shelter::Awake() { SetUp(); }

void Shelter::Start() {
    if (!_data) SetUp();
    // A preloaded shelter keeps the pose from its saved record.
    if (!_isPreloadedShelter) StampPose();
    // The scene's saver may have woken after this shelter.
    Register();
}

void Shelter::Listen() {
    // Both waking and loading come through here; a second subscription would take two losses every
    // hour.
    if (_isListenEvents) return;
    _isListenEvents = true;
    _wiring.Add(TimeSystem::NewHour, this, &Shelter::OnNewHour);
    _wiring.Add(SleepHandler::OnSleep, this, &Shelter::OnSleep);
}

void Shelter::Register() {
    // Staying off the list is what keeps a predefined shelter out of the saves. Repeated calls do
    // no harm, since the list refuses a record it already holds.
    if (_isPredefinedShelter || !_data) return;
    ShelterSaveSystem* saver = ShelterSaveSystem::Instance();
    if (ShelterManager* manager = saver ? saver->Manager() : nullptr) manager->Add(_data, this);
}

// A shelter taken out of the world is no longer one of the scene's shelters.
void Shelter::OnDestroy() {
    ClearEvents();
    ShelterSaveSystem* saver = ShelterSaveSystem::Instance();
    // After a collapse the record is already off the list, and this finds nothing to erase.
    if (ShelterManager* manager = saver ? saver->Manager() : nullptr) manager->Remove(_data);
}

void Shelter::ClearEvents() {
    _wiring.Reset();
    _isListenEvents = false;
}

// --- Loading ---------------------------------------------------------------------------

void Shelter::OnPreloadShelter(std::shared_ptr<ShelterData> record) {
    if (!record) return;
    // The fresh record it woke with is not one of the scene's shelters.
    ShelterSaveSystem* saver = ShelterSaveSystem::Instance();
    ShelterManager* manager = saver ? saver->Manager() : nullptr;
    // The list finds entries by record pointer, so this must come before _data is replaced;
    // afterwards the waking record could not be found and would be saved as one more shelter.
    if (manager && _data) manager->Remove(_data);
    _data = std::move(record);
    _isPreloadedShelter = true;
    if (_data->Condition > ShelterData::MaxCondition) {
        Log::Warning("Shelter: a saved condition of {} is past the maximum; {} is used", _data->Condition, ShelterData::MaxCondition);
        _data->Condition = ShelterData::MaxCondition;
    }
    // Only hours that went forward wear it: an older save loaded again owes nothing.
    const TimeSystem* clock = TimeSystem::Instance();
    const int hours = clock ? clock->GetHoursSinceStart() - _data->LastSavedHour : 0;
    // The check on the condition also keeps the upper bound of the clamp below from falling under
    // its lower one.
    if (hours > 0 && _data->Condition > 0) {
        // With a loss of 3, a shelter saved at 80 points in hour 10 and loaded in hour 20 has 80 -
        // 30 = 50 left; after 40 hours, -40 becomes 0. The wide type keeps a long absence from
        // overflowing the product.
        const long long worn = static_cast<long long>(_data->Condition) - static_cast<long long>(hours) * Settings().ConditionLossOnTime;
        _data->Condition = static_cast<int>(std::clamp<long long>(worn, 0, _data->Condition));
    }
    GetTransform().SetPosition(_data->Position);
    GetTransform().SetEulerAngles(_data->Rotation);
    if (GetTransform().ChildCount() > 0) GetTransform().GetChild(0)->SetLocalEulerAngles(_data->InnerRotation);
    if (ShelterView* view = GetComponent<ShelterView>()) {
        _view = view;
        view->Follow(*this);
        // Loading raises no wear event, so the view is given the restored condition directly.
        view->OnChangeCondition(Condition());
    }
    Listen();
    Register();
}

// --- Wear ------------------------------------------------------------------------------

void Shelter::OnSleep(bool isSleep, int) {
    Log::Info("{}:Shelter:OnSleep", Time::realtimeSinceStartup());
    _isSleep = isSleep;
}

void Shelter::OnNewHour(int) {
    if (_isPredefinedShelter || !_data) return;
    const ShelterSettings& settings = Settings();
    // With the default losses an hour awake takes 3 points and an hour asleep 13. The result may
    // pass below zero: 5 points become -8, which the view still shows as its last stage.
    _data->Condition -= settings.ConditionLossOnTime + (_isSleep ? settings.ConditionLossOnSleep : 0);
    OnChangeCondition.Raise(Condition());
    if (_data->Condition <= 0) Collapse();
}

void Shelter::Collapse() {
    // The view goes first, because it unparents the heap; a heap still under this object would be
    // hidden when the object is deactivated.
    if (ShelterView* view = _view.Get()) view->Collapse();
    ShelterSaveSystem* saver = ShelterSaveSystem::Instance();
    if (ShelterManager* manager = saver ? saver->Manager() : nullptr) manager->Remove(_data);
    ClearEvents();
    GetGameObject().SetActive(false);
}

} // namespace fp
