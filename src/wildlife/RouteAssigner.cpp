/*
 * Keeps a pool of free patrol routes and deals them out as animals spawn. A spawn event leads to a
 * random pick among the routes the animal's settings allow, and the animal is then moved to its
 * route position; the movement controller's clear-route event puts the route back. The free set is
 * shared by all groups, while the dictionary finds a group's routes by its ID.
 */
#include "wildlife/RouteAssigner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/SaveSystem.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AIRouteController.h"
#include "wildlife/AISpawnSystem.h"
#include "wildlife/ISpawnable.h"
#include "wildlife/Route.h"

#include <algorithm>

namespace fp {

FP_REGISTER(RouteID);
FP_REGISTER(AI::RouteAssignSettingsAsset);
FP_REGISTER(RouteAssigner);

static const SaveSystem::SceneInstance routeSlot{"RouteAssigner", &RouteAssigner::ClearInstance};

namespace AI {
void RouteCollection::Describe(TypeBuilder<RouteCollection>& t) { t.Field("ID", &RouteCollection::ID).Field("Routes", &RouteCollection::Routes); }

void RouteAssignSettings::Describe(TypeBuilder<RouteAssignSettings>& t) {
    t.Field("RouteID", &RouteAssignSettings::RouteID)
        .Field("CanAssignOccupiedRoute", &RouteAssignSettings::CanAssignOccupiedRoute)
        .Field("EveryRouteIsAvailable", &RouteAssignSettings::EveryRouteIsAvailable)
        .Field("AvailableRoutes", &RouteAssignSettings::AvailableRoutes);
}

void RouteAssignSettingsAsset::Describe(TypeBuilder<RouteAssignSettingsAsset>& t) { t.Field("Settings", &RouteAssignSettingsAsset::Settings); }
} // namespace AI

void RouteAssigner::Describe(TypeBuilder<RouteAssigner>& t) { t.Field("_routeCollection", &RouteAssigner::_routeCollection); }

// Rebuilds the lists from scratch, so every usable route counts as free afterwards.
void RouteAssigner::Init() {
    _initialized = true;
    _nonEmptyRoutes.clear();
    _freeRoutes.clear();
    _routeDictionary.clear();
    for (const AI::RouteCollection& collection : _routeCollection) {
        for (const Handle<AI::Route>& route : collection.Routes) {
            if (!route) continue;
            // The way-points must be collected before IsEmpty can tell whether the route is
            // usable.
            route->Init();
            if (route->IsEmpty()) continue;
            _nonEmptyRoutes.push_back(route.Get());
            _freeRoutes.insert(route.Get());
        }
        // The group is stored whole, with null and empty entries, which AssignRoute filters out.
        // If two collections share an ID, the later one replaces the earlier.
        _routeDictionary[collection.ID] = collection.Routes;
    }
}

void RouteAssigner::AssignRoute(AIRouteController* routeController, const AI::RouteAssignSettings& assignSettings) {
    if (!routeController) return;
    // An animal may spawn before Start has run, so the lists are built on first need.
    if (!_initialized) Init();
    std::vector<AI::Route*> candidates;
    if (auto group = _routeDictionary.find(assignSettings.RouteID); group != _routeDictionary.end()) {
        for (const Handle<AI::Route>& route : group->second) {
            if (!route || route->IsEmpty()) continue;
            // Occupied routes drop out here, before positions are counted, which shifts the
            // positions of those after them.
            if (!assignSettings.CanAssignOccupiedRoute && !IsFree(route.Get())) continue;
            candidates.push_back(route.Get());
        }
    }
    std::vector<AI::Route*> kept;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const auto& allowed = assignSettings.AvailableRoutes;
        // The index counts candidates. With routes A, B and C and B occupied, the candidates are A
        // and C, so an allowed position of 1 means C. Positions past the end match nothing.
        if (assignSettings.EveryRouteIsAvailable || std::find(allowed.begin(), allowed.end(), i) != allowed.end()) kept.push_back(candidates[i]);
    }
    if (kept.empty()) {
        Log::Warning("{} found no free route of its group; it stays where it was made", routeController->GetGameObject().Path());
        return;
    }
    AI::Route* route = Random::Run().Pick(kept);
    routeController->SetRoute(route);
    // Erasing does nothing if the route was already taken, which happens when the settings allow
    // occupied routes.
    _freeRoutes.erase(route);
}

void RouteAssigner::SetEvents() {
    _wiring.Reset();
    // The spawner must already exist when this runs; otherwise no spawn events are connected until
    // the next SetEvents.
    if (AISpawnSystem* spawner = AISpawnSystem::Instance()) _wiring.Add(spawner->OnSpawn, this, &RouteAssigner::OnSpawn);
    _wiring.Add(AIMovementController::OnClearRoute, this, &RouteAssigner::OnDespawn);
}

void RouteAssigner::OnSpawn(AI::ISpawnable* spawnable) {
    if (!spawnable) return;
    GameObject& animal = spawnable->GetSceneObject();
    AIRouteController* routeController = animal.GetComponentInChildren<AIRouteController>(true);
    if (!routeController) return;
    if (const AI::RouteAssignSettings* settings = routeController->AssignSettings()) AssignRoute(routeController, *settings);
    // This has to follow AssignRoute, because the current position depends on the route just set.
    // It also runs when the controller has no settings or got no route.
    if (IMovementController* mover = animal.GetComponentInChildren<IMovementController>(true)) mover->SetPosition(routeController->GetCurrentPosition());
}

void RouteAssigner::OnDespawn(AI::Route* route) {
    // The set ignores a route that is already free, so a repeated release does no harm.
    if (route) _freeRoutes.insert(route);
}

} // namespace fp
