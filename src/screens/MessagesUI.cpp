/*
 * Turns direct calls and game events into changes on HUD objects held by handle, and skips the
 * visual step when an object is absent. SetEvents connects the handlers and passes the call on to
 * the HUD parts, and ClearEvents undoes both. Start hides the save notice and keeps its designed
 * alphas, which OnGameSaved later fades back to. The inventory, shop and tutorial handlers set
 * panel visibility outright, with no count of open screens, so the last event to arrive decides
 * what is shown.
 */
#include "screens/MessagesUI.h"

#include "economy/ShopThoughts.h"
#include "economy/ShopUI.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "items/InventoryView.h"
#include "progression/LevelUpWindow.h"
#include "progression/ContextTutorialPanel.h"
#include "progression/PlayerLevelUI.h"
#include "progression/TaskPanel.h"
#include "progression/TutorialContextUI.h"
#include "screens/CharacterThought.h"
#include "screens/DamageMaskUI.h"
#include "screens/FrozenMaskUI.h"
#include "screens/HealthView.h"
#include "screens/ExchangeResourceManager.h"
#include "screens/GameUI.h"
#include "screens/PauseUI.h"
#include "screens/NewDayInformer.h"
#include "world/MiniGame.h"

namespace fp {

FP_REGISTER(MessagesUI);

void MessagesUI::Describe(TypeBuilder<MessagesUI>& t) {
    t.Field("_canvas", &MessagesUI::_canvas)
        .Field("_raycaster", &MessagesUI::_raycaster)
        .Field("_thought", &MessagesUI::_thought)
        .Field("_resources", &MessagesUI::_resources)
        .Field("_compass", &MessagesUI::_compass)
        .Field("_playerConditionPanel", &MessagesUI::_playerConditionPanel)
        .Field("_testPanels", &MessagesUI::_testPanels)
        .Field("_navigationPanel", &MessagesUI::_navigationPanel)
        .Field("_timePanel", &MessagesUI::_timePanel)
        .Field("_levelBar", &MessagesUI::_levelBar)
        .Field("_taskPanel", &MessagesUI::_taskPanel)
        .Field("_healthView", &MessagesUI::_healthView)
        .Field("_contextLessonPanel", &MessagesUI::_contextLessonPanel)
        .Field("_craftHintPanel", &MessagesUI::_craftHintPanel)
        .Field("_frozenMask", &MessagesUI::_frozenMask)
        .Field("_damageMask", &MessagesUI::_damageMask)
        .Field("_levelUpWindow", &MessagesUI::_levelUpWindow)
        .Field("_blackCurtain", &MessagesUI::_blackCurtain)
        .Field("_saveBackground", &MessagesUI::_saveBackground)
        .Field("_saveText", &MessagesUI::_saveText)
        .Field("_moneyIcon", &MessagesUI::_moneyIcon)
        .Field("_isSaveMessageShowed", &MessagesUI::_isSaveMessageShowed)
        .Field("_lastThought", &MessagesUI::_lastThought)
        .Field("_lastResourceIcon", &MessagesUI::_lastResourceIcon)
        .Field("_lastResourceCount", &MessagesUI::_lastResourceCount);
}

// Defaulted here and not in the header, because _newDayInformer is a unique_ptr to a type the
// header only forward-declares, and destroying it needs the complete type.
MessagesUI::MessagesUI() = default;
MessagesUI::~MessagesUI() = default;

// --- Thoughts and popups ---------------------------------------------------------------

bool MessagesUI::CallThought(const std::string& text) {
    // Recorded and counted before the bubble is asked, so a thought the bubble refuses still shows
    // in LastThought and ThoughtCount.
    _lastThought = text;
    ++_thoughtCount;
    Log::Info("Thought: {}", text);
    CharacterThought* bubble = _thought.Get();
    // A layer without a bubble reports true; false is kept for a bubble that turned the text down.
    return !bubble || bubble->TryToShowMessage(text);
}

void MessagesUI::CallResourceThought(const std::string& icon, int count) {
    _lastResourceIcon = icon;
    _lastResourceCount = count;
    // The {:+} format prints the sign, so a gain of 3 is logged as +3 and a loss of 2 as -2.
    Log::Debug("Resource: {} {:+}", icon, count);
    if (ExchangeResourceManager* popups = _resources.Get()) popups->AddMessage(icon, count);
}

// Coins share the item path, so they also overwrite LastResourceIcon and LastResourceCount.
void MessagesUI::CallMoneyThought(int count) { CallResourceThought(_moneyIcon, count); }

// --- Start and wiring ------------------------------------------------------------------

void MessagesUI::Start() {
    // A handle set by the designer wins; only an empty one is filled from this object's own
    // components.
    if (!_canvas) _canvas = GetComponent<Canvas>();
    if (!_raycaster) _raycaster = GetComponent<CanvasRaycaster>();
    if (Image* background = _saveBackground.Get()) {
        // The alpha must be read before it is zeroed. The other way round, OnGameSaved would fade
        // in to 0 and the notice would stay invisible.
        _saveBackgroundAlpha = background->color.a;
        background->color.a = 0;
    }
    if (Text* text = _saveText.Get()) {
        _saveTextAlpha = text->color.a;
        text->color.a = 0;
        text->SetKey("Pause_SaveDone");
    }
    // Sets the state both ways, so panels left active in the scene are hidden in the other build
    // types.
    SetActive(_testPanels, Initializer::CurrentBuildType() == Initializer::BuildTypes::Test);
    // The callback captures this, which holds because the informer is owned here and is released
    // in ClearEvents or together with this object. The result of CallThought is dropped, so a
    // refused thought is not retried from here.
    _newDayInformer = std::make_unique<NewDayInformer>([this](const std::string& text) { CallThought(text); });
}

void MessagesUI::OnDestroy() { ClearEvents(); }

void MessagesUI::SetEvents() {
    // Emptied first, so that a repeated SetEvents does not connect a handler twice.
    _wiring.Reset();
    _wiring.Add(SaveSystem::OnSave, this, &MessagesUI::OnGameSaved);
    _wiring.Add(GameController::OnTransite, this, &MessagesUI::OnTransiteScene);
    _wiring.Add(InventoryView::OnOpenInventory, this, &MessagesUI::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &MessagesUI::OnCloseInventory);
    // The shop events reach two pairs of handlers: the inventory pair switches the navigation
    // panel and the level bar, and the shop pair further down switches the canvas and the
    // raycaster.
    _wiring.Add(ShopUI::OnOpenShop, this, &MessagesUI::OnOpenInventory);
    _wiring.Add(ShopUI::OnCloseShop, this, &MessagesUI::OnCloseInventory);
    _wiring.Add(ShopUI::OnOpenShop, this, &MessagesUI::OnOpenShop);
    _wiring.Add(ShopUI::OnCloseShop, this, &MessagesUI::OnCloseShop);
    // The pause window and the mini-games borrow only the shop pair, so they leave the navigation
    // panel's own active state alone.
    _wiring.Add(GameUI::OnPauseClick, this, &MessagesUI::OnOpenShop);
    _wiring.Add(PauseUI::OnClosePauseWindow, this, &MessagesUI::OnCloseShop);
    _wiring.Add(MiniGame::OnStartMiniGame, this, &MessagesUI::OnOpenShop);
    // Finishing and exiting both bring the HUD back. Should both arrive, the second only sets the
    // same values again.
    _wiring.Add(MiniGame::OnFinishMiniGameEvent, this, &MessagesUI::OnCloseShop);
    _wiring.Add(MiniGame::OnExitMiniGameEvent, this, &MessagesUI::OnCloseShop);
    WireParts(true);
}

void MessagesUI::ClearEvents() {
    _wiring.Reset();
    _newDayInformer.reset();
    WireParts(false);
}

namespace {
// Fills an empty handle from a scene search and stores the result, so later calls use it as long
// as it stays valid. The result is null when nothing is found, which Wire accepts.
template <class T> T* PartOf(Handle<T>& part) {
    if (!part) part = Handle<T>(match::FindFirst<T>(true));
    return part.Get();
}
// Works for a part type that has both SetEvents and ClearEvents; no shared base class is needed.
template <class T> void Wire(T* part, bool wire) {
    if (!part) return;
    if (wire) part->SetEvents();
    else part->ClearEvents();
}
} // namespace

// The parts are wired in the layer's order: tasks, health, shop thoughts, lessons, craft hints,
// masks, levels.
void MessagesUI::WireParts(bool wire) {
    Wire(PartOf(_taskPanel), wire);
    Wire(PartOf(_healthView), wire);
    // Looked up on this object only, with no scene search, so a layer without the component just
    // skips it.
    Wire(GetComponent<ShopThoughts>(), wire);
    Wire(PartOf(_contextLessonPanel), wire);
    Wire(PartOf(_craftHintPanel), wire);
    Wire(PartOf(_frozenMask), wire);
    Wire(PartOf(_damageMask), wire);
    // The handle holds the bar's GameObject and not the component, hence the extra lookup and the
    // check for an unset bar.
    Wire(_levelBar ? _levelBar->GetComponent<PlayerLevelUI>() : nullptr, wire);
    Wire(PartOf(_levelUpWindow), wire);
}

// --- Save notice and scene trips -------------------------------------------------------

// One notice at a time: a save during a notice is not announced again.
void MessagesUI::OnGameSaved() {
    if (_isSaveMessageShowed) return;
    _isSaveMessageShowed = true;
    ++_saveNoticeCount;
    // With 0.3 s and 1.0 s this is 1.3 s: the notice is fully in at 0.3, starts to fade at 1.3, is
    // gone at 1.6, and the flag is cleared at 1.63.
    constexpr float holdUntil = AnimationTime + SaveMessageDelay;
    if (Image* background = _saveBackground.Get()) {
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(background), _saveBackgroundAlpha, AnimationTime));
        StartRoutine(BraskLibrary::ChangeImageAlphaDelay(Handle<Image>(background), 0, AnimationTime, holdUntil));
    }
    if (Text* text = _saveText.Get()) {
        StartRoutine(BraskLibrary::TextAlphaToValue(Handle<Text>(text), AnimationTime, _saveTextAlpha));
        StartRoutine(BraskLibrary::TextAlphaToValueDelay(Handle<Text>(text), AnimationTime, 0, holdUntil));
    }
    // A little past the fade-out, so a next notice never starts over a fading one.
    Invoke("ResetSaveMessage", holdUntil + AnimationTime + 0.03f, [this] { ResetSaveMessage(); });
}

