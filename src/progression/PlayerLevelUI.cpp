/*
 * Shows the player's level and experience fraction on the HUD. SetEvents subscribes to the level
 * system and at once pulls its current values, so the bar is right before the first event; after
 * that the events drive it. One filler follows the fraction directly while the other grows towards
 * it in a routine. Show and Hide move the whole bar between its recorded place and one far below,
 * leaving the object active.
 */
#include "progression/PlayerLevelUI.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"
#include "progression/PlayerLevelSystem.h"

#include <fmt/format.h>

namespace fp {

FP_REGISTER(PlayerLevelUI);

void PlayerLevelUI::Describe(TypeBuilder<PlayerLevelUI>& t) {
    t.Field("_levelFillerAccumulated", &PlayerLevelUI::_levelFillerAccumulated)
        .Field("_levelFiller", &PlayerLevelUI::_levelFiller)
        .Field("_levelText", &PlayerLevelUI::_levelText)
        .Field("_shownText", &PlayerLevelUI::_shownText);
}

void PlayerLevelUI::Start() { TakeDefaultPosition(); }

void PlayerLevelUI::TakeDefaultPosition() {
    // Recorded once, by whichever of Start, Show or Hide runs first. Reading it again after Hide
    // would store the lowered position as the default, and Show could no longer bring the bar
    // back.
    if (_hasDefaultPos) return;
    if (RectTransform* rect = GetComponent<RectTransform>()) _defaultPos = rect->anchoredPosition;
    _hasDefaultPos = true;
}

void PlayerLevelUI::SetEvents() {
    // Dropping the old connections first keeps a repeated call from subscribing the handlers
    // twice.
    _wiring.Reset();
    _wiring.Add(PlayerLevelSystem::OnUpdateExperience, this, &PlayerLevelUI::OnChangeFiller);
    _wiring.Add(PlayerLevelSystem::OnUpdateLevel, this, &PlayerLevelUI::OnUpdateLevel);
    if (PlayerLevelSystem* level = PlayerLevelSystem::Instance()) {
        // Set before OnChangeFiller, which then finds the filler already at the fraction and plays
        // no growth animation on wiring.
        if (_levelFiller) _levelFiller->SetFillAmount(level->Fraction());
        OnChangeFiller(level->Fraction());
        OnUpdateLevel(level->CurrentLevel());
    }
}

void PlayerLevelUI::ClearEvents() { _wiring.Reset(); }

void PlayerLevelUI::OnChangeFiller(float fraction) {
    if (_levelFillerAccumulated) _levelFillerAccumulated->SetFillAmount(fraction);
    // An earlier animation still running would keep writing its own amounts over the new one.
    StopRoutine(_fillAnimation);
    Image* filler = _levelFiller.Get();
    if (!filler) return;
    // Growth starts from the amount now on screen, so a gain during an animation continues without
    // a jump. After a level rise the fraction can fall, say from 1.0 to 0.1, and the filler is set
    // directly.
    if (fraction > filler->FillAmount())
        _fillAnimation = StartRoutine(BraskLibrary::SmoothFillerAmount(_levelFiller, filler->FillAmount(), fraction, FillerTime));
    else
        filler->SetFillAmount(fraction);
}

void PlayerLevelUI::OnUpdateLevel(int level) {
    _shownText = fmt::format("{} #{}", Services::Localization().Get("Menu_Level"), level);
    if (_levelText) _levelText->SetText(_shownText);
}

void PlayerLevelUI::Show() {
    TakeDefaultPosition();
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->anchoredPosition = _defaultPos;
}

void PlayerLevelUI::Hide() {
    TakeDefaultPosition();
    // Far enough below its place to leave any screen.
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->anchoredPosition = _defaultPos - Vector2{0, 4000};
}

} // namespace fp
