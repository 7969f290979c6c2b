/*
 * Decides when a craft hint may show and slides its panel between the designer's place and a spot
 * above the screen. Need changes and building events arrive through the connections made in
 * SetEvents, are checked against the tutorial record, and end in ShowTutorialPanel or
 * HideTutorialPanel. One flag, _isLessonAboutOpenInventoryShowed, tells whether a hint of any kind
 * is out. Awake has to run before the first slide, because it stores the resting position from
 * which both ends are computed.
 */
#include "progression/ContextTutorialPanel.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryView.h"
#include "player/Need.h"
#include "player/PlayerManager.h"
#include "progression/TutorialLocalizationIDs.h"
#include "screens/NeedView.h"
#include "world/BuildingHandler.h"

namespace fp {

FP_REGISTER(ContextTutorialPanel);

void ContextTutorialPanel::Describe(TypeBuilder<ContextTutorialPanel>& t) {
    t.Field("_tutorialPanel", &ContextTutorialPanel::_tutorialPanel)
        .Field("_tutorialText", &ContextTutorialPanel::_tutorialText)
        .Field("_hunger", &ContextTutorialPanel::_hunger)
        .Field("_thirst", &ContextTutorialPanel::_thirst)
        .Field("_energy", &ContextTutorialPanel::_energy)
        .Field("_needValueToShowLesson", &ContextTutorialPanel::_needValueToShowLesson);
}

namespace {
// Null without a save system, so callers test it before they read or write a flag.
TutorialData* Record() {
    SaveSystem* saves = SaveSystem::Instance();
    return saves ? &saves->Tutorial() : nullptr;
}

// Moves at constant speed from wherever the panel is now, so a slide that replaces another starts
// without a jump. The panel is looked up again after each wait, since it can be destroyed between
// frames.
Routine Slide(Handle<RectTransform> panel, Vector2 to, float time) {
    RectTransform* start = panel.Get();
    if (!start) co_return;
    const Vector2 from = start->anchoredPosition;
    for (float t = 0; t < time; t += Time::deltaTime()) {
        RectTransform* p = panel.Get();
        if (!p) co_return;
        p->anchoredPosition = from + (to - from) * (t / time);
        co_await NextFrame{};
    }
    // The loop ends before t / time reaches 1, so the exact end position is set here.
    if (RectTransform* p = panel.Get()) p->anchoredPosition = to;
}
} // namespace

// Shown where the designer placed it; it waits one screen height above, out of sight.
void ContextTutorialPanel::Awake() {
    RectTransform* panel = _tutorialPanel.Get();
    if (!panel) return;
    _tutorialPanelPos = panel->anchoredPosition;
    panel->anchoredPosition = AwayPosition();
}

// Screen height is in pixels and anchoredPosition in canvas units, hence the division: 1080 pixels
// at scale 2 are 540 units. A missing canvas or a scale of 0 counts as 1.
Vector2 ContextTutorialPanel::AwayPosition() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    return _tutorialPanelPos + Vector2(0.0f, static_cast<float>(Screen::Height()) / scale);
}

// The HUD's bars name the needs; a layer built without them finds them by the need they show.
// A bar is the last one in the scene that shows its need.
void ContextTutorialPanel::FindBars() {
    if (_hunger && _thirst && _energy) return;
    const std::vector<NeedView*> views = match::FindAll<NeedView>(true);
    // Only empty handles are filled, so a bar set by the designer is kept.
    for (auto [bar, need] : {std::pair{&_hunger, "Hunger"}, std::pair{&_thirst, "Thirst"}, std::pair{&_energy, "Energy"}})
        if (!*bar)
            for (NeedView* view : views)
                if (view->GetNeed() && view->GetNeed()->Name() == need) *bar = Handle<NeedView>(view);
}

void ContextTutorialPanel::SetEvents() {
    // Dropping the old connections first keeps a repeated call from running each handler twice.
    _wiring.Reset();
    FindBars();
    for (NeedView* view : {_hunger.Get(), _thirst.Get()})
        if (view && view->GetNeed()) _wiring.Add(view->GetNeed()->ValueChanged, this, &ContextTutorialPanel::OnHungerValueChanged);
    if (NeedView* view = _energy.Get(); view && view->GetNeed())
        _wiring.Add(view->GetNeed()->ValueChanged, this, &ContextTutorialPanel::OnEnergyValueChanged);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &ContextTutorialPanel::OnStartSkipping);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &ContextTutorialPanel::OnFinishSkipping);
    _wiring.Add(InventoryView::OnOpenCraftWindow, this, &ContextTutorialPanel::OnOpenCraftWindow);
    _wiring.Add(BuildingHandler::OnStartBuilding, this, &ContextTutorialPanel::OnStartBuilding);
    _wiring.Add(BuildingHandler::OnCancelBuilding, this, &ContextTutorialPanel::OnCancelBuilding);
}

