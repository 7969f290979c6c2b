/*
 * Tracks how many items were handed in per requirement and turns that into visible bridge parts,
 * the cage's position and a floating panel. Load fills _data and hands over to Initialize, which
 * sums the requirements; AddItem raises one count. Both end in Recalculate, which redraws
 * everything from _data and, once the sums match, finishes the panel and raises OnBuildComplete.
 * The trigger methods only show or hide the panel, whose own _isShowed and _isFinished flags
 * decide whether such a call has an effect.
 */
#include "world/BuildableObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "foundation/Settings.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "world/BuildableView.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace fp {

FP_REGISTER(BuildableObject);
FP_REGISTER(BuildableView);

namespace {
// With no Settings instance the sound counts as on.
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
// Searches the parents too, so a collider on a child object of the player counts as the player.
bool IsPlayer(const Collider& c) { return c.GetGameObject().GetComponentInParent<PlayerManager>() != nullptr; }
} // namespace

void BuildingItem::Describe(TypeBuilder<BuildingItem>& t) { t.Field("Item", &BuildingItem::Item_).Field("Count", &BuildingItem::Count); }

void BuildableObject::Describe(TypeBuilder<BuildableObject>& t) {
    t.Field("_requiriments", &BuildableObject::_requiriments).Field("_openedObjects", &BuildableObject::_openedObjects)
        .Field("_view", &BuildableObject::_view).Field("_blockingCage", &BuildableObject::_blockingCage)
        .Field("_activeCollider", &BuildableObject::_activeCollider).Field("_blockingCageStartPoint", &BuildableObject::_blockingCageStartPoint)
        .Field("_blockingCageFinishPoint", &BuildableObject::_blockingCageFinishPoint).Field("_audioSource", &BuildableObject::_audioSource)
        .Field("_buildSounds", &BuildableObject::_buildSounds).Field("_currentRequiredCount", &BuildableObject::_currentRequiredCount);
}

// Rounds up, so the first item already shows a part: with 5 parts and 1 of 3 items, 5 * 0.33 is
// 1.67, which exceeds 0 and 1, giving 2. Nothing handed in shows none, and a total of zero shows
// all parts.
int BuildableObject::ShownParts(int parts, int current, int total) {
    if (total <= 0) return parts;
    const float f = static_cast<float>(current) / static_cast<float>(total);
    int shown = 0;
    for (int i = 0; i < parts; ++i)
        if (static_cast<float>(parts) * f > static_cast<float>(i)) ++shown;
    return shown;
}

void BuildableObject::Load() {
    BuildingData fresh;
    // One zero per requirement, because AddItem and GetCurrentRequiredItem index CurrentCounts by
    // requirement without checking its size.
    fresh.CurrentCounts.assign(_requiriments.size(), 0);
    _data = GameRecords::Load<BuildingData>(RecordKey, fresh);
    // A record written for another list of requirements is read as far as it goes.
    if (_data.CurrentCounts.size() != _requiriments.size()) _data.CurrentCounts.resize(_requiriments.size(), 0);
    // Must come after the resize, since it sums the counts and passes them to the panel.
    Initialize();
}

