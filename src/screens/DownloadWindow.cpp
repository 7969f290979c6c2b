/*
 * Drives the download window through closed, waiting and loading states. Init opens it for a
 * scene, and Update then keeps the load button in step with the connection. A press on that button
 * sets _isLoading, which freezes the button and swaps the controls over to the progress display.
 * Going back clears the flag, stops the swap and shows the main menu. Whether the window is open
 * is read from its object's active state, not from a flag of its own.
 */
#include "screens/DownloadWindow.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/InternetConnectionSystem.h"
#include "screens/MainMenuUI.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(DownloadWindow);

namespace {

bool Connected() {
    // A missing connection system counts as offline, so the load button stays locked.
    const InternetConnectionSystem* internet = InternetConnectionSystem::Instance();
    return internet && internet->ConnectionStatus();
}

void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

} // namespace

void DownloadWindow::Describe(TypeBuilder<DownloadWindow>& t) {
    t.Field("_window", &DownloadWindow::_window)
        .Field("_loadingBar", &DownloadWindow::_loadingBar)
        .Field("_loadingFiller", &DownloadWindow::_loadingFiller)
        .Field("_loadButton", &DownloadWindow::_loadButton)
        .Field("_header", &DownloadWindow::_header)
        .Field("_loadingCounter", &DownloadWindow::_loadingCounter)
        .Field("_desc", &DownloadWindow::_desc)
        .Field("_loading", &DownloadWindow::_loading)
        .Field("_back", &DownloadWindow::_back)
        .Field("_dontTurnOff", &DownloadWindow::_dontTurnOff)
        .ReadOnly("_isOpen", &DownloadWindow::IsOpen)
        .ReadOnly("_isLoading", &DownloadWindow::IsLoading)
        .ReadOnly("_targetScene", &DownloadWindow::TargetScene);
    t.Method("OnLoadButtonClicked", &DownloadWindow::OnLoadButtonClicked);
    t.Method("OnReturnButtonClicked", &DownloadWindow::OnReturnButtonClicked);
}

void DownloadWindow::Awake() {
    if (Text* counter = _loadingCounter.Get()) counter->SetText("");
    const struct {
        Handle<Text> text;
        const char* key;
    } labels[] = {{_header, "Load_Header"}, {_desc, "Load_Desc"}, {_loading, "Load_Load"}, {_back, "Load_Back"}, {_dontTurnOff, "Load_DontTurnOffInternet"}};
    for (const auto& label : labels)
        if (Text* text = label.text.Get()) text->SetKey(label.key);
    // Locked until Init or Update has checked the connection.
    SetLoadButtonInteractable(false);
    if (GameObject* window = _window.Get()) window->SetActive(false);
}

bool DownloadWindow::IsOpen() const {
    const GameObject* window = _window.Get();
    return window && window->ActiveSelf();
}

void DownloadWindow::Init(const std::string& name) {
    // While loading, a new request is ignored and the target scene stays the one being loaded.
    if (_isLoading) return;
    _targetScene = name;
    _isLoading = false;
    if (GameObject* window = _window.Get()) window->SetActive(true);
    if (Text* counter = _loadingCounter.Get()) counter->SetText("");
    // The next lines undo the swap an earlier load press made: bar and warning off, button back
    // on.
    if (GameObject* bar = _loadingBar.Get()) bar->SetActive(false);
    if (Text* warning = _dontTurnOff.Get()) warning->GetGameObject().SetActive(false);
    if (Button* button = _loadButton.Get()) button->GetGameObject().SetActive(true);
    SetLoadButtonInteractable(Connected());
}

void DownloadWindow::Update() {
    // Once loading starts the button must stay locked, even if the connection drops and returns.
    if (IsOpen() && !_isLoading) SetLoadButtonInteractable(Connected());
}

void DownloadWindow::SetLoadButtonInteractable(bool on) {
    Button* button = _loadButton.Get();
    if (!button) return;
    button->interactable = on;
    // Offline the button is faded, so the player sees it waits for the connection.
    if (Image* image = button->GetGameObject().GetComponent<Image>()) image->color.a = on ? 1.0f : LockedAlpha;
}

void DownloadWindow::OnLoadButtonClicked() {
    // The connection is asked again here because it may have gone since Update last set the
    // button.
    if (!IsOpen() || _isLoading || !Connected()) return;
    _isLoading = true;
    SetLoadButtonInteractable(false);
    if (Button* button = _loadButton.Get()) {
        _routines.push_back(StartRoutine(BraskLibrary::PopScale(&button->GetTransform(), PopTime, true)));
        // The button pops for 0.3 s and goes off at 0.4 s, so its pop can finish first. The
        // warning comes on with the same 0.4 s delay, so one replaces the other.
        _routines.push_back(StartRoutine(BraskLibrary::Deactivate(&button->GetGameObject(), SwapDelay)));
    }
    if (Text* warning = _dontTurnOff.Get()) _routines.push_back(StartRoutine(BraskLibrary::Activate(&warning->GetGameObject(), SwapDelay)));
    if (GameObject* bar = _loadingBar.Get()) bar->SetActive(true);
    if (Image* filler = _loadingFiller.Get()) filler->SetFillAmount(0.0f);
    if (Text* counter = _loadingCounter.Get()) counter->SetText("0%");
    Click();
}

void DownloadWindow::OnReturnButtonClicked() {
    Log::Info("Try to stop loading");
    if (!IsOpen()) return;
    // Nothing is being fetched, so leaving needs no stop of its own; the player gets the menu back
    // rather than a window with no way out.
    _isLoading = false;
    // Without this, leaving within 0.4 s of the press and reopening the window could let the old
    // swap hide the fresh load button and show the warning.
    for (RoutineHandle routine : _routines) StopRoutine(routine);
    _routines.clear();
    if (GameObject* window = _window.Get()) window->SetActive(false);
    Click();
    // With no main menu in the scene, the window simply closes.
    if (MainMenuUI* menu = match::FindFirst<MainMenuUI>()) menu->Show();
}

} // namespace fp
