/*
 * Runs the menu as a set of sliding elements around one flag, _menuIsOpen, which gates the game,
 * settings, about, purchase and exit actions. Start records where the elements belong and moves
 * them off screen; Show and Hide slide them and set the flag. Exit and new game share one
 * confirmation window, whose answers arrive through _dialogWiring. New game and continue both
 * start the loading scene first, then touch the save, and finish in Travel. News and the advert
 * removal offer arrive later through Invoke.
 */
#include "screens/MainMenuUI.h"

#include "economy/AdsSystem.h"
#include "economy/AnalyticsSystem.h"
#include "economy/InAppSystem.h"
#include "economy/PaymentBlockerUI.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveSystem.h"
#include "foundation/VibrateSystem.h"
#include "screens/AboutGameWindow.h"
#include "screens/ConfirmationWindow.h"
#include "screens/DownloadWindow.h"
#include "screens/PauseUI.h"
#include "screens/SettingsUI.h"
#include "screens/SoundSystem.h"
#include "screens/WarningVersionWindow.h"

namespace fp {

FP_REGISTER(MainMenuUI);

namespace {

constexpr const char* TutorialScene = "SCENE_01";
constexpr const char* FirstSceneAfterTutorial = "SCENE_03_1";

// A missing save system counts as no save, which hides the continue button and lets a new game
// start without a question.
bool HaveSave() {
    const SaveSystem* save = SaveSystem::Instance();
    return save && save->CheckHavingSave();
}

// Adverts that a purchase could still remove: on, and past the tutorial that holds them back.
bool AdvertsToRemove() {
    const AdsSystem* ads = AdsSystem::Instance();
    return ads && ads->Data && ads->Data->IsAdsEnabled && !ads->Data->IsAdsDisabledOnTutorial;
}

// The saved location when this installation has no data for it (a save from a later version).
std::string MissingSavedLocation() {
    // An empty result means nothing is missing, and that includes a record without a current
    // scene.
    const std::string scene = GameRecords::Load<PlayerLocationData>(SaveSystem::PlayerLocationDataFilename).CurrentScene;
    return !scene.empty() && !SceneManager::SceneExists(scene) ? scene : std::string();
}

} // namespace

void MainMenuUI::Describe(TypeBuilder<MainMenuUI>& t) {
    t.Field("_confirmationWindow", &MainMenuUI::_confirmationWindow)
        .Field("_loadGameButton", &MainMenuUI::_loadGameButton)
        .Field("_versionText", &MainMenuUI::_versionText)
        .Field("_settingsUI", &MainMenuUI::_settingsUI)
        .Field("_about", &MainMenuUI::_about)
        .Field("_warningVersion", &MainMenuUI::_warningVersion)
        .Field("_gameNameHeader", &MainMenuUI::_gameNameHeader)
        .Field("_newGameButtonTransform", &MainMenuUI::_newGameButtonTransform)
        .Field("_settingsButtonTransform", &MainMenuUI::_settingsButtonTransform)
        .Field("_aboutButtonTransform", &MainMenuUI::_aboutButtonTransform)
        .Field("_exitButtonTransform", &MainMenuUI::_exitButtonTransform)
        .Field("_chatButton", &MainMenuUI::_chatButton)
        .Field("_feedbackButton", &MainMenuUI::_feedbackButton)
        .Field("_removeAdsButtonTransform", &MainMenuUI::_removeAdsButtonTransform)
        .Field("_removeAdsPriceText", &MainMenuUI::_removeAdsPriceText)
        .Field("_downloadWindow", &MainMenuUI::_downloadWindow)
        .Field("_paymentBlockerTemplate", &MainMenuUI::_paymentBlockerTemplate)
        .Field("_newsHeader", &MainMenuUI::_newsHeader)
        .Field("_newsText", &MainMenuUI::_newsText)
        .Field("_blackCurtain", &MainMenuUI::_blackCurtain)
        .Field("_menuIsOpen", &MainMenuUI::_menuIsOpen)
        .Field("_isTutorialActive", &MainMenuUI::_isTutorialActive)
        .Field("_nextSceneName", &MainMenuUI::_nextSceneName)
        .ReadOnly("IsRemoveAdsOffered", &MainMenuUI::IsRemoveAdsOffered);
    // Invoke in this file finds TryToLoadNews and TryToShowRemoveAdsOffer by these strings, so a
    // rename has to change both places.
    t.Method("NewGameClick", &MainMenuUI::NewGameClick);
    t.Method("LoadGameClick", &MainMenuUI::LoadGameClick);
    t.Method("ExitClick", &MainMenuUI::ExitClick);
    t.Method("OnChatButtonClick", &MainMenuUI::OnChatButtonClick);
    t.Method("SettingsClick", &MainMenuUI::SettingsClick);
    t.Method("AboutCLick", &MainMenuUI::AboutCLick);
    t.Method("TryToLoadNews", &MainMenuUI::TryToLoadNews);
    t.Method("OnRemoveAdsButtonClick", &MainMenuUI::OnRemoveAdsButtonClick);
    t.Method("TryToShowRemoveAdsOffer", &MainMenuUI::TryToShowRemoveAdsOffer);
}

void MainMenuUI::Start() {
    if (_versionText) _versionText->SetText("v. 1.0");
    // Each element comes in after the one above it; the menu starts one screen width away.
    const struct {
        Handle<GameObject> target;
        float delay;
        bool fromRight;
    } parts[] = {{_gameNameHeader, 0.0f, true},          {_loadGameButton, 0.0f, false},   {_newGameButtonTransform, 0.1f, false},
                 {_settingsButtonTransform, 0.2f, false}, {_aboutButtonTransform, 0.3f, false}, {_exitButtonTransform, 0.4f, false},
                 {_chatButton, 0.5f, false},             {_feedbackButton, 0.5f, false}, {_newsHeader, 0.5f, true}};
    // Negative x points left: on a screen 1920 wide the offset is -1920, so a button with home x =
    // 100 starts at -1820 and the title, which uses the opposite sign, at 2020.
    _buttonsOffset = Vector3(-static_cast<float>(Screen::Width()), 0.0f, 0.0f);
    _slides.clear();
    for (const auto& part : parts) {
        GameObject* object = part.target.Get();
        if (!object) continue;
        if (auto* rect = object->GetComponent<RectTransform>()) rect->Sync();
        // Home is taken after Sync and before the shift on the next line; read any later, it would
        // record the off-screen place and the element would never come in.
        Slide slide{part.target, object->GetTransform().LocalPosition(), part.delay, part.fromRight};
        object->GetTransform().SetLocalPosition(slide.home + (part.fromRight ? -_buttonsOffset : _buttonsOffset));
        _slides.push_back(slide);
    }
    if (GameObject* removeAds = _removeAdsButtonTransform.Get()) {
        if (auto* rect = removeAds->GetComponent<RectTransform>()) rect->Sync();
        // Kept out of _slides, so that SlideAll leaves this button away until _isRemoveAdsOffered
        // is set.
        _removeAdsSlide = Slide{_removeAdsButtonTransform, removeAds->GetTransform().LocalPosition(), AnimationTime, false};
        removeAds->GetTransform().SetLocalPosition(_removeAdsSlide.home + _buttonsOffset);
    }
    if (Image* curtain = _blackCurtain.Get()) {
        curtain->color = Color(0, 0, 0, 1);
        curtain->SetEnabled(true);
        // Both routines get the same CurtainTime, which times the switching off to the end of the
        // fade.
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(curtain), 0.0f, CurtainTime));
        StartRoutine(BraskLibrary::ChangeImageStatus(Handle<Image>(curtain), false, CurtainTime));
    }
    // The notice shows once, in place of the menu, when an earlier installation asked for it.
    Preferences* prefs = Services::Installed() ? &Services::Prefs() : nullptr;
    if (prefs && prefs->GetInt(CheckItIsUpdatedVersion, 0) == 1 && _warningVersion) {
        // Cleared before the window opens, so the next menu start takes the other branch.
        prefs->SetInt(CheckItIsUpdatedVersion, 0);
        // The flag is set although the elements are still off screen, which is why
        // TryToShowRemoveAdsOffer also asks whether the notice is open.
        _menuIsOpen = true;
        _shownFrame = Time::frameCount();
        _warningVersion->ShowWindow(this);
    } else {
        Show();
    }
    Invoke("TryToLoadNews", NewsDelay);
    TryToShowRemoveAdsOffer();
}

