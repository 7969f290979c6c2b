/*
 * Runs one trip through the loading scene, taking both scene names from
 * SaveSystem::TransitionData, which must be filled before Start. Start fills the card and the
 * hint, then opens the curtain and schedules StartLoading for when that fade ends. LoadRoutine
 * loads the target with activation held back and swaps the progress bar for the continue button
 * once the load is ready. The tap closes the curtain, and ReleaseScene then lifts the hold on the
 * same _sceneLoader.
 */
#include "foundation/SceneTransition.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(SceneTransition);

void SceneTransition::LocationsData::Describe(TypeBuilder<LocationsData>& t) {
    t.Field("SceneName", &LocationsData::SceneName)
        .Field("LocationNameCode", &LocationsData::LocationNameCode)
        .Field("LocationDescCode", &LocationsData::LocationDescCode)
        .Field("LocationBack", &LocationsData::LocationBack)
        .Field("NeedToDownload", &LocationsData::NeedToDownload);
}

void SceneTransition::Describe(TypeBuilder<SceneTransition>& t) {
    t.Field("_continueButton", &SceneTransition::_continueButton)
        .Field("_loadProgressBar", &SceneTransition::_loadProgressBar)
        .Field("_loadingWindow", &SceneTransition::_loadingWindow)
        .Field("_gameLocationsList", &SceneTransition::_gameLocationsList)
        .Field("_loadProgressFiller", &SceneTransition::_loadProgressFiller)
        .Field("_blackCurtain", &SceneTransition::_blackCurtain)
        .Field("_locationBackground", &SceneTransition::_locationBackground)
        .Field("_loadProgressCounter", &SceneTransition::_loadProgressCounter)
        .Field("_hintText", &SceneTransition::_hintText)
        .Field("_tapToContinueText", &SceneTransition::_tapToContinueText)
        .Field("_locationName", &SceneTransition::_locationName)
        .Field("_locationDesc", &SceneTransition::_locationDesc)
        .Field("_fromSceneName", &SceneTransition::_fromSceneName)
        .Field("_toSceneName", &SceneTransition::_toSceneName)
        .Field("_hintShown", &SceneTransition::_hintShown)
        .Field("_isLoadClick", &SceneTransition::_isLoadClick);
    // StartLoading and ReleaseScene are invoked by these strings, so a rename here must be matched
    // in Start and OnContinueButtonClick.
    t.Method("OnContinueButtonClick", &SceneTransition::OnContinueButtonClick);
    t.Method("StartLoading", &SceneTransition::StartLoading);
    t.Method("ReleaseScene", &SceneTransition::ReleaseScene);
}

const std::vector<std::string>& SceneTransition::GeneralHints() {
    static const std::vector<std::string> hints{
        "Hints_Axe",  "Hints_Pickaxe", "Hints_branch", "Hints_food",  "Hints_drink", "Hints_cloth",
        "Hints_shelter", "Hints_bonfire", "Hints_ShelterCondition", "Hints_Knife", "Hints_Rifle", "Hints_Craft",
        "Hints_Shop", "Hints_Fuel", "Hints_Hunt", "Hints_Explore", "Hints_Tasks"};
    return hints;
}

const std::vector<std::string>& SceneTransition::ShopHints() {
    static const std::vector<std::string> hints{"ShopHints_Hint1", "ShopHints_Hint2", "ShopHints_Hint3", "ShopHints_Hint4"};
    return hints;
}

// The first card with a matching name wins, and null means the scene has none. The pointer leads
// into _gameLocationsList, so it must not outlive a change to that list.
const SceneTransition::LocationsData* SceneTransition::CardOf(const std::string& scene) const {
    for (const LocationsData& card : _gameLocationsList)
        if (EnumName(card.SceneName) == scene) return &card;
    return nullptr;
}

void SceneTransition::Awake() { CheckLocationsAvailability(); }

// No location is ever downloaded: a flag of 0 is only logged and the trip goes on.
void SceneTransition::CheckLocationsAvailability() {
    if (_gameLocationsList.empty()) return;
    Preferences& prefs = Services::Prefs();
    // The first card's key stands for the whole list: once it exists the flags count as written,
    // and later trips only read the one for the scene ahead.
    if (prefs.HasKey(EnumName(_gameLocationsList.front().SceneName))) {
        const LocationsData* card = CardOf(SaveSystem::TransitionData.To);
        if (card && prefs.GetInt(EnumName(card->SceneName)) == 0) Log::Info("Scene {} need to download", EnumName(card->SceneName));
        return;
    }
    // The stored flag is the inverse of the field: NeedToDownload true gives 0, false gives 1.
    for (const LocationsData& card : _gameLocationsList) prefs.SetInt(EnumName(card.SceneName), card.NeedToDownload ? 0 : 1);
}

