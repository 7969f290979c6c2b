// Frostpath: a patrol route laid out in the scene: a scene object whose children are its
// way-points, read live so a moved child moves the route.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace fp::AI {

class Route : public Component {
    FP_TYPE(Route, Component)
public:
    // Takes the direct children as way-points, in child order.
    void Init();
    bool IsEmpty() const { return _children.empty(); }
    int GetLength() const { return static_cast<int>(_children.size()); }
    // Outside the list: an error and the first way-point.
    Vector3 GetPosition(int index) const;
    static void Describe(TypeBuilder<Route>& t);

private:
    bool _hideChildren = true;
    std::vector<Handle<Transform>> _children;
};

} // namespace fp::AI