void MainMenuUI::Show() {
    // Continue is offered only when there is a game to continue.
    if (_loadGameButton) _loadGameButton->SetActive(HaveSave());
    SlideAll(true);
    _menuIsOpen = true;
    _shownFrame = Time::frameCount();
}

// Clearing the flag first makes further taps on the gated buttons do nothing while the elements
// are still leaving.
void MainMenuUI::Hide() {
    _menuIsOpen = false;
    SlideAll(false);
}

void MainMenuUI::SlideAll(bool in) {
    for (const Slide& slide : _slides) SlideOne(slide, in);
    if (_isRemoveAdsOffered) SlideOne(_removeAdsSlide, in);
}

// The same delay applies both ways: an element with delay 0.5 is in place, or gone, 0.5 + 0.4 =
// 0.9 seconds after the call.
void MainMenuUI::SlideOne(const Slide& slide, bool in) {
    GameObject* object = slide.target.Get();
    if (!object) return;
    const Vector3 away = slide.fromRight ? -_buttonsOffset : _buttonsOffset;
    StartRoutine(
        BraskLibrary::LocalSmoothMovementWithDelay(slide.delay, &object->GetTransform(), in ? slide.home : slide.home + away, AnimationTime));
}

// --- Removing adverts -------------------------------------------------------------------------