void SceneTransition::Start() {
    Localization& texts = Services::Localization();
    // Both lists are filled in the order of their keys, since ChooseHint uses one index for key
    // and text. They must be full before it runs.
    _hints.clear();
    _shopHints.clear();
    for (const std::string& key : GeneralHints()) _hints.push_back(texts.Get(key));
    for (const std::string& key : ShopHints()) _shopHints.push_back(texts.Get(key));
    if (_continueButton) _continueButton->SetActive(false);
    _fromSceneName = SaveSystem::TransitionData.From;
    _toSceneName = SaveSystem::TransitionData.To;

    if (const LocationsData* card = CardOf(_toSceneName)) {
        if (_locationName) _locationName->SetText(texts.Get(card->LocationNameCode));
        if (_locationDesc) _locationDesc->SetText(texts.Get(card->LocationDescCode));
        if (_locationBackground) {
            _locationBackground->sprite = card->LocationBack;
            _locationBackground->SetEnabled(true);
        }
    } else {
        // No card: empty texts, and the picture keeps what the scene gave it.
        if (_locationName) _locationName->SetText("");
        if (_locationDesc) _locationDesc->SetText("");
    }

    if (_loadProgressCounter) _loadProgressCounter->SetText("0%");
    if (_loadProgressFiller) _loadProgressFiller->SetFillAmount(0);
    // Kept in a member because ShowProgress rebuilds the whole counter text on every frame of the
    // load.
    _loadingString = texts.Get("Menu_Loading");
    if (_tapToContinueText) _tapToContinueText->SetText(texts.Get("Menu_TapToContinue"));
    ChooseHint();

    if (_blackCurtain) {
        // The curtain starts opaque black and clears over CurtainTime, and the load waits for the
        // same time.
        _blackCurtain->color = Color{0, 0, 0, 1};
        StartRoutine(BraskLibrary::ChangeImageAlpha(_blackCurtain, 0.0f, CurtainTime));
        StartRoutine(BraskLibrary::ChangeImageStatus(_blackCurtain, false, CurtainTime));
    }
    Invoke("StartLoading", CurtainTime);
}

// An odd trip count shows a general hint, an even one (the very first trip too) a shop hint.
void SceneTransition::ChooseHint() {
    SaveSystem* save = SaveSystem::Instance();
    // Points into the save system's own record, so the increment below changes it in place. A
    // count of 0 shows a shop hint and becomes 1, so the next trip shows a general one. Without a
    // save system the hint is a shop one and nothing is counted.
    int* counter = save ? &save->Tutorial().LoadSceneCounter : nullptr;
    const bool general = counter && *counter % 2 != 0;
    const std::vector<std::string>& keys = general ? GeneralHints() : ShopHints();
    const std::vector<std::string>& texts = general ? _hints : _shopHints;
    const std::size_t index = Random::Run().Index(texts.size());
    _hintShown = keys[index];
    if (_hintText) _hintText->SetText(texts[index]);
    if (counter) ++*counter;
}

void SceneTransition::StartLoading() { StartRoutine(LoadRoutine()); }

Routine SceneTransition::LoadRoutine() {
    co_await NextFrame{};
    _sceneLoader = SceneManager::LoadSceneAsync(_toSceneName);
    if (!_sceneLoader) {
        Log::Error("The loading scene could not start loading '{}'", _toSceneName);
        co_return;
    }
    // With activation held, progress stops at ReadyProgress and the load does not finish by
    // itself, so the loop normally ends through the branch below.
    _sceneLoader->SetAllowSceneActivation(false);
    while (!_sceneLoader->IsDone()) {
        const float progress = _sceneLoader->Progress();
        // A held load gets no further than 0.9, so that value is shown as a full bar.
        if (progress >= ReadyProgress) {
            if (_loadProgressCounter) _loadProgressCounter->SetText("");
            if (_loadProgressFiller) _loadProgressFiller->SetFillAmount(1);
            if (_loadProgressBar) _loadProgressBar->SetActive(false);
            if (_continueButton) _continueButton->SetActive(true);
            co_return;
        }
        ShowProgress(progress);
        co_await NextFrame{};
    }
}

void SceneTransition::ShowProgress(float progress) {
    // The cast cuts off the fraction: 0.456 shows as 45%.
    if (_loadProgressCounter) _loadProgressCounter->SetText(_loadingString + " " + std::to_string(static_cast<int>(progress * 100)) + "%");
    if (_loadProgressFiller) _loadProgressFiller->SetFillAmount(progress);
}

void SceneTransition::OnContinueButtonClick() {
    // A second tap would restart the fade and schedule another release.
    if (_isLoadClick) return;
    _isLoadClick = true;
    if (_blackCurtain) {
        // Set to clear before it is enabled, so the fade starts from the visible scene instead of
        // a black flash.
        _blackCurtain->color = Color{0, 0, 0, 0};
        _blackCurtain->SetEnabled(true);
        StartRoutine(BraskLibrary::ChangeImageAlpha(_blackCurtain, 1.0f, CurtainTime));
    }
    Invoke("ReleaseScene", CurtainTime);
}

void SceneTransition::ReleaseScene() {
    // Runs after the fade, so the scenes change behind a black screen. The loader is null when no
    // load was started.
    if (_sceneLoader) _sceneLoader->SetAllowSceneActivation(true);
}

} // namespace fp
