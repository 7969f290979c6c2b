// Frostpath: the lessons that teach on the spot after the base tutorial: the first time a need or
// the health runs low, the first random chest, and once the player first holds enough coins for
// the shop. Each opens the lesson card once per game and is remembered in the tutorial record.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "player/NeedType.h"
#include "progression/ITutoriable.h"
#include "progression/LessonData.h"

#include <vector>

namespace fp {

class LessonWindow;

enum class ContextLessonsTypes : int { Temperature = 0, Energy = 1, Thirst = 2, Hunger = 3, Health = 4, Random = 5, Craft = 6, Notes = 7, Shop = 8 };

class TutorialContextUI : public Component, public ITutoriable {
    FP_TYPE(TutorialContextUI, Component)
public:
    static constexpr float DelayToContinueShowLessons = 2.0f;
    static constexpr int ShopLessonCoins = 100;
    static constexpr int ShopLessonHours = 12;

    // Lessons wait while a skip runs, the shop is open, a task's reward is pending, and 2 s after.
    void StopShowingLessons() { _isLessonShowed = true; }
    void ContinueShowingLessonsDelayed() { Invoke("ContinueShowingLessons", DelayToContinueShowLessons); }

    void OnChangeNeed(NeedType type, float ratio);
    void OnChangeHealth(float ratio);
    void OnOpenRandomChest();
    // `coins` about to be added to the money total.
    void OnShopTutorial(int coins);

    bool IsLessonShown() const { return _isLessonShowed; }
    bool IsWired() const { return _isEventsSet; }

    // Wired by the messages layer with the other HUD parts under it (and again when the tutorial ends).
    void SetEvents();
    void ClearEvents();
    void OnStartTutorial() override {}
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { SetEvents(); }
    // The money total as every frame leaves it: coin events compare against it, so the test is
    // the same whether the money record adds the coins before or after this lesson hears them.
    void LateUpdate() override;

    static void Describe(TypeBuilder<TutorialContextUI>& t);

private:
    void ContinueShowingLessons() { _isLessonShowed = false; }
    bool Open(ContextLessonsTypes type);
    void OnConfirm(PlayerActionsTypes);
    void CheckEnd();

    Handle<LessonWindow> _lessonWindow;
    std::vector<LessonData> _lessonsData; // by ContextLessonsTypes
    float _needLimitToShowLesson = 0.25f;
    float _healthLimitToShowLesson = 0.3f;
    NeedType _lessonNeedType = NeedType::Temperature;
    ContextLessonsTypes _openLesson = ContextLessonsTypes::Temperature;
    bool _isEventsSet = false;
    bool _isLessonShowed = false;
    bool _isInventoryOpen = false;
    int _balanceSnapshot = 0;
    int _coinsSinceSnapshot = 0;
    EventConnections _wiring;
    EventConnections _confirmWiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::ContextLessonsTypes, Temperature, Energy, Thirst, Hunger, Health, Random, Craft, Notes, Shop)
