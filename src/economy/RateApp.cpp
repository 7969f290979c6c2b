/*
 * Decides when to ask for a rating and handles the answer. Game events call GoodMoment, which a
 * second later tries to open the panel if IsReadyToShow still agrees. The panel answers through
 * the static OnRateComplete event, which RateApp hears to stop asking in this run. Two kinds of
 * state matter: RateApp's own flags last for the run, while RateDone in the settings is saved and
 * also blocks later runs.
 */
#include "economy/RateApp.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/Initializer.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "progression/TaskSystem.h"
#include "screens/SoundSystem.h"

#include <algorithm>

namespace fp {

FP_REGISTER(RateApp);
FP_REGISTER(RateGamePanel);

namespace {
// With no settings object the game counts as not yet rated.
bool RatedForGood() {
    const Settings* settings = Settings::Instance();
    return settings && settings->Data.RateDone;
}

void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}
} // namespace

void RateApp::Describe(TypeBuilder<RateApp>& t) {
    t.Field("_itemsToCraft", &RateApp::_itemsToCraft)
        .Field("_itemToCollect", &RateApp::_itemToCollect)
        .ReadOnly("IsReadyToShow", &RateApp::IsReadyToShow)
        .ReadOnly("IsGameRated", &RateApp::IsGameRated);
    t.Method("InitializeRateSystem", &RateApp::InitializeRateSystem);
    t.Method("TryToShowRateWindow", &RateApp::TryToShowRateWindow);
}

void RateApp::Start() { Invoke("InitializeRateSystem", Initializer::RateAppStartTime); }

// Until this delayed call the ready flag is normally still false, so good moments right after the
// start open nothing.
void RateApp::InitializeRateSystem() { _isReadyToShow = !RatedForGood(); }

void RateApp::SetEvents() {
    // Dropping the old connections first keeps a repeated call from making each event fire twice.
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewDay, [this](int day) {
        if (day > 1) GoodMoment();
    });
    _wiring.Add(TimeSystem::OnStartSkipping, [this] { _isReadyToShow = false; });
    // Sets the flag without looking at an earlier rating; IsReadyToShow checks that separately, so
    // a rated game still stays quiet after a skip.
    _wiring.Add(TimeSystem::OnFinishSkipping, [this] { _isReadyToShow = true; });
    _wiring.Add(CraftWindow::OnCraftItem, [this](Item* item, int) {
        if (std::find(_itemsToCraft.begin(), _itemsToCraft.end(), item) != _itemsToCraft.end()) GoodMoment();
    });
    _wiring.Add(CollectableResource::OnCollectItem, [this](Item* item, int) {
        // The null test matters when _itemToCollect is unset: otherwise an event carrying no item
        // would match it.
        if (item && item == _itemToCollect) GoodMoment();
    });
    _wiring.Add(TaskSystem::OnQuestComplete, [this](int number, const std::string&) {
        // Strictly greater: with MinTaskNumber at 6, number 7 is the first that counts.
        if (number > MinTaskNumber) GoodMoment();
    });
    _wiring.Add(RateGamePanel::OnRateComplete, this, &RateApp::OnRateComplete);
}

bool RateApp::IsReadyToShow() const {
    const PlayerManager* player = PlayerManager::Instance();
    return !_isGameRated && (!player || !player->IsUnderAttack()) && _isReadyToShow && !RatedForGood();
}

void RateApp::TryToShowRateWindow() {
    // Checked now and not when the event came, because within that second the player may have come
    // under attack or a time skip may have begun.
    if (!IsReadyToShow()) return;
    if (RateGamePanel* panel = match::FindFirst<RateGamePanel>(true)) panel->Init();
}

// Runs for a submitted rating and for "later" alike. Only submitting sets RateDone beforehand, so
// the save here makes just that choice last; after "later" the run's own flag does the blocking.
void RateApp::OnRateComplete() {
    _isGameRated = true;
    _isReadyToShow = false;
    if (Settings* settings = Settings::Instance()) settings->Save();
    SetEnabled(false);
}

