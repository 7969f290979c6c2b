/*
 * Turns a Task into a sentence, a counter and a bar, and slides the panel between the position it
 * has in the scene and one Offset away. A task enters through Init, progress through UpdateTask,
 * and a full count queues Hide by name. _isActive says that a task may be on screen,
 * _inventoryOpen holds it back, and _isShowing is where the panel is heading rather than where it
 * has arrived. Awake has to run before the first move, because each target position is worked out
 * from _shownPos.
 */
#include "progression/TaskPanel.h"

#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "progression/QuestSystem.h"
#include "progression/Task.h"
#include "wildlife/AnimalConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace fp {

FP_REGISTER(TaskPanel);

void TaskPanel::Describe(TypeBuilder<TaskPanel>& t) {
    t.Field("_doneMark", &TaskPanel::_doneMark)
        .Field("_fillBar", &TaskPanel::_fillBar)
        .Field("_counterText", &TaskPanel::_counterText)
        .Field("_descriptionText", &TaskPanel::_descriptionText)
        .Field("_isShowing", &TaskPanel::_isShowing)
        .Field("_isActive", &TaskPanel::_isActive)
        .Field("_description", &TaskPanel::_description)
        .Field("_counter", &TaskPanel::_counter);
    // Init and UpdateTask refer to this method by the string "Hide", so the name must change in
    // all three places together.
    t.Method("Hide", &TaskPanel::Hide);
}

namespace {
// Starts from wherever the panel is now, so a slide that replaces a half-finished one does not
// jump. The handle is tested again after each wait because the transform may have gone in between.
// The easing is slow at both ends: t = 0.25 gives s = 0.156, t = 0.5 gives 0.5, and the clamp
// makes the last step exactly 1.
Routine Slide(Handle<RectTransform> rect, Vector2 to, float time) {
    if (!rect) co_return;
    const Vector2 from = rect->anchoredPosition;
    for (float t = 0; t < 1;) {
        co_await NextFrame{};
        if (!rect) co_return;
        t = std::min(1.0f, t + Time::deltaTime() / time);
        const float s = t * t * (3 - 2 * t);
        rect->anchoredPosition = from + (to - from) * s;
    }
}
} // namespace

void TaskPanel::Awake() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect) {
        _shownPos = rect->anchoredPosition;
        rect->anchoredPosition = _shownPos + Offset;
    }
}

void TaskPanel::SetEvents() {
    _wiring.Reset();
    _wiring.Add(InventoryView::OnOpenInventory, this, &TaskPanel::OnOpenInventory);
    _wiring.Add(InventoryView::OnCloseInventory, this, &TaskPanel::OnCloseInventory);
    _wiring.Add(QuestSystem::OnNewQuest, this, &TaskPanel::OnStartNewQuest);
    _wiring.Add(QuestSystem::OnCompleteAllQuests, this, &TaskPanel::OnCompleteAllQuests);
}

void TaskPanel::ClearEvents() { _wiring.Reset(); }

std::string TaskPanel::Description(const Task& task) {
    Localization& texts = Services::Localization();
    auto itemName = [&] { return task.Item ? texts.Get(ToKey(task.Item->LocalName)) : std::string(); };
    switch (task.Type) {
    case TaskType::Collect: return fmt::format("{} {} {}", texts.Get("Task_Collect"), task.Count, itemName());
    case TaskType::Hunt:
        return fmt::format("{} {} {}", texts.Get("Task_Hunt"), task.Count, texts.Get("Animal_" + (task.Animal ? task.Animal->Name : std::string())));
    case TaskType::Craft: return fmt::format("{} {} {}", texts.Get("Task_Craft"), task.Count, itemName());
    case TaskType::Mine: return fmt::format("{} {} {}", texts.Get("Task_Mine"), task.Count, itemName());
    case TaskType::Live: return fmt::format("{} {} {}", texts.Get("Task_Live"), task.Count, texts.Get("Menu_Hoursh"));
    // The count is left out here, and Target serves as the localization key.
    case TaskType::Moving: return fmt::format("{} {}", texts.Get("Task_Move"), texts.Get(task.Target));
    }
    // Reached when Type holds a number outside the enumerators.
    return {};
}

void TaskPanel::Init(const Task& task) {
    // A new task replaces the one on the panel even while it is still showing (the done mark of
    // the last one, or a task taken up again after a reload).
    StopRoutine(_fill);
    // A Hide queued by UpdateTask for the finished task would otherwise slide the new one away.
    CancelInvoke("Hide");
    SetDone(false);
    if (_fillBar) _fillBar->SetFillAmount(0);
    SetCounterText(fmt::format("0/{}", task.Count));
    _description = Description(task);
    if (_descriptionText) _descriptionText->SetText(_description);
    // Set even while the inventory is open: OnCloseInventory reads it to show the panel later.
    _isActive = true;
    if (!_inventoryOpen) Show();
}

void TaskPanel::OnOpenInventory() {
    _inventoryOpen = true;
    Hide();
}

void TaskPanel::OnCloseInventory() {
    _inventoryOpen = false;
    if (_isActive) Show();
}

void TaskPanel::UpdateTask(int count, const Task& task) {
    // At least 1, so the division below is never by zero and the clamp has a valid range.
    const int needed = std::max(task.Count, 1);
    // An overshoot is shown as full: 7 of 5 reads 5/5, while 3 of 5 fills the bar to 0.6.
    count = std::clamp(count, 0, needed);
    if (Image* bar = _fillBar.Get()) {
        // Two fills running at once would both write the bar; the new one goes on from the current
        // amount.
        StopRoutine(_fill);
        _fill = StartRoutine(BraskLibrary::SmoothFillerAmount(_fillBar, bar->FillAmount(), static_cast<float>(count) / static_cast<float>(needed), AnimationTime));
    }
    SetCounterText(fmt::format("{}/{}", count, task.Count));
    if (count == needed) {
        SetDone(true);
        Invoke("Hide", DoneHideDelay);
    }
}

void TaskPanel::Show() {
    if (_isShowing) return;
    _isShowing = true;
    MoveTo(_shownPos);
}

void TaskPanel::Hide() {
    if (!_isShowing) return;
    _isShowing = false;
    MoveTo(_shownPos + Offset);
}

void TaskPanel::ClearData() {
    SetDone(false);
    if (_fillBar) _fillBar->SetFillAmount(0);
    SetCounterText("");
    _description.clear();
    if (_descriptionText) _descriptionText->SetText("");
}

void TaskPanel::OnStartNewQuest(Quest*, int) {
    // Cleared so that closing the inventory during the quest does not bring the panel back.
    _isActive = false;
    Hide();
}

void TaskPanel::MoveTo(Vector2 to) {
    // An older slide left running would fight the new one over the position.
    StopRoutine(_move);
    _move = StartRoutine(Slide(Handle<RectTransform>(GetComponent<RectTransform>()), to, AnimationTime));
}

// Hides at once, without a slide. The running slide is stopped first, or its next frame would
// overwrite the position set here.
void TaskPanel::Park() {
    StopRoutine(_move);
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->anchoredPosition = _shownPos + Offset;
    _isShowing = false;
}

void TaskPanel::SetCounterText(std::string text) {
    _counter = std::move(text);
    if (_counterText) _counterText->SetText(_counter);
}

void TaskPanel::SetDone(bool done) {
    _isDone = done;
    if (_doneMark) _doneMark->SetActive(done);
}

} // namespace fp
