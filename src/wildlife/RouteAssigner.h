// Frostpath: hands every spawned animal a patrol route of the group its settings name, places it
// on the route's first way-point, and takes the route back when the animal dies. The save
// system forgets its slot on scene exit.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <map>
#include <set>
#include <vector>

namespace fp {

class AIRouteController;
namespace AI {
class ISpawnable;
class Route;
} // namespace AI

// A route group's key: the asset's identity is the key.
class RouteID : public Asset {
    FP_TYPE(RouteID, Asset)
public:
    static void Describe(TypeBuilder<RouteID>&) {}
};

namespace AI {

struct RouteCollection {
    FP_RECORD(RouteCollection)
    RouteID* ID = nullptr;
    std::vector<Handle<Route>> Routes;
    static void Describe(TypeBuilder<RouteCollection>& t);
};

struct RouteAssignSettings {
    FP_RECORD(RouteAssignSettings)
    fp::RouteID* RouteID = nullptr;
    bool CanAssignOccupiedRoute = false;
    bool EveryRouteIsAvailable = true;
    // Positions among the remaining candidates, not in the group's list.
    std::vector<int> AvailableRoutes;
    static void Describe(TypeBuilder<RouteAssignSettings>& t);
};

class RouteAssignSettingsAsset : public Asset {
    FP_TYPE(RouteAssignSettingsAsset, Asset)
public:
    RouteAssignSettings Settings;
    static void Describe(TypeBuilder<RouteAssignSettingsAsset>& t);
};

} // namespace AI

class RouteAssigner : public SingletonBehaviour<RouteAssigner>, public IEventable {
    FP_TYPE(RouteAssigner, Component)
public:
    static constexpr int AllocSize = 100;

    // Collects the routes with way-points; all start free.
    void Init();
    // Picks one allowed route at random; with none the controller keeps to its spawn point.
    void AssignRoute(AIRouteController* routeController, const AI::RouteAssignSettings& assignSettings);
    bool IsFree(AI::Route* route) const { return _freeRoutes.contains(route); }

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }

    void Start() override { Init(); }
    static void Describe(TypeBuilder<RouteAssigner>& t);

private:
    void OnSpawn(AI::ISpawnable* spawnable);
    void OnDespawn(AI::Route* route);

    std::vector<AI::RouteCollection> _routeCollection;
    std::vector<AI::Route*> _nonEmptyRoutes;
    std::set<AI::Route*> _freeRoutes;
    std::map<const RouteID*, std::vector<Handle<AI::Route>>> _routeDictionary;
    bool _initialized = false;
    EventConnections _wiring;
};

} // namespace fp
