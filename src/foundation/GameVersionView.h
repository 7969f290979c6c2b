// Frostpath: the version label ("v. " and the game's version), and the button that hides and
// shows it.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Text;

class GameVersionView : public Component {
    FP_TYPE(GameVersionView, Component)
public:
    static constexpr const char* ApplicationVersion = "1.0";

    void Start() override;
    static void Describe(TypeBuilder<GameVersionView>& t);

private:
    Handle<Text> _versionText;
};

class HideGameVersion : public Component {
    FP_TYPE(HideGameVersion, Component)
public:
    // The first press hides the label, the next shows it again.
    void ChangeVisibilityVersion();
    static void Describe(TypeBuilder<HideGameVersion>& t);

private:
    Handle<GameVersionView> _hideVersion;
    bool _versionHiden = false;
};

} // namespace fp