void ContextTutorialPanel::ClearEvents() { _wiring.Reset(); }

// The limit itself counts: at the default 0.5, a need of 0.5 passes and 0.51 does not. A missing
// game controller, record or player means no hint.
bool ContextTutorialPanel::MayShowFirstStage(float value) const {
    const GameController* game = GameController::Instance();
    const TutorialData* record = Record();
    const PlayerManager* player = PlayerManager::Instance();
    return game && !game->IsTutorial && record && record->IsBaseTutorialPassed && player && !player->IsUnderAttack() &&
           value <= _needValueToShowLesson && !_isTimeSkip && record->IsCraftTutorialEnabled && !record->IsFirstStageCraftTutorialShowed;
}

void ContextTutorialPanel::OnHungerValueChanged(float value) {
    if (!MayShowFirstStage(value)) return;
    // Need changes keep coming while the value is low, so this is logged only when no hint is out
    // yet.
    if (!_isLessonAboutOpenInventoryShowed) Log::Debug("Показываем контекст о костре");
    ShowTutorialPanel(ContextTutorialType::Bonfire);
}

void ContextTutorialPanel::OnEnergyValueChanged(float value) {
    if (MayShowFirstStage(value)) ShowTutorialPanel(ContextTutorialType::Shelter);
}

// The guard comes before the hide, which clears the flag it reads. The record is marked before the
// event is raised, so listeners find the stage already finished.
void ContextTutorialPanel::OnOpenCraftWindow() {
    if (!_isLessonAboutOpenInventoryShowed) return;
    HideTutorialPanel();
    if (TutorialData* record = Record()) record->IsFirstStageCraftTutorialShowed = true;
    OnShowInventoryStage.Raise();
}

// Asks only the record, not the need values or an attack.
void ContextTutorialPanel::OnStartBuilding() {
    const TutorialData* record = Record();
    if (record && record->IsCraftTutorialEnabled && !record->InfoAboutLookAtGroundCraftShowed) ShowTutorialPanel(ContextTutorialType::Build);
}

// Clearing IsCraftTutorialEnabled closes both stages, since MayShowFirstStage and OnStartBuilding
// test it. The record changes even when no hint is out.
void ContextTutorialPanel::OnCancelBuilding() {
    if (TutorialData* record = Record()) {
        record->InfoAboutLookAtGroundCraftShowed = true;
        record->IsCraftTutorialEnabled = false;
    }
    HideTutorialPanel();
}

// The first request wins: a Shelter hint asked for while the Bonfire hint is out is dropped, not
// queued.
void ContextTutorialPanel::ShowTutorialPanel(ContextTutorialType type) {
    if (_isLessonAboutOpenInventoryShowed) return;
    _isLessonAboutOpenInventoryShowed = true;
    using Key = TutorialLocalizationIDs;
    std::string text;
    switch (type) {
    case ContextTutorialType::Bonfire: text = Localized(Key::ContextTutorial_NeedToCraftBonfire) + "\n" + Localized(Key::ContextTutorial_OpenInventoryToCraftBonfire); break;
    case ContextTutorialType::Shelter: text = Localized(Key::ContextTutorial_NeedToCraftShelter) + "\n" + Localized(Key::ContextTutorial_OpenInventoryToCraftShelter); break;
    case ContextTutorialType::Build: text = Localized(Key::ContextTutorial_FindPlaceAndBuild); break;
    }
    if (Text* label = _tutorialText.Get()) label->SetText(text);
    SlideTo(_tutorialPanelPos);
}

void ContextTutorialPanel::HideTutorialPanel() {
    if (!_isLessonAboutOpenInventoryShowed) return;
    _isLessonAboutOpenInventoryShowed = false;
    SlideTo(AwayPosition());
}

// The running slide is stopped first, or two routines would write the panel's position in the same
// frames.
void ContextTutorialPanel::SlideTo(Vector2 position) {
    StopRoutine(_slide);
    _slide = StartRoutine(Slide(_tutorialPanel, position, AnimationTime));
}

} // namespace fp
