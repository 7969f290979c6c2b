// Frostpath: the HUD level bar: the level number and the experience fraction of the current level.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"

#include <string>

namespace fp {

class Image;
class Text;

class PlayerLevelUI : public Component {
    FP_TYPE(PlayerLevelUI, Component)
public:
    static constexpr float FillerTime = 1.0f;

    // The accumulated filler jumps; the animated one grows over FillerTime, or drops at once.
    void OnChangeFiller(float fraction);
    void OnUpdateLevel(int level);
    void Show();
    void Hide();

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents();
    void Start() override;
    void OnDestroy() override { ClearEvents(); }

    const std::string& LevelText() const { return _shownText; }

    static void Describe(TypeBuilder<PlayerLevelUI>& t);

    // Designer data.
    Handle<Image> _levelFillerAccumulated;
    Handle<Image> _levelFiller;
    Handle<Text> _levelText;

private:
    void TakeDefaultPosition();

    RoutineHandle _fillAnimation;
    Vector2 _defaultPos{0, 0};
    bool _hasDefaultPos = false;
    std::string _shownText;
    EventConnections _wiring;
};

} // namespace fp
