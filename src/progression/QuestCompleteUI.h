// Frostpath: the popup with a completed quest's text. It slides in after each completion and out
// after a time that grows with the text, or by its close button; a pause holds it on screen.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Quest;
class Text;

class QuestCompleteUI : public Component, public IEventable, public IPausable {
    FP_TYPE(QuestCompleteUI, Component)
public:
    static constexpr float AnimationTime = 0.5f;
    // Reading speed: characters per 1.2 s.
    static constexpr float CharactersPerStep = 18.0f;
    static constexpr float StepSeconds = 1.2f;

    static float ShowTime(const std::string& text);

    void OnCompleteQuest(Quest* quest, int number);
    void Hide();
    // Bound to the close button.
    void OnCloseButton();
    bool IsHidden() const { return _isHided; }
    const Text* CompletionText() const { return _text.Get(); }

    void Pause() override;
    void Resume() override;
    void SetEvents() override;
    void ClearEvents() override;

    void Start() override;
    static void Describe(TypeBuilder<QuestCompleteUI>& t);

private:
    Handle<GameObject> _panel;
    Handle<GameObject> _closeButton;
    Handle<Text> _text;
    Vector3 _offset{1000, 0, 0};
    Vector3 _shownPos{0};
    float _showTime = 0;
    bool _isHided = true;
    bool _isPauseActive = false;
    EventConnections _wiring;
};

} // namespace fp
