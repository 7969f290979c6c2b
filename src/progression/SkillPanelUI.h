// Frostpath: one row of the skills window: the skill's name and a point icon per level, full up
// to the saved level. Its minus and plus buttons wait for points that can be spent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace fp {

class Button;
class Image;
class Text;

class SkillPanelUI : public Component {
    FP_TYPE(SkillPanelUI, Component)
public:
    void Show(const std::string& name, int level, int maxLevel);
    void OnPlusClicked();
    void OnMinusClicked();

    static void Describe(TypeBuilder<SkillPanelUI>& t);

    // Designer data.
    Handle<Button> _infoButton;
    Handle<Text> _nameText;
    std::vector<Handle<Image>> _pointIcons;
    Color _emptyPointColor{0.25f, 0.3f, 0.36f, 1};
    Color _chosenPointColor{0.95f, 0.76f, 0.3f, 1};
    Color _fullPointColor{0.36f, 0.73f, 0.39f, 1};
};

} // namespace fp
