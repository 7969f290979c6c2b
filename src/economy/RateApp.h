// Frostpath: the rating prompt. RateApp picks the good moments of play (a new day after the
// first, crafting or collecting certain items, a late task's reward); RateGamePanel is the
// five-star window, which sends four or five stars to the store's review flow. A submitted
// rating ends the prompt for good; "later" only for this run.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/Window.h"

#include <string>
#include <vector>

namespace fp {

class Button;
class Item;
class Text;

class RateApp : public Component, public IEventable {
    FP_TYPE(RateApp, Component)
public:
    static constexpr float GoodMomentDelay = 1.0f;
    static constexpr int MinTaskNumber = 6;

    std::vector<Item*> _itemsToCraft;
    Item* _itemToCollect = nullptr;

    void InitializeRateSystem();
    void TryToShowRateWindow();
    bool IsReadyToShow() const;
    bool IsGameRated() const { return _isGameRated; }

    void Start() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnDestroy() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<RateApp>& t);

private:
    void GoodMoment() { Invoke("TryToShowRateWindow", GoodMomentDelay); }
    void OnRateComplete();
    bool _isGameRated = false;
    bool _isReadyToShow = false;
    EventConnections _wiring;
};

class RateGamePanel : public Window {
    FP_TYPE(RateGamePanel, Window)
public:
    static constexpr int StarCount = 5;
    static inline Event<> OnRateComplete;

    Handle<Text> _headerText, _descText, _laterText, _submitText;
    Handle<Button> _laterButton, _submitButton;
    std::vector<Handle<Image>> _starButtons;
    std::string _starOn, _starOff;

    void Init() override;
    void Hide() override {
        _isOpen = false;
        Window::Hide();
    }
    void StarClick(int starCount);
    void SubmitButtonClick();
    void LaterClick();
    bool IsOpen() const { return _isOpen; }
    int CurrentStarCount() const { return _currentStarCount; }
    int ReviewsRequested() const { return _reviewsRequested; }

    void Awake() override;
    void OnDestroy() override { _stars.Reset(); }
    static void Describe(TypeBuilder<RateGamePanel>& t);

private:
    void RequestReviews();
    int _currentStarCount = 5;
    int _reviewsRequested = 0;
    bool _isOpen = false;
    EventConnections _stars;
};

} // namespace fp
