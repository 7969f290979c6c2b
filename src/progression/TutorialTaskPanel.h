// Frostpath: the tutorial's task line at the top of the screen: it slides in with the current
// step's task and gets a tick when the step is done, then slides out.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace fp {

class Text;

class TutorialTaskPanel : public Component {
    FP_TYPE(TutorialTaskPanel, Component)
public:
    // The text is shown AnimationTime + 0.5 s later; a later call before then wins.
    void ShowDelay(const std::string& lesson);
    void Show();
    void Done();
    const std::string& Lesson() const { return _lesson; }
    const Text* ShownText() const { return _tutorialText.Get(); }

    void Awake() override;
    static void Describe(TypeBuilder<TutorialTaskPanel>& t);

private:
    void SlideOut();

    Handle<Transform> _mark;
    Handle<Text> _tutorialText;
    Vector3 _defaultPos{0};
    Vector3 Offset{0, 500, 0};
    float AnimationTime = 0.2f;
    std::string _lesson;
};

} // namespace fp
