/*
 * Decides at boot whether to ask for advertising consent, then loads the first scene. Awake looks
 * for a stored answer; Start either waits for a button or schedules the load. Both ways meet in
 * LoadSceneDelay, which starts a load that may not activate until LoadScene allows it.
 * _sceneLoader also serves as the sign that a load is under way. The tracking callbacks write to
 * the same stored key as the button and pass the consent on to the advertising service.
 */
#include "foundation/FTUECheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Graphic.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(FTUECheck);
FP_REGISTER(FTUEChoiceButton);

void FTUECheck::Describe(TypeBuilder<FTUECheck>& t) {
    t.Field("_ftuePanel", &FTUECheck::_ftuePanel)
        .Field("_bonfire", &FTUECheck::_bonfire)
        .Field("_header", &FTUECheck::_header)
        .Field("_description", &FTUECheck::_description)
        .Field("_acceptText", &FTUECheck::_acceptText);
    // The names passed to Invoke below match these three, so a rename has to change both.
    t.Method("ShowPanelTexts", &FTUECheck::ShowPanelTexts);
    t.Method("LoadSceneDelay", &FTUECheck::LoadSceneDelay);
    t.Method("LoadScene", &FTUECheck::LoadScene);
}

void FTUEChoiceButton::Describe(TypeBuilder<FTUEChoiceButton>& t) {
    t.Field("Choice", &FTUEChoiceButton::Choice).Field("_check", &FTUEChoiceButton::_check);
    t.Method("Click", &FTUEChoiceButton::Click);
}

void FTUEChoiceButton::Click() {
    if (_check) _check->OnFTUEButtonClick(Choice);
    else Log::Warning("Consent button '{}' is not linked to the first-launch check", GetGameObject().Name());
}

// Only the presence of the key counts, so a refusal is an answer too and is not asked for again.
// The result is fixed here; a callback that stores the key later does not change it for this run.
void FTUECheck::Awake() { _firstLaunch = !Services::Prefs().HasKey(AcceptAdsKey); }

void FTUECheck::Start() {
    if (_firstLaunch) {
        // Nothing loads until the player answers.
        Invoke("ShowPanelTexts", AnimationTime);
        return;
    }
    if (_ftuePanel) _ftuePanel->SetActive(false);
    if (_bonfire) _bonfire->SetActive(true);
    Invoke("LoadSceneDelay", LaterLaunchDelay);
}

void FTUECheck::ShowPanelTexts() {
    if (_header) _header->SetKey("FTUE_Header");
    if (_description) _description->SetKey("FTUE_Description");
    if (_acceptText) _acceptText->SetKey("FTUE_Accept");
}

void FTUECheck::OnFTUEButtonClick(int choice) {
    if (_sceneLoader) return; // a second tap while the first scene loads
    // Stored before the load starts, so the next launch finds the key even if loading fails.
    Services::Prefs().SetInt(AcceptAdsKey, choice);
    LoadSceneDelay();
    if (_ftuePanel) _ftuePanel->SetActive(false);
    if (_bonfire) _bonfire->SetActive(true);
}

std::string FTUECheck::FirstSceneName() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Log::Error("No save system at boot; starting the first tutorial scene");
        return "SCENE_01";
    }
    const TutorialData& tutorial = save->Tutorial();
    // A player past the tutorial but without a save goes to the same scene as tutorial number 2.
    if (tutorial.IsBaseTutorialPassed) return save->CheckHavingSave() ? "Main_Menu" : "SCENE_03_1";
    // Reached only while the base tutorial is unfinished; for other players the stored value is
    // left alone.
    Services::Prefs().SetInt("CheckItIsUpdatedVersion", 0);
    switch (tutorial.CurrentTutorialNumber) {
        case 0: return "SCENE_01";
        case 1: return "SCENE_02";
        case 2: return "SCENE_03_1";
        default:
            // No scene belongs to this number; waiting here forever would be worse.
            Log::Warning("Tutorial number {} names no tutorial scene; starting the first one", tutorial.CurrentTutorialNumber);
            return "SCENE_01";
    }
}

void FTUECheck::LoadSceneDelay() {
    if (_sceneLoader) return;
    // Called even when a command-line scene replaces its result, so its write to the preferences
    // happens either way.
    std::string scene = FirstSceneName();
    // A run asked for a scene on the command line goes there instead.
    if (auto asked = LaunchOptions::TakeStartScene()) scene = *asked;
    _sceneLoader = SceneManager::LoadSceneAsync(scene);
    // A failed load leaves _sceneLoader empty, so the guard at the top lets a later call try
    // again.
    if (!_sceneLoader) {
        Log::Error("The first scene '{}' could not be loaded", scene);
        return;
    }
    // Holds the loaded scene back so that this one stays up for at least AnimationTime, however
    // fast the load is.
    _sceneLoader->SetAllowSceneActivation(false);
    Invoke("LoadScene", AnimationTime);
}

void FTUECheck::LoadScene() {
    if (_sceneLoader) _sceneLoader->SetAllowSceneActivation(true);
}

// --- Consent answers of the advertising network -------------------------------------------------

void FTUECheck::OnTrackingNotDetermined() {
    OutsideServices::Advertising().SetConsent(GdprConsent::Unknown, CcpaConsent::Unknown);
    // -1 marks an answer that is not a yes. It creates the key, so the next launch skips the
    // panel, and OnConsentInfoUpdated later turns it into non-personalized and opt-out.
    Services::Prefs().SetInt(AcceptAdsKey, -1);
}

void FTUECheck::OnTrackingRestricted() {
    OutsideServices::Advertising().SetConsent(GdprConsent::NonPersonalized, CcpaConsent::OptOut);
    Services::Prefs().SetInt(AcceptAdsKey, -1);
}

void FTUECheck::OnTrackingDenied() {
    OutsideServices::Advertising().SetConsent(GdprConsent::NonPersonalized, CcpaConsent::OptOut);
    Services::Prefs().SetInt(AcceptAdsKey, -1);
}

void FTUECheck::OnTrackingAuthorized() {
    OutsideServices::Advertising().SetConsent(GdprConsent::Personalized, CcpaConsent::OptIn);
    Services::Prefs().SetInt(AcceptAdsKey, 1);
}

void FTUECheck::OnConsentInfoUpdated(const std::string&) {
    IAdvertising& ads = OutsideServices::Advertising();
    // A missing key reads as 0, which matches neither branch, so no consent is sent before there
    // is an answer.
    const int stored = Services::Prefs().GetInt(AcceptAdsKey, 0);
    if (stored == -1) ads.SetConsent(GdprConsent::NonPersonalized, CcpaConsent::OptOut);
    else if (stored == 1) ads.SetConsent(GdprConsent::Personalized, CcpaConsent::OptIn);
}

void FTUECheck::OnFailedToUpdateConsentInfo(const std::string&) {
    // The stored answer is left alone, so a later successful update can still apply it.
    OutsideServices::Advertising().SetConsent(GdprConsent::Unknown, CcpaConsent::Unknown);
}

} // namespace fp
