/*
 * Draws one need as a bar and reacts as the need moves. The need's events reach ValueChanged,
 * which compares the fresh ratio with _lastValue, the baseline of the last redraw, and updates
 * arrows, icon, fill and colour together once the gap is wide enough. InitValue moves that
 * baseline with no arrow. A tap goes through the parent NeedsView, which calls back into
 * ShowCounterValue. Awake has to run before the first arrow, because ShowArrow restores the
 * colours stored there.
 */
#include "screens/NeedView.h"

#include "economy/InAppSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/TimeSystem.h"
#include "player/Need.h"
#include "screens/NeedsView.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace fp {

FP_REGISTER(NeedView);

void NeedView::Describe(TypeBuilder<NeedView>& t) {
    t.Field("_need", &NeedView::_need)
        .Field("_icon", &NeedView::_icon)
        .Field("_counter", &NeedView::_counter)
        .Field("_filler", &NeedView::_filler)
        .Field("_arrowUp", &NeedView::_arrowUp)
        .Field("_arrowDown", &NeedView::_arrowDown)
        .Field("_fillerColors", &NeedView::_fillerColors)
        .Field("_offerColor", &NeedView::_offerColor)
        .Field("_lastValue", &NeedView::_lastValue);
    t.Method("OnBarClick", &NeedView::OnBarClick);
}

// A bar the panel does not list gets -1 from IndexOf, which OnNeedClick refuses, so the tap does
// nothing.
void NeedView::OnBarClick() {
    if (NeedsView* panel = GetGameObject().GetComponentInParent<NeedsView>()) panel->OnNeedClick(panel->IndexOf(*this));
}

// Cuts 0 to 1 into `count` equal bands: with 4 colours, 0.5 gives trunc(2.0) = 2 and 0.9 gives
// trunc(3.6) = 3. A negative ratio clamps to slot 0. An empty palette gives -1, on which
// ValueChanged leaves the colour alone.
int NeedView::FillerColorIndex(float ratio, int count) {
    if (count <= 0) return -1;
    if (ratio >= 1.0f) return count - 1;
    const int k = static_cast<int>(std::trunc(ratio * static_cast<float>(count)));
    return std::clamp(k, 0, count - 1);
}

void NeedView::Awake() {
    if (Image* icon = _icon.Get(); icon && _need && !_need->Icon().empty()) icon->sprite = _need->Icon();
    // Read before any fade has run: ShowArrow fades the alpha to 0, so a colour read later could
    // be transparent.
    if (Image* up = _arrowUp.Get()) _arrowUpColor = up->color;
    if (Image* down = _arrowDown.Get()) _arrowDownColor = down->color;
    Invoke("CheckOfferBuff", OfferCheckDelay, [this] { CheckOfferBuff(); });
}

void NeedView::SetEvents() {
    // Makes a repeated call, as from NeedsView::OnShowNeed, leave one connection per event instead
    // of two.
    _wiring.Reset();
    if (_need) {
        _wiring.Add(_need->ValueChanged, this, &NeedView::ValueChanged);
        _wiring.Add(_need->OnInitValue, this, &NeedView::InitValue);
    }
    _wiring.Add(InAppSystem::OnPremiumBonus, this, &NeedView::CheckOfferBuff);
}

void NeedView::ShowArrow(Image* arrow, const Color& color) {
    if (!arrow) return;
    arrow->SetEnabled(true);
    arrow->color = color;
    StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(arrow), 0, ArrowsTimer));
}

void NeedView::ValueChanged(float) {
    if (!_need) return;
    const float r = _need->GetNormalizedValue();
    Image* icon = _icon.Get();
    // _lastValue stays put here: from 0.500, a reading of 0.495 draws nothing, then 0.488 differs
    // by 0.012 and redraws.
    if (std::fabs(r - _lastValue) <= ValueDifferenceToUpdate) {
        if (icon) icon->SetEnabled(true);
        return;
    }
    Image* up = _arrowUp.Get();
    Image* down = _arrowDown.Get();
    const TimeSystem* clock = TimeSystem::Instance();
    // During a time skip the fill still follows the need, but no arrow shows and OnChangeNeed is
    // not raised.
    if (r == _lastValue || (clock && clock->IsSkipMode())) {
        if (up) up->SetEnabled(false);
        if (down) down->SetEnabled(false);
        if (icon) icon->SetEnabled(true);
    } else {
        // The arrow takes the icon's place for a moment.
        const bool rising = _lastValue < r;
        if (rising) {
            ShowArrow(up, _arrowUpColor);
            if (down) down->SetEnabled(false);
        } else {
            ShowArrow(down, _arrowDownColor);
            if (up) up->SetEnabled(false);
        }
        if (icon) {
            icon->SetEnabled(false);
            const GameController* game = GameController::Instance();
            // Only the tutorial schedules the icon's return; otherwise a later ValueChanged
            // without an arrow, or InitValue, brings it back.
            if (game && game->IsTutorial) StartRoutine(BraskLibrary::ChangeImageStatus(Handle<Image>(icon), true, ArrowsTimer));
        }
        OnChangeNeed.Raise(_need->GetNeedType(), r);
    }
    _lastValue = r;
    if (Image* filler = _filler.Get()) {
        filler->SetFillAmount(r);
        if (const int k = FillerColorIndex(r, static_cast<int>(_fillerColors.size())); k >= 0) filler->color = _fillerColors[k];
    }
}

void NeedView::InitValue(float value) {
    if (!_filler) return;
    _lastValue = value;
    if (Image* icon = _icon.Get()) icon->SetEnabled(true);
}

// A second tap within the showing keeps the counter up for another full showing.
void NeedView::ShowCounterValue() {
    if (Text* counter = _counter.Get(); counter && _need)
        counter->SetText(fmt::format("{}%", static_cast<int>(_need->GetNormalizedValue() * 100.0f)));
    _lastCounterShowTime = Time::time();
    Invoke("HideCounterValue", CounterSeconds, [this] { HideCounter(); });
}

void NeedView::HideCounter() {
    // Tapped at 0 s and again at 1 s, a timer firing at 2 s sees 1.0 <= 1.8 and leaves the text;
    // the one at 3 s sees 2.0 and clears it. The 0.2 is slack for a timer that fires slightly
    // early.
    if (Time::time() - _lastCounterShowTime <= CounterSeconds - 0.2f) return;
    if (Text* counter = _counter.Get()) counter->SetText("");
}

void NeedView::CheckOfferBuff() {
    const InAppSystem* iap = InAppSystem::Instance();
    if (!iap || !_need || iap->OffersData.HungerSpeedKoef == 1.0f) return;
    const NeedType type = _need->GetNeedType();
    if (type != NeedType::Thirst && type != NeedType::Hunger) return;
    if (Image* icon = _icon.Get()) icon->color = _offerColor;
}

bool NeedView::IsArrowUpShown() const { return _arrowUp && _arrowUp->Enabled(); }
bool NeedView::IsArrowDownShown() const { return _arrowDown && _arrowDown->Enabled(); }

const std::string& NeedView::CounterText() const {
    // Static, so the returned reference stays valid when there is no counter.
    static const std::string none;
    return _counter ? _counter->text : none;
}

} // namespace fp
