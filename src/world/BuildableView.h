// Frostpath: the bridge's panel: each requirement's icon with what was handed in and what is
// needed; it pops up while the player is near and goes for good once the bridge is built. It
// floats at a point of the bridge: each frame it is placed where that point is seen, smaller
// the farther away it is, and out of sight when the point is behind the view.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace fp {

class Image;
class RectTransform;
class Text;
struct BuildingItem;

class BuildableView : public Component {
    FP_TYPE(BuildableView, Component)
public:
    static constexpr float PopTime = 0.3f;
    static constexpr float DoneScale = 0.7f;
    static constexpr float FinishHideDelay = 1.0f;
    // Nearer than this the panel has its full size; farther it shrinks, down to MinScale.
    static constexpr float FullSizeDistance = 4.0f;
    static constexpr float MinScale = 0.45f;

    Handle<GameObject> _view;
    std::vector<Handle<Transform>> _panels;
    std::vector<Handle<Image>> _itemIcons;
    std::vector<Handle<Image>> _doneIcons;
    std::vector<Handle<Text>> _itemCounters;
    Handle<Transform> _anchor;     // the point of the bridge the panel floats at
    Handle<RectTransform> _follow; // the rectangle placed over that point; holds `_view`

    void Awake() override;
    void LateUpdate() override;
    void Init(const std::vector<BuildingItem>& requirements);
    void UpdateView(const std::vector<BuildingItem>& requirements, const std::vector<int>& counts);
    void Show();
    void Hide();
    // Built: shrinks away and never shows again.
    void Finish();
    bool IsShowed() const { return _isShowed; }
    bool IsFinished() const { return _isFinished; }

    static void Describe(TypeBuilder<BuildableView>& t);

private:
    Transform* Panel() const;
    bool _isShowed = false;
    bool _isFinished = false;
};

} // namespace fp