void MessagesUI::OnTransiteScene() {
    Image* curtain = _blackCurtain.Get();
    if (!curtain) return;
    // Made transparent before it is activated, or a curtain left black by an earlier trip would
    // show at full strength at once.
    curtain->color = Color{0, 0, 0, 0};
    curtain->GetGameObject().SetActive(true);
    StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(curtain), 1, GameController::TransiteTime));
}

// --- Screens over the HUD --------------------------------------------------------------

void MessagesUI::OnOpenInventory() {
    SetActive(_navigationPanel, false);
    SetActive(_levelBar, false);
}

void MessagesUI::OnCloseInventory() {
    SetActive(_navigationPanel, true);
    SetActive(_levelBar, true);
}

void MessagesUI::OnOpenShop() {
    SetInteractive(false);
    SetActive(_levelBar, false);
}

void MessagesUI::OnCloseShop() {
    SetInteractive(true);
    SetActive(_levelBar, true);
}

// Switches the two components and leaves the GameObject itself active.
void MessagesUI::SetInteractive(bool interactive) {
    if (Canvas* canvas = _canvas.Get()) canvas->SetEnabled(interactive);
    if (CanvasRaycaster* raycaster = _raycaster.Get()) raycaster->SetEnabled(interactive);
}

void MessagesUI::SetActive(const Handle<GameObject>& panel, bool active) {
    if (GameObject* object = panel.Get()) object->SetActive(active);
}

// --- Tutorial --------------------------------------------------------------------------

void MessagesUI::OnStartTutorial() {
    SetActive(_timePanel, false);
    SetActive(_navigationPanel, false);
    SetActive(_levelBar, false);
}

void MessagesUI::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    SetActive(_timePanel, setting.isTimePanelEnabled);
    SetActive(_navigationPanel, setting.isNavigationPanelEnabled);
    // The level bar is hidden at each tutorial update whatever the setting holds; the setting
    // decides only the time and navigation panels.
    SetActive(_levelBar, false);
}

void MessagesUI::OnFinishTutorial() {
    SetActive(_timePanel, true);
    SetActive(_navigationPanel, true);
    SetActive(_levelBar, true);
}

} // namespace fp
