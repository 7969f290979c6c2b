// Frostpath: the layer through which the game speaks to the player: the thought bubble, the
// item and coin popups, the game-saved notice, the noon thought, and the black curtain of a
// scene trip. It also steps its HUD parts aside while the inventory, the shop, the pause window
// or a puzzle is on screen, and keeps the last thought and popup for the state dump.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <memory>
#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class CharacterThought;
class DamageMaskUI;
class FrozenMaskUI;
class HealthView;
class LevelUpWindow;
class PlayerLevelUI;
class TaskPanel;
class TutorialContextUI;
class ContextTutorialPanel;
class ExchangeResourceManager;
class Image;
class NewDayInformer;
class Text;

class MessagesUI : public Component, public IEventable, public ITutoriable {
    FP_TYPE(MessagesUI, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float SaveMessageDelay = 1.0f;

    MessagesUI();
    ~MessagesUI() override;

    // False when the bubble was busy and the thought was dropped.
    bool CallThought(const std::string& text);
    void CallResourceThought(const std::string& icon, int count);
    void CallMoneyThought(int count);
    void OnOpenConfirmationWindow() {}
    void OnCloseConfirmationWindow() {}

    GameObject* Compass() const { return _compass.Get(); }
    void ShowTimePanel() { SetActive(_timePanel, true); }
    void HideTimePanel() { SetActive(_timePanel, false); }
    void ShowPlayerConditionPanel() { SetActive(_playerConditionPanel, true); }
    void HidePlayerConditionPanel() { SetActive(_playerConditionPanel, false); }

    // Handlers, public for the HUD's own buttons and tests.
    void OnGameSaved();
    void OnTransiteScene();
    void OnOpenInventory();
    void OnCloseInventory();
    void OnOpenShop();
    void OnCloseShop();

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;

    void Start() override;
    void OnDestroy() override;

    // What reached the layer last, for the state dump and tests.
    const std::string& LastThought() const { return _lastThought; }
    const std::string& LastResourceIcon() const { return _lastResourceIcon; }
    int LastResourceCount() const { return _lastResourceCount; }
    int ThoughtCount() const { return _thoughtCount; }
    int SaveNoticeCount() const { return _saveNoticeCount; }
    CharacterThought* Thought() const { return _thought.Get(); }
    ExchangeResourceManager* Popups() const { return _resources.Get(); }
    NewDayInformer* DayInformer() const { return _newDayInformer.get(); }

    static void Describe(TypeBuilder<MessagesUI>& t);

private:
    static void SetActive(const Handle<GameObject>& panel, bool active);
    // The HUD parts under the layer, each wired here and nowhere else; a part another HUD
    // template holds is found in the scene.
    void WireParts(bool wire);
    void SetInteractive(bool interactive);
    void ResetSaveMessage() { _isSaveMessageShowed = false; }

    // Designer data.
    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<CharacterThought> _thought;
    Handle<ExchangeResourceManager> _resources;
    Handle<GameObject> _compass;
    Handle<GameObject> _playerConditionPanel;
    Handle<GameObject> _testPanels;
    Handle<GameObject> _navigationPanel;
    Handle<GameObject> _timePanel;
    Handle<GameObject> _levelBar;
    Handle<TaskPanel> _taskPanel;
    Handle<HealthView> _healthView;
    Handle<TutorialContextUI> _contextLessonPanel;
    Handle<ContextTutorialPanel> _craftHintPanel;
    Handle<FrozenMaskUI> _frozenMask;
    Handle<DamageMaskUI> _damageMask;
    Handle<LevelUpWindow> _levelUpWindow;
    Handle<Image> _blackCurtain;
    Handle<Image> _saveBackground;
    Handle<Text> _saveText;
    std::string _moneyIcon = "Money";

    float _saveBackgroundAlpha = 1;
    float _saveTextAlpha = 1;
    std::unique_ptr<NewDayInformer> _newDayInformer;
    bool _isSaveMessageShowed = false;
    int _saveNoticeCount = 0;
    EventConnections _wiring;

    std::string _lastThought;
    std::string _lastResourceIcon;
    int _lastResourceCount = 0;
    int _thoughtCount = 0;
};

} // namespace fp