void MainMenuUI::TryToShowRemoveAdsOffer() {
    // These conditions end the attempts for good: the offer is already in, there is no button, or
    // there is nothing to remove. The ones below may still change, so they lead to another try
    // after RemoveAdsRetry.
    if (_isRemoveAdsOffered || !_removeAdsButtonTransform || !AdvertsToRemove()) return;
    const InAppSystem* store = InAppSystem::Instance();
    // The update notice stands in the menu's place; the offer waits for the menu itself.
    const bool noticeShown = _warningVersion && _warningVersion->IsOpen();
    if (!store || !store->IsStoreReady() || !_menuIsOpen || noticeShown) {
        Invoke("TryToShowRemoveAdsOffer", RemoveAdsRetry);
        return;
    }
    _isRemoveAdsOffered = true;
    SlideOne(_removeAdsSlide, true);
    if (Text* price = _removeAdsPriceText.Get()) price->SetText(store->LocalizedPrice(ShopProductNames::RemomeAds));
}

void MainMenuUI::OnRemoveAdsButtonClick() {
    InAppSystem* store = InAppSystem::Instance();
    if (!_menuIsOpen || !_isRemoveAdsOffered || !store) return;
    // The blocker goes up before the store is asked, so it is already there while the purchase
    // runs.
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The callback holds a handle and not a plain pointer, because the menu may be destroyed
    // before the store answers; the handle then yields null.
    store->Buy(ShopProductNames::RemomeAds, [self = Handle<MainMenuUI>(this)](bool success) { RemoveAdsBought(self, success); });
    ClickAndPulse();
}