// --- The panel ----------------------------------------------------------------------------------

void RateGamePanel::Describe(TypeBuilder<RateGamePanel>& t) {
    t.Field("_headerText", &RateGamePanel::_headerText)
        .Field("_descText", &RateGamePanel::_descText)
        .Field("_laterText", &RateGamePanel::_laterText)
        .Field("_submitText", &RateGamePanel::_submitText)
        .Field("_laterButton", &RateGamePanel::_laterButton)
        .Field("_submitButton", &RateGamePanel::_submitButton)
        .Field("_starButtons", &RateGamePanel::_starButtons)
        .Field("_starOn", &RateGamePanel::_starOn)
        .Field("_starOff", &RateGamePanel::_starOff)
        .ReadOnly("IsOpen", &RateGamePanel::IsOpen)
        .ReadOnly("CurrentStarCount", &RateGamePanel::CurrentStarCount);
    t.Method("SubmitButtonClick", &RateGamePanel::SubmitButtonClick);
    t.Method("LaterClick", &RateGamePanel::LaterClick);
}

void RateGamePanel::Awake() {
    if (_panel) _panel->SetActive(false);
    if (_background) _background->SetEnabled(false);
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (Image* star = _starButtons[i].Get())
            if (Button* b = star->GetComponent<Button>()) _stars.Add(b->onClick, [this, i] {
                    // Opening lights the stars through StarClick too, silently: only a press clicks.
                    Click();
                    // Buttons count from 0 and stars from 1, so the third button gives three
                    // stars.
                    StarClick(static_cast<int>(i) + 1);
                });
}

void RateGamePanel::Init() {
    if (_isOpen) return;
    _isOpen = true;
    Window::Init();
    // Opens with five stars lit, whatever was chosen last time.
    StarClick(5);
    if (Text* t = _headerText.Get()) t->SetKey("Rate_Header");
    if (Text* t = _descText.Get()) t->SetKey("Rate_Desc");
    if (Text* t = _laterText.Get()) t->SetKey("Rate_Later");
    if (Text* t = _submitText.Get()) t->SetKey("Rate_Submit");
}

void RateGamePanel::StarClick(int starCount) {
    // Out-of-range values are pulled in: 0 becomes 1 and 9 becomes 5. A count of 3 then lights
    // indices 0 to 2 and dims the rest.
    _currentStarCount = std::clamp(starCount, 1, StarCount);
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (Image* star = _starButtons[i].Get()) star->sprite = static_cast<int>(i) < _currentStarCount ? _starOn : _starOff;
    if (Button* submit = _submitButton.Get()) submit->interactable = true;
}

void RateGamePanel::SubmitButtonClick() {
    if (!_isOpen) return;
    Click();
    if (_currentStarCount > 3) RequestReviews();
    // Has to be set before OnRateComplete is raised, because RateApp saves the settings in its
    // handler; set later, the rating would miss that save.
    if (Settings* settings = Settings::Instance()) settings->Data.RateDone = true;
    // Cleared before the event goes out, so a click arriving from a listener finds the panel
    // closed and can't submit again.
    _isOpen = false;
    OnRateComplete.Raise();
    Hide();
}

void RateGamePanel::LaterClick() {
    if (!_isOpen) return;
    Click();
    // RateDone is left untouched here, so the prompt can return in the next run.
    _isOpen = false;
    OnRateComplete.Raise();
    Hide();
}

void RateGamePanel::RequestReviews() {
    // Counts requests made, not reviews given; the store's answer doesn't change it.
    ++_reviewsRequested;
    IAppStoreFlows& store = OutsideServices::AppStore();
    // An error at the request ends the flow quietly; whether a dialog shows is the store's call.
    store.RequestReview([&store](bool ok) {
        if (ok) store.LaunchReview({});
    });
}

} // namespace fp
