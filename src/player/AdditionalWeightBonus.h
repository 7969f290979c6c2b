// Frostpath: the timed carry-weight bonus granted for watching a rewarded advert. It offers the
// advert when the backpack is almost full, counts the bonus down in game hours, shows its timer and
// keeps its state in the advertising record. The inventory's weight model hears its grant and end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class Text;
class InventoryManager;

class AdditionalWeightBonus : public Component, public IEventable {
    FP_TYPE(AdditionalWeightBonus, Component)
public:
    // A bonus was granted: the total timed bonus.
    static inline Event<float> OnAddAdditionalWeight;
    // The timed bonus ended or is absent.
    static inline Event<> OnRemoveAdditionalWeight;

    // The advert button; its reward grants the bonus.
    void OnRVAddWeightButtonClick();
    void OnRVAddWeight();
    // Bound to the inventory bar's over-loaded and normal signals.
    void ShowRVButton();
    void HideRVButton();
    void OnPermanentWeightBonus(float value);
    // Every game hour while a bonus runs.
    void OnNewHour(int hour);

    bool IsActive() const { return _isBonusActive; }
    int CurrentWeightBonus() const { return _currentWeightBonus; }
    // Game hours left; 0 in the last counted hour.
    int TimeToEndBonus() const;

    void Start() override;
    void OnDestroy() override;
    void SetEvents() override;
    void ClearEvents() override;

    static void Describe(TypeBuilder<AdditionalWeightBonus>& t);

private:
    void AddAdditionalRVWeightBonus();
    void UpdateTimer();
    // Its texts are composed from several keys, so it rebuilds them when the language changes.
    void ShowCaption();
    void OnLanguageChanged();
    void WriteRecord(bool enabled, int size, int timeLeft);
    static int HoursSinceStart();
    static void SetVisible(const Handle<GameObject>& object, bool visible);

    Handle<GameObject> _additionalWeightBonusRVButton;
    Handle<Text> _additionalWeightButtonText;
    Handle<GameObject> _weightBonusInfoPanel;
    Handle<Text> _weightBonusTimeText;
    Handle<Text> _weightText;
    Color _weightOfferColor{1.0f, 0.84f, 0.3f, 1.0f};

    int _currentWeightBonus = 0;
    int _startBonusHour = 0;
    int _bonusHoursLength = 24;
    int _weightBonus = 10;
    bool _isBonusActive = false;
    EventConnections _wiring;
};

} // namespace fp