// A late answer after the menu is gone still removes the adverts that were paid for.
void MainMenuUI::RemoveAdsBought(Handle<MainMenuUI> menu, bool success) {
    // A failed or cancelled purchase leaves the button in place, so the player can try again.
    if (!success) return;
    if (AdsSystem* ads = AdsSystem::Instance()) ads->RemoveAds();
    // Only the button depends on the menu still being there; the removal above and the event below
    // happen either way.
    if (MainMenuUI* self = menu.Get(); self && self->_isRemoveAdsOffered) {
        self->SlideOne(self->_removeAdsSlide, false);
        self->_isRemoveAdsOffered = false;
    }
    OnBuyRemoveAds.Raise("USD", 3, "RemoveAds", "MainMenu", "cart");
}

void MainMenuUI::Update() {
    // If the menu was shown in frame 812, an Escape pressed in that same frame is ignored and one
    // in frame 813 counts. ExitClick clears _menuIsOpen, so Escape cannot open the question a
    // second time.
    if (_menuIsOpen && Time::frameCount() != _shownFrame && Input::GetKeyDown("Escape")) ExitClick();
}

void MainMenuUI::SettingsClick() {
    // Checked before Hide, since without the settings screen nothing would bring the menu back.
    if (!_menuIsOpen || !_settingsUI) return;
    Hide();
    ClickAndPulse();
    _settingsUI->Init();
    _settingsUI->Show();
}

void MainMenuUI::AboutCLick() {
    if (!_menuIsOpen || !_about) return;
    Hide();
    _about->ShowWindow(this);
    ClickAndPulse();
}

// --- News ---------------------------------------------------------------------------------------

void MainMenuUI::TryToLoadNews() {
    const AnalyticsSystem* analytics = AnalyticsSystem::Instance();
    // The news service answers only once its dependency check passed; there is no second try.
    if (!analytics || !analytics->IsEventLogReady()) {
        Log::Info("News: the event log service is not ready; no news this time");
        return;
    }
    // NoNews doubles as the default value, so a missing entry and one that literally says so both
    // end in ShowNews without a display.
    const std::string news = OutsideServices::EventLog().GetString("news", NoNews);
    Log::Info("Remote data loaded and ready for use.");
    ShowNews(news);
}

void MainMenuUI::ShowNews(const std::string& news) {
    if (news == NoNews) return;
    const std::string shown = PlainNews(news);
    // Text made up only of dropped bytes comes out empty, and the header is then not switched on.
    if (shown.empty()) return;
    if (GameObject* header = _newsHeader.Get()) header->SetActive(true);
    if (Text* text = _newsText.Get()) text->SetText(shown);
}

bool MainMenuUI::NewsShown() const {
    const GameObject* header = _newsHeader.Get();
    return header && header->ActiveSelf();
}

// Walks the bytes one UTF-8 sequence at a time and copies whole sequences, so the cut never splits
// a character. The limit counts sequences and not bytes.
std::string MainMenuUI::PlainNews(std::string_view remote) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < remote.size();) {
        const auto lead = static_cast<unsigned char>(remote[i]);
        // The lead byte's top bits give the length, and 0 marks a byte that cannot start a
        // sequence. For C3 A9, C3 shifted right by 5 is 6, so the length is 2.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // The bounds test comes first and keeps the loop below from reading past the end when the
        // text stops in mid-sequence.
        bool valid = length > 0 && i + length <= remote.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(remote[i + k]) & 0xC0) == 0x80;
        if (!valid) { // a stray byte of broken text
            // Skipping a single byte lets reading resume at the very next one: in C3 41 the C3 is
            // dropped, and 41 is kept as the letter A.
            ++i;
            continue;
        }
        // Line breaks survive, while tabs go with the other control characters.
        const bool control = length == 1 && (lead < 0x20 || lead == 0x7F) && lead != '\n';
        // The controls U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0, the no-break space,
        // is the first one kept.
        const bool c1Control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(remote[i + 1]) < 0xA0;
        if (!control && !c1Control) {
            // Tested only when another printable character turns up, so a text of exactly 280
            // stays whole and one of 281 gets 280 and the ellipsis.
            if (characters == NewsMaxCharacters) {
                out += "\xE2\x80\xA6"; // an ellipsis
                break;
            }
            out.append(remote.substr(i, length));
            ++characters;
        }
        i += length;
    }
    return out;
}