// Until _isInitialized is set nothing is written, so counts that were not loaded yet cannot
// replace the stored ones.
void BuildableObject::Save() {
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

void BuildableObject::Initialize() {
    SaveableBehaviour::Initialize();
    _currentRequiredCount = std::accumulate(_data.CurrentCounts.begin(), _data.CurrentCounts.end(), 0);
    // Starts again from zero so that a repeated call does not add the requirements twice.
    _totalRequiredCount = 0;
    for (const BuildingItem& r : _requiriments) _totalRequiredCount += r.Count;
    if (BuildableView* view = _view.Get()) {
        view->Init(_requiriments);
        view->UpdateView(_requiriments, _data.CurrentCounts);
    }
    Recalculate();
}

// The base call goes first, and the collider then follows the _isActive it leaves behind.
void BuildableObject::OnNewQuest(Quest* quest, int currentQuestNumber) {
    SaveableBehaviour::OnNewQuest(quest, currentQuestNumber);
    if (_activeCollider) _activeCollider->SetEnabled(_isActive);
}

// A returned list has at least one entry, since an empty one becomes nullopt. An item appears
// twice if two of its requirements are unmet.
std::optional<std::vector<Item*>> BuildableObject::GetCurrentRequiredItem() const {
    if (!_isActive) return std::nullopt;
    std::vector<Item*> missing;
    for (size_t i = 0; i < _requiriments.size(); ++i)
        if (_data.CurrentCounts[i] < _requiriments[i].Count) missing.push_back(_requiriments[i].Item_);
    if (missing.empty()) return std::nullopt;
    return missing;
}

void BuildableObject::AddItem(Item* item, int count) {
    if (!_isActive) return;
    for (size_t i = 0; i < _requiriments.size(); ++i) {
        // A requirement that is already full is passed over, so a later one for the same item can
        // take the hand-in.
        if (_requiriments[i].Item_ != item || _data.CurrentCounts[i] >= _requiriments[i].Count) continue;
        _data.CurrentCounts[i] += count;
        if (AudioSource* source = _audioSource.Get(); source && !_buildSounds.empty() && SoundOn())
            source->PlayOneShot(_buildSounds[static_cast<size_t>(Random::Run().Range(0, static_cast<int>(_buildSounds.size()) - 1))]);
        // One call feeds one requirement, even when the item is listed again further down.
        break;
    }
    Recalculate();
}

// Rebuilds the visible state from the counts instead of adjusting it step by step, so loading and
// handing in share one path.
void BuildableObject::Recalculate() {
    _currentRequiredCount = std::accumulate(_data.CurrentCounts.begin(), _data.CurrentCounts.end(), 0);
    const float f = _totalRequiredCount > 0 ? static_cast<float>(_currentRequiredCount) / static_cast<float>(_totalRequiredCount) : 1.0f;
    // Parts are switched only while this object is active in the hierarchy; the cage and the panel
    // are updated either way.
    if (GetGameObject().ActiveInHierarchy()) {
        const int shown = ShownParts(static_cast<int>(_openedObjects.size()), _currentRequiredCount, _totalRequiredCount);
        for (int i = 0; i < static_cast<int>(_openedObjects.size()); ++i)
            if (_openedObjects[static_cast<size_t>(i)]) _openedObjects[static_cast<size_t>(i)]->SetActive(i < shown);
    }
    if (_blockingCage && _blockingCageStartPoint && _blockingCageFinishPoint) {
        const Vector3 start = _blockingCageStartPoint->LocalPosition(), finish = _blockingCageFinishPoint->LocalPosition();
        // Slides in a straight line in local space: from height 0 to -4 with 3 of 4 items in, the
        // cage stands at -3. The clamp keeps it between the two points.
        _blockingCage->GetTransform().SetLocalPosition(start + (finish - start) * std::clamp(f, 0.0f, 1.0f));
    }
    if (BuildableView* view = _view.Get()) view->UpdateView(_requiriments, _data.CurrentCounts);
    if (_currentRequiredCount != _totalRequiredCount) return;
    // Runs after UpdateView, so the last requirement is already marked done while the panel
    // shrinks.
    if (BuildableView* view = _view.Get()) view->Finish();
    if (_blockingCage) _blockingCage->SetActive(false);
    // Raised last, when the parts, the cage and the panel already have their final state.
    OnBuildComplete.Raise();
}

void BuildableObject::OnTriggerEnter(Collider& other) {
    if (_isActive && IsPlayer(other))
        if (BuildableView* view = _view.Get()) view->Show();
}

// Does not ask for _isActive as entering does, so the panel still closes if the object went
// inactive while the player stood inside.
void BuildableObject::OnTriggerExit(Collider& other) {
    if (IsPlayer(other))
        if (BuildableView* view = _view.Get()) view->Hide();
}

// --- The panel ------------------------------------------------------------------------------------

void BuildableView::Describe(TypeBuilder<BuildableView>& t) {
    t.Field("_view", &BuildableView::_view).Field("_panels", &BuildableView::_panels).Field("_itemIcons", &BuildableView::_itemIcons)
        .Field("_doneIcons", &BuildableView::_doneIcons).Field("_itemCounters", &BuildableView::_itemCounters)
        .Field("_anchor", &BuildableView::_anchor).Field("_follow", &BuildableView::_follow)
        .Field("_isShowed", &BuildableView::_isShowed).Field("_isFinished", &BuildableView::_isFinished);
}

Transform* BuildableView::Panel() const { return _view ? &_view->GetTransform() : nullptr; }

void BuildableView::Awake() {
    // Zero scale, to match the hidden state until the first Show pops the panel up.
    if (Transform* panel = Panel()) panel->SetLocalScale({0, 0, 0});
}

void BuildableView::LateUpdate() {
    // After the player and the camera have moved this frame, so the panel does not trail them.
    RectTransform* follow = _follow.Get();
    const Transform* anchor = _anchor.Get();
    const Camera* camera = Camera::Active();
    // Once Hide clears _isShowed the rectangle keeps its last place, and the panel shrinks there.
    if (!_isShowed || !follow || !anchor || !camera) return;
    const Vector3 point = anchor->Position();
    const std::optional<Vector2> seen = camera->WorldToScreenPoint(point);
    if (!seen) {
        // Scales the outer rectangle, not the panel, so the pop animation running on the panel
        // keeps its own scale.
        follow->GetTransform().SetLocalScale(Vector3(0.0f));
        return;
    }
    const Canvas* canvas = follow->GetCanvas();
    const float pixelsPerUnit = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    // Screen pixels become canvas units: at a scale factor of 1.5, pixel 960 lands at 640.
    follow->anchoredPosition = *seen / pixelsPerUnit;
    const float distance = glm::length(point - camera->GetTransform().Position());
    // At distance 5 the scale is 4 / 5 = 0.8; at 10 it would be 0.4 and is held at 0.45. The floor
    // of 0.01 avoids dividing by zero when the camera is at the point.
    follow->GetTransform().SetLocalScale(Vector3(std::clamp(FullSizeDistance / std::max(distance, 0.01f), MinScale, 1.0f)));
}

void BuildableView::Init(const std::vector<BuildingItem>& requirements) {
    for (size_t j = 0; j < _itemIcons.size() && j < requirements.size(); ++j)
        if (_itemIcons[j] && requirements[j].Item_) _itemIcons[j]->sprite = requirements[j].Item_->Icon;
}

// The lists are matched by position, and a missing panel, icon or counter skips just its own step.
// An unmet requirement reads like "1/3". The done look is not undone here if a count drops later.
void BuildableView::UpdateView(const std::vector<BuildingItem>& requirements, const std::vector<int>& counts) {
    for (size_t j = 0; j < _itemIcons.size() && j < requirements.size() && j < counts.size(); ++j) {
        Text* counter = j < _itemCounters.size() ? _itemCounters[j].Get() : nullptr;
        if (counts[j] < requirements[j].Count) {
            if (counter) counter->SetText(std::to_string(counts[j]) + "/" + std::to_string(requirements[j].Count));
            continue;
        }
        if (j < _panels.size() && _panels[j]) _panels[j]->SetLocalScale(Vector3(DoneScale));
        if (j < _doneIcons.size() && _doneIcons[j]) _doneIcons[j]->SetEnabled(true);
        if (counter) counter->SetText("");
    }
}

void BuildableView::Show() {
    if (_isFinished || _isShowed || !_view) return;
    _isShowed = true;
    _view->SetActive(true);
    // Also cancels a Deactivate still waiting from Hide, which would otherwise switch off the
    // panel just reopened.
    StopAllRoutines();
    StartRoutine(BraskLibrary::PopScaleFromZero(Handle<Transform>(Panel()), PopTime));
}

void BuildableView::Hide() {
    if (_isFinished || !_isShowed || !_view) return;
    _isShowed = false;
    StopAllRoutines();
    StartRoutine(BraskLibrary::PopScaleToZero(Handle<Transform>(Panel()), PopTime));
    // Waits as long as the shrinking takes, so the panel is not switched off in the middle of it.
    StartRoutine(BraskLibrary::Deactivate(_view, PopTime));
}

void BuildableView::Finish() {
    // Set before the check for a panel, and from here on Show and Hide return at once.
    _isFinished = true;
    if (!_view) return;
    StopAllRoutines();
    StartRoutine(BraskLibrary::PopScaleToZero(Handle<Transform>(Panel()), PopTime));
    // The delay of 1 second outlasts the 0.3 second shrink.
    StartRoutine(BraskLibrary::Deactivate(_view, FinishHideDelay));
}

} // namespace fp
