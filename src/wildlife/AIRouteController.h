// Frostpath: which way-point of its route an animal walks to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

namespace AI {
class Route;
class RouteAssignSettingsAsset;
struct RouteAssignSettings;
} // namespace AI

class AIRouteController : public Component {
    FP_TYPE(AIRouteController, Component)
public:
    static constexpr float ClosenessToPoint = 1;

    void SetRoute(AI::Route* route);
    AI::Route* GetRoute() const;
    // Which routes the assigner may give this animal; none leaves it at its spawn point.
    const AI::RouteAssignSettings* AssignSettings() const;
    int CurrentIndex() const { return _currentIndex; }
    void SetCurrentIndex(int index) { _currentIndex = index; }
    // The current way-point; a random one for an index outside the route. Without a route the
    // animal keeps to where it was when it started (with one warning): it has nowhere to patrol.
    Vector3 GetCurrentPosition();
    // Forward (or back) along the route, wrapping at its ends.
    void ChangePosition(int delta);
    // A random index within requiredCloseness of the current one, counted round the route.
    int GetClosePositionIndex(int requiredCloseness) const;

    void Awake() override;
    static void Describe(TypeBuilder<AIRouteController>& t);

private:
    int Length() const;
    int _currentIndex = 0;
    Handle<AI::Route> _route;
    AI::RouteAssignSettingsAsset* _routeAssignSettings = nullptr;
    Vector3 _home{0};
    bool _warnedNoRoute = false;
};

} // namespace fp
