/*
 * Turns a route object's children into way-points and tells an animal which one to walk to. Init
 * gathers the children and GetPosition answers from that list. The controller holds an index into
 * its route: ChangePosition moves it, GetClosePositionIndex proposes a nearby one without moving
 * it, and GetCurrentPosition turns it into a world position, or gives the position stored by Awake
 * when there is no route.
 */
#include "wildlife/AIRouteController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "wildlife/Route.h"
#include "wildlife/RouteAssigner.h"

#include <algorithm>

namespace fp {

FP_REGISTER(AI::Route);
FP_REGISTER(AIRouteController);

namespace AI {

void Route::Describe(TypeBuilder<Route>& t) { t.Field("_hideChildren", &Route::_hideChildren); }

void Route::Init() {
    // Clearing first lets Init run again without doubling the way-points.
    _children.clear();
    for (Transform* child : GetTransform().Children()) {
        _children.emplace_back(child);
        if (auto* renderer = child->GetGameObject().GetComponent<MeshRenderer>()) renderer->SetEnabled(!_hideChildren);
    }
}

Vector3 Route::GetPosition(int index) const {
    if (index < 0 || index >= GetLength()) {
        Log::Error("There is no position with index {}", index);
        index = 0;
    }
    // Tested after the reset to 0, because an empty route has no child 0 either. A child that is
    // gone also yields the route's own position.
    if (_children.empty() || !_children[index]) return GetTransform().Position();
    return _children[index]->Position();
}

} // namespace AI

void AIRouteController::Describe(TypeBuilder<AIRouteController>& t) {
    t.Field("_currentIndex", &AIRouteController::_currentIndex).Field("_route", &AIRouteController::_route)
        .Field("_routeAssignSettings", &AIRouteController::_routeAssignSettings);
}

void AIRouteController::Awake() { _home = GetTransform().Position(); }

// Restarts at way-point 0, so an index that must survive has to be set after this call.
void AIRouteController::SetRoute(AI::Route* route) {
    _route = route;
    _currentIndex = 0;
}

AI::Route* AIRouteController::GetRoute() const { return _route.Get(); }

const AI::RouteAssignSettings* AIRouteController::AssignSettings() const {
    if (!_routeAssignSettings) Log::Warning("{} has no route settings", GetGameObject().Path());
    return _routeAssignSettings ? &_routeAssignSettings->Settings : nullptr;
}

int AIRouteController::Length() const { return _route ? _route->GetLength() : 0; }

Vector3 AIRouteController::GetCurrentPosition() {
    const int n = Length();
    if (n <= 0) {
        if (!_warnedNoRoute) Log::Warning("{} has no patrol route; it stays where it started", GetGameObject().Path());
        _warnedNoRoute = true;
        return _home;
    }
    if (_currentIndex >= 0 && _currentIndex < n) return _route->GetPosition(_currentIndex);
    return _route->GetPosition(Random::Run().Range(0, n - 1));
}

// With 4 way-points, index 3 and delta 2 give 5 % 4 = 1.
void AIRouteController::ChangePosition(int delta) {
    const int n = Length();
    if (n <= 0) return;
    // C++ keeps the sign of the dividend, as the route rules say.
    _currentIndex = (_currentIndex + delta % n) % n;
}

int AIRouteController::GetClosePositionIndex(int requiredCloseness) const {
    const int n = Length();
    if (n <= 0) return 0;
    // At most half the route, rounded down, so a single addition or subtraction of n brings an end
    // of the window back in range.
    const int r = std::clamp(requiredCloseness, 0, (n - n % 2) / 2);
    int a = _currentIndex - r;
    if (a < 0) a += n;
    int b = _currentIndex + r;
    if (b >= n) b -= n;
    std::vector<int> indices;
    // Walks from a to b across the seam: with n 6, index 1 and r 2, a is 5 and b is 3, which gives
    // 5, 0, 1, 2, 3.
    for (int i = a;; i = (i + 1) % n) {
        indices.push_back(i);
        if (i == b || static_cast<int>(indices.size()) >= n) break;
    }
    return Random::Run().Pick(indices);
}

} // namespace fp