// The elements stay in place behind the question; only the flag closes the menu, so CancelExit has
// nothing to slide back.
void MainMenuUI::ExitClick() {
    if (!_menuIsOpen || !_confirmationWindow) return;
    _menuIsOpen = false;
    // The new-game question uses the same window, and connections left from it would let one
    // answer trigger both actions.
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
    // Without a save there is nothing to lose, so no question is needed.
    if (!HaveSave() || !_confirmationWindow) {
        StartNewGame();
        return;
    }
    _menuIsOpen = false;
    _dialogWiring.Reset();
    _confirmationWindow->Init(ConfirmationTypes::NewGame, "", true);
    _dialogWiring.Add(_confirmationWindow->OnApprove, this, &MainMenuUI::StartNewGame);
    // StartNewGame reads the choice and drops these connections, so the tutorial answer has to
    // arrive before the approval to have an effect.
    _dialogWiring.Add(_confirmationWindow->OnApproveTutorial, this, &MainMenuUI::UpdateTutorialState);
    _dialogWiring.Add(_confirmationWindow->OnCancel, this, &MainMenuUI::CancelStartNewGame);
}

void MainMenuUI::StartNewGame() {
    Hide();
    _dialogWiring.Reset();
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Log::Error("A new game was asked for without a save system; the menu stays");
        // Undoes the Hide above; otherwise the player would be left with an empty screen.
        Show();
        return;
    }
    // The loading scene starts before the save is wiped: wiping forgets this scene's controller,
    // which holds the load.
    GameController::LoadSceneDelay();
    save->ClearSave();
    // Starting without the question leaves this at the value it already had, since only the
    // dialog's answer changes it in this class.
    if (_isTutorialActive) {
        save->ClearTutorialSave();
        Travel(TutorialScene);
        return;
    }
    // Skipping the tutorial records both parts as passed. This follows ClearSave, so the wipe
    // cannot undo it.
    save->Tutorial().IsContextTutorialPassed = true;
    save->Tutorial().IsBaseTutorialPassed = true;
    Travel(FirstSceneAfterTutorial);
}

void MainMenuUI::CancelStartNewGame() {
    _dialogWiring.Reset();
    _menuIsOpen = true;
    // The dialog's No clicked already.
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

void MainMenuUI::LoadGameClick() {
    SaveSystem* save = SaveSystem::Instance();
    // The save is checked again at the tap, because the button's visibility was decided back in
    // Show.
    if (!_menuIsOpen || !save || !save->CheckHavingSave()) return;
    Hide();
    // This path returns before LoadSceneDelay, so no loading scene is started for a place that
    // cannot be opened.
    if (const std::string missing = MissingSavedLocation(); !missing.empty() && _downloadWindow) {
        Log::Warning("The saved location '{}' is not installed; offering its download", missing);
        _downloadWindow->Init(missing);
        ClickAndPulse();
        return;
    }
    GameController::LoadSceneDelay(); // before reading the save forgets this scene's controller
    save->ReadyToLoadGame();
    ClickAndPulse();
    // The destination is read only after ReadyToLoadGame has prepared the load.
    Travel(SaveSystem::TransitionData.To);
}

// Both kinds of trip end here, after their caller has started the loading scene and dealt with the
// save.
void MainMenuUI::Travel(const std::string& scene) {
    _nextSceneName = scene;
    GameController::OnTransiteScene(scene);
    SaveSystem::TransitionData.From = "Main_Menu";
}

void MainMenuUI::OnChatButtonClick() {
    // The chat opens without a look at _menuIsOpen and leaves the menu's state alone.
    ExternalLink::Open(PauseUI::ChatInviteURL);
    ClickAndPulse();
}

// Sound and vibration are each skipped when their system is absent, so callers need no checks of
// their own.
void MainMenuUI::ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace fp
