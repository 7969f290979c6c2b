#include "screens/MainMenuUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/ExternalLink.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/VibrateSystem.h"
#include "screens/ConfirmationWindow.h"
#include "screens/PauseUI.h"
#include "screens/SettingsUI.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(MainMenuUI);

namespace {

constexpr const char* TutorialScene = "SCENE_01";
constexpr const char* FirstSceneAfterTutorial = "SCENE_03_1";

bool HaveSave() {
    const SaveSystem* save = SaveSystem::Instance();
    return save && save->CheckHavingSave();
}

} // namespace

void MainMenuUI::Describe(TypeBuilder<MainMenuUI>& t) {
    t.Field("_confirmationWindow", &MainMenuUI::_confirmationWindow)
        .Field("_loadGameButton", &MainMenuUI::_loadGameButton)
        .Field("_versionText", &MainMenuUI::_versionText)
        .Field("_settingsUI", &MainMenuUI::_settingsUI)
        .Field("_menuIsOpen", &MainMenuUI::_menuIsOpen)
        .Field("_isTutorialActive", &MainMenuUI::_isTutorialActive)
        .Field("_nextSceneName", &MainMenuUI::_nextSceneName);
    t.Method("NewGameClick", &MainMenuUI::NewGameClick);
    t.Method("LoadGameClick", &MainMenuUI::LoadGameClick);
    t.Method("ExitClick", &MainMenuUI::ExitClick);
    t.Method("OnChatButtonClick", &MainMenuUI::OnChatButtonClick);
    t.Method("SettingsClick", &MainMenuUI::SettingsClick);
}

void MainMenuUI::Start() {
    if (_versionText) _versionText->SetText("v. 1.0");
    Show();
}

void MainMenuUI::Show() {
    // Continue is offered only when there is a game to continue.
    if (_loadGameButton) _loadGameButton->SetActive(HaveSave());
    _menuIsOpen = true;
    _shownFrame = Time::frameCount();
}

void MainMenuUI::Update() {
    if (_menuIsOpen && Time::frameCount() != _shownFrame && Input::GetKeyDown("Escape")) ExitClick();
}

void MainMenuUI::SettingsClick() {
    if (!_menuIsOpen || !_settingsUI) return;
    _menuIsOpen = false;
    ClickAndPulse();
    _settingsUI->Init();
    _settingsUI->Show();
}

void MainMenuUI::ExitClick() {
    if (!_menuIsOpen || !_confirmationWindow) return;
    _menuIsOpen = false;
    _dialogWiring.Reset();
    _confirmationWindow->Init(ConfirmationTypes::ExitFromMainMenu, "", false);
    _dialogWiring.Add(_confirmationWindow->OnApprove, this, &MainMenuUI::ExitGame);
    _dialogWiring.Add(_confirmationWindow->OnCancel, this, &MainMenuUI::CancelExit);
    ClickAndPulse();
}

void MainMenuUI::ExitGame() {
    _dialogWiring.Reset();
    Engine::Current().Quit();
}

void MainMenuUI::CancelExit() {
    _dialogWiring.Reset();
    _menuIsOpen = true;
}

void MainMenuUI::NewGameClick() {
    if (!_menuIsOpen) return;
    ClickAndPulse();
    if (!HaveSave() || !_confirmationWindow) {
        StartNewGame();
        return;
    }
    _menuIsOpen = false;
    _dialogWiring.Reset();
    _confirmationWindow->Init(ConfirmationTypes::NewGame, "", true);
    _dialogWiring.Add(_confirmationWindow->OnApprove, this, &MainMenuUI::StartNewGame);
    _dialogWiring.Add(_confirmationWindow->OnApproveTutorial, this, &MainMenuUI::UpdateTutorialState);
    _dialogWiring.Add(_confirmationWindow->OnCancel, this, &MainMenuUI::CancelStartNewGame);
}

void MainMenuUI::StartNewGame() {
    _menuIsOpen = false;
    _dialogWiring.Reset();
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Log::Error("A new game was asked for without a save system; the menu stays");
        _menuIsOpen = true;
        return;
    }
    // The loading scene starts before the save is wiped: wiping forgets this scene's controller,
    // which holds the load.
    GameController::LoadSceneDelay();
    save->ClearSave();
    if (_isTutorialActive) {
        save->ClearTutorialSave();
        Travel(TutorialScene);
        return;
    }
    save->Tutorial().IsContextTutorialPassed = true;
    save->Tutorial().IsBaseTutorialPassed = true;
    Travel(FirstSceneAfterTutorial);
}

void MainMenuUI::CancelStartNewGame() {
    _dialogWiring.Reset();
    _menuIsOpen = true;
    ClickAndPulse();
}

void MainMenuUI::LoadGameClick() {
    SaveSystem* save = SaveSystem::Instance();
    if (!_menuIsOpen || !save || !save->CheckHavingSave()) return;
    _menuIsOpen = false;
    GameController::LoadSceneDelay(); // before reading the save forgets this scene's controller
    save->ReadyToLoadGame();
    ClickAndPulse();
    Travel(SaveSystem::TransitionData.To);
}

void MainMenuUI::Travel(const std::string& scene) {
    _nextSceneName = scene;
    GameController::OnTransiteScene(scene);
    SaveSystem::TransitionData.From = "Main_Menu";
}

void MainMenuUI::OnChatButtonClick() {
    ExternalLink::Open(PauseUI::ChatInviteURL);
    ClickAndPulse();
}

void MainMenuUI::ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
