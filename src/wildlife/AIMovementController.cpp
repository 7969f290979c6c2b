/*
 * Turns an animal's goal into a movement state and orders for a navigation agent, or for an
 * IMovementComponent when there is no agent. OnTargetChanged gives the first order for a goal and
 * Update renews it as paths run out. The points for following, hiding and panic are moved onto the
 * mesh by TryGetClosePosition and ordered through SetDestination or TrySetPath. Update does
 * nothing unless both _isActive and _isAlive are set. Awake must find the components before
 * SetEvents connects to the animal.
 */
#include "wildlife/AIMovementController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/TransitionManager.h"
#include "wildlife/AIRouteController.h"
#include "wildlife/MovementBarrier.h"
#include "wildlife/AnimalController.h"

#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fp {

FP_REGISTER(AIMovementController);

namespace {

// The samples around a point the agent may stand on when the wanted one is off the mesh.
constexpr float kTeleportSampleDistance = 100;

std::string Text(const Vector3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// Forward (0, 0, 1) turned by 90 degrees becomes (1, 0, 0), to the right; the height stays as it
// was.
Vector3 TurnAboutUp(const Vector3& v, float degrees) {
    const float r = degrees * math::Deg2Rad, c = std::cos(r), s = std::sin(r);
    // Clockwise seen from above, as a turn to the right in a left-handed, Y-up world.
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

void Warn(const std::string& text) {
    // The text is passed as an argument, not as the format, so braces in an object's name can't be
    // taken for placeholders.
    Log::Warning("{}", text);
    OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Warning, text);
}

} // namespace

void AIMovementController::Describe(TypeBuilder<AIMovementController>& t) {
    t.Field("_navigationAgent", &AIMovementController::_navigationAgent)
        .Field("_routeController", &AIMovementController::_routeController)
        .Field("_animalController", &AIMovementController::_animalController)
        .Field("MovementState", &AIMovementController::_movementState)
        .Field("_goal", &AIMovementController::_goal)
        .Field("_isActive", &AIMovementController::_isActive)
        .Field("_isAlive", &AIMovementController::_isAlive);
}

void AIMovementController::Awake() {
    GameObject& g = GetGameObject();
    if (!_animalController) _animalController = g.GetComponentInParent<AnimalController>();
    if (!_routeController) _routeController = g.GetComponentInChildren<AIRouteController>(true);
    if (!_navigationAgent) _navigationAgent = g.GetComponent<NavMeshAgent>();
    if (_animalController && _animalController->Config) _movementSettings = _animalController->Config->MovementSettings;
    // Looked for only when there is no agent; the other methods likewise ask for the agent first.
    if (!_navigationAgent) _movementComponent = g.GetComponent<IMovementComponent>();
}

void AIMovementController::SetEvents() {
    _wiring.Reset();
    if (AnimalController* animal = _animalController.Get()) {
        _wiring.Add(animal->GoalChanged, this, &AIMovementController::OnTargetChanged);
        _wiring.Add(animal->OnDeath, this, &AIMovementController::Death);
        // A goal chosen before the connection raised no event here, so the current one is applied
        // after a delay. The animal may be gone by then, hence the second check.
        Invoke("ApplyGoal", GoalDelay, [this] {
            if (_animalController) OnTargetChanged(_animalController->Goal());
        });
    }
}

void AIMovementController::Pause() {
    if (!_isActive) return;
    _isActive = false;
    // The flag alone would stop Update but leave the agent walking its old path.
    ResetPathIfValid();
}

void AIMovementController::SetPosition(const Vector3& position) {
    if (_isActive && _isAlive && IsPositionValid()) TeleportToPosition(position);
}

void AIMovementController::SetState(MovementState state) {
    // Checked before anything changes, so a bad value leaves the speed, the state and the
    // listeners alone.
    if (static_cast<int>(state) > 3) throw std::out_of_range("state");
    if (state == MovementState::Walk || state == MovementState::Run) {
        const float speed = state == MovementState::Walk ? _movementSettings.WalkSpeed : _movementSettings.RunSpeed;
        if (NavMeshAgent* agent = _navigationAgent.Get()) agent->SetSpeed(speed);
        else if (_movementComponent) _movementComponent->SetSpeed(speed);
    }
    _movementState = state;
    StateChanged.Raise(state);
}

// Gives the order first and sets the state after it, so listeners of StateChanged are told once
// the order is out. A dead animal ignores the call, and _goal keeps its last value.
void AIMovementController::OnTargetChanged(AITarget goal) {
    if (!_isAlive) return;
    _goal = goal;
    switch (goal) {
    case AITarget::Idle: ResetPathIfValid(); SetState(MovementState::Idle); return;
    // The running path and the movement state stay as they are.
    case AITarget::Scout: return;
    case AITarget::Patrol:
        if (AIRouteController* route = _routeController.Get()) {
            // Pick up the route near where the animal left it.
            route->SetCurrentIndex(route->GetClosePositionIndex(1));
            SetDestination(route->GetCurrentPosition());
        }
        SetState(MovementState::Walk);
        return;
    case AITarget::Follow: FollowTarget(); SetState(MovementState::Run); return;
    case AITarget::Hide: SetRetreatPoint(); SetState(MovementState::Run); return;
    case AITarget::Attack: ResetPathIfValid(); SetState(MovementState::Attack); return;
    case AITarget::Panic: SelectPositionForPanicMode(_movementSettings.RunAwayDistance); SetState(MovementState::Run); return;
    }
    throw std::logic_error("goal not implemented");
}

void AIMovementController::Update() {
    if (!_isActive || !_isAlive) return;
    switch (_goal) {
    case AITarget::Patrol:
        if (ShouldUpdatePath() && _routeController) {
            _routeController->ChangePosition(1);
            if (IsPositionValid()) SetDestination(_routeController->GetCurrentPosition());
        }
        return;
    case AITarget::Follow: {
        const Transform* target = _animalController ? _animalController->GetTarget() : nullptr;
        const float r = GetTargetRadius();
        const bool close = target && glm::distance2(target->Position(), GetTransform().Position()) < r * r;
        if (ShouldUpdatePath() || Time::time() - _timeSinceLastTargetPositionSet < TimeToUpdatePosition || close) FollowTarget();
        return;
    }
    case AITarget::Hide:
        if (ShouldUpdatePath()) SetRetreatPoint();
        return;
    case AITarget::Attack:
        if (const Transform* target = _animalController ? _animalController->GetTarget() : nullptr) {
            Vector3 to = target->Position() - GetTransform().Position();
            // A target on the same spot gives no direction, and normalizing a zero vector would
            // give invalid numbers.
            if (glm::length2(to) > 1e-8f) {
                const Quaternion look = glm::quatLookAtLH(glm::normalize(to), math::Up());
                // Turns a share of the remaining angle each frame: a tenth of it at 0.02 s. The
                // cap at 1 keeps a frame longer than 0.2 s from turning past the target.
                GetTransform().SetRotation(glm::slerp(GetTransform().Rotation(), look, std::min(1.0f, Time::deltaTime() * 5)));
            }
        }
        return;
    case AITarget::Panic:
        if (ShouldUpdatePath()) SelectPositionForPanicMode(_movementSettings.RunAwayDistance);
        return;
    case AITarget::Idle:
    case AITarget::Scout: return;
    }
    throw std::out_of_range("goal");
}

bool AIMovementController::ShouldUpdatePath() const {
    if (!_navigationAgent) return _movementComponent && _movementComponent->ShouldUpdatePath();
    const NavMeshAgent& agent = *_navigationAgent;
    // While a path is being worked out, its remaining distance says nothing about arrival yet.
    if (agent.PathPending()) return false;
    // An agent off the mesh or stopped won't cover the remaining distance, so waiting for it to
    // arrive would never end.
    if (!agent.IsOnNavMesh() || agent.IsStopped()) return true;
    return agent.RemainingDistance() <= agent.StoppingDistance();
}

bool AIMovementController::IsPositionValid() const {
    if (!_navigationAgent) return _movementComponent && _movementComponent->IsPositionValid();
    return _navigationAgent->IsOnNavMesh() && _navigationAgent->IsActiveAndEnabled();
}

float AIMovementController::GetStoppingDistance() const {
    if (_navigationAgent) return _navigationAgent->StoppingDistance();
    return _movementComponent ? _movementComponent->GetStoppingDistance() : 0;
}

// Keeping away from a burning fire or a torch comes with the movement barriers; until a target
// carries one, animals go for the target itself.
float AIMovementController::GetTargetRadius() const {
    const Transform* target = _animalController ? _animalController->GetTarget() : nullptr;
    const IMovementBarrier* barrier = target ? target->GetGameObject().GetComponent<IMovementBarrier>() : nullptr;
    if (!barrier) return 0;
    const auto& ignored = _movementSettings.BarrierIgnoreList;
    // An animal that ignores this kind of barrier treats the target as if it had none.
    if (std::find(ignored.begin(), ignored.end(), barrier->GetBarrierType()) != ignored.end()) return 0;
    return barrier->GetRadius();
}

// With a barrier of radius 10, a modifier of 1.1 and angles 0 to 45, the result lies 11 units from
// the target, on the animal's side, turned clockwise by up to 45 degrees about the target. Without
// a barrier it is the target's own position, and without a target the animal's own.
Vector3 AIMovementController::GetTargetPosition(float distanceModifier, float minAngle, float maxAngle) const {
    const Transform* target = _animalController ? _animalController->GetTarget() : nullptr;
    if (!target) return GetTransform().Position();
    const float r = GetTargetRadius();
    if (r <= 0) return target->Position();
    Vector3 dir = GetTransform().Position() - target->Position();
    dir = glm::length2(dir) > 1e-8f ? glm::normalize(dir) : math::Forward();
    return target->Position() + TurnAboutUp(dir, Random::Run().Range(minAngle, maxAngle)) * r * distanceModifier;
}

// Tries one choice after another: a complete path to the mesh point found near the wanted one,
// then one to the wanted point itself, then a short step towards it. When no mesh point is near,
// the present path is left as it is.
void AIMovementController::FollowTarget() {
    const Vector3 p = GetTargetPosition(1.1f, 0, 45);
    Vector3 q;
    if (!TryGetClosePosition(p, &q)) return;
    const Vector3 here = GetTransform().Position();
    if (!IsPositionTheSameAsCurrent(q) && (TrySetPath(here, q) || TrySetPath(here, p))) return;
    SelectVeryClosePointAround(p - here);
}

void AIMovementController::SetRetreatPoint() {
    const Transform* target = _animalController ? _animalController->GetTarget() : nullptr;
    const Vector3 away = target ? GetTransform().Position() - target->Position() : GetTransform().Forward();
    // Steps of 90 degrees give four tries: straight away from the target, then turned by 90, 180
    // and 270 degrees.
    TrySelectPositionAround(glm::length2(away) > 1e-8f ? glm::normalize(away) : GetTransform().Forward(), 90, _movementSettings.RunAwayDistance);
}

void AIMovementController::SelectPositionForPanicMode(float distance) {
    const Transform* target = _animalController ? _animalController->GetTarget() : nullptr;
    Vector3 base = target ? target->Position() - GetTransform().Position() : GetTransform().Forward();
    // A target on the same spot gives no direction, so the animal's forward stands in.
    if (glm::length2(base) < 1e-8f) base = GetTransform().Forward();
    TrySelectPositionAround(TurnAboutUp(base, Random::Run().Range(-30.0f, 30.0f)), 30, distance);
}

void AIMovementController::SelectVeryClosePointAround(const Vector3& direction) {
    const Vector3 d = glm::length2(direction) > 1e-8f ? glm::normalize(direction) : GetTransform().Forward();
    // TrySelectPositionAround refuses points within the stopping distance, so the step is a tenth
    // longer: 2 gives 2.2.
    TrySelectPositionAround(d, 30, GetStoppingDistance() * 1.1f);
}

// Tries points around the animal, beginning in the wanted direction and turning clockwise by
// angleDifference: 30 gives 12 tries, 90 gives 4. The first with mesh nearby that lies beyond the
// stopping distance becomes the destination. True means a destination was ordered, even if it is
// just the animal's own place; false means the agent can't take one now. angleDifference must not
// be 0, as 360 is divided by it.
bool AIMovementController::TrySelectPositionAround(Vector3 targetDirection, float angleDifference, float distance) {
    const int k = static_cast<int>(360.0f / angleDifference);
    const Vector3 here = GetTransform().Position();
    for (int i = 0; i < k; ++i) {
        Vector3 dir = glm::length2(targetDirection) > 1e-12f ? glm::normalize(targetDirection) : math::Forward();
        dir.y = 0;
        if (i > 0 && glm::length2(dir) > 1e-12f) dir = glm::normalize(dir);
        const Vector3 candidate = here + TurnAboutUp(dir, i * angleDifference) * distance;
        Vector3 onMesh;
        if (TryGetClosePosition(candidate, &onMesh) && !IsPositionTheSameAsCurrent(onMesh)) {
            if (!IsPositionValid()) return false;
            SetDestination(onMesh);
            return true;
        }
    }
    if (!IsPositionValid()) return false;
    // The present place as destination replaces the old errand, which would otherwise go on.
    SetDestination(here);
    Log::Warning("{} can't select random position. Set current destination to current position of the object", GetGameObject().Name());
    return true;
}

// On failure the output is the origin of the world, so callers must check the result before using
// it.
bool AIMovementController::TryGetClosePosition(const Vector3& targetPosition, Vector3* nearPosition) const {
    if (!_navigationAgent) {
        if (_movementComponent && _movementComponent->TryGetClosePosition(targetPosition, nearPosition)) return true;
        *nearPosition = Vector3(0);
        return false;
    }
    NavMeshHit hit;
    if (NavMesh::SamplePosition(targetPosition, &hit, _movementSettings.RequiredClosenessToSamplePoint, _navigationAgent->AreaMask())) {
        *nearPosition = hit.position;
        return true;
    }
    *nearPosition = Vector3(0);
    return false;
}

bool AIMovementController::IsPositionTheSameAsCurrent(const Vector3& p) const {
    const Vector3 here = GetTransform().Position();
    const float s = GetStoppingDistance();
    // With a stopping distance of 2, a point 1.5 away gives 2.25 against 4 and counts as the same
    // place.
    return p == here || glm::distance2(p, here) <= s * s;
}

std::string AIMovementController::SceneName() const {
    const GameController* game = GameController::Instance();
    const TransitionManager* transitions = game ? game->TransitionManagerOf() : nullptr;
    return transitions ? EnumToString(transitions->CurrentScene()) : std::string("?");
}

void AIMovementController::SetDestination(const Vector3& d) {
    // Holds the time of the last order, not the span since it, and is set even if the order below
    // fails.
    _timeSinceLastTargetPositionSet = Time::time();
    if (!_navigationAgent) {
        if (_movementComponent) _movementComponent->SetDestination(d);
        return;
    }
    NavMeshAgent& agent = *_navigationAgent;
    if (agent.IsActiveAndEnabled() && agent.IsOnNavMesh()) {
        agent.SetDestination(d);
        return;
    }
    const std::string name = GetGameObject().Name();
    if (!agent.IsActiveAndEnabled())
        Warn(name + " try to set destination on " + SceneName() + " to " + Text(d) + " when agent isn't active and enabled");
    if (!agent.IsOnNavMesh()) {
        // Back onto the mesh where it stands, not at the far end of its errand.
        NavMeshHit hit;
        // The search reaches at least twice the agent's height, also when the closeness setting is
        // smaller.
        const float reach = std::max(_movementSettings.RequiredClosenessToSamplePoint, agent.Height() * 2);
        if (NavMesh::SamplePosition(GetTransform().Position(), &hit, reach, NavMesh::AllAreas)) agent.Warp(hit.position);
        agent.SetDestination(d);
        if (!agent.IsOnNavMesh())
            Warn("WARP DOESNT HELP " + name + " try to set destination on " + SceneName() + " to " + Text(d) + " when agent isn't on the mesh");
    }
}

// Unlike SetDestination, this refuses a paused or dead animal and works out the whole path before
// ordering it, so on false the caller can try another point.
bool AIMovementController::TrySetPath(const Vector3& origin, const Vector3& target) {
    if (!_isActive || !_isAlive) return false;
    if (NavMeshAgent* agent = _navigationAgent.Get()) {
        NavMeshPath path;
        // A partial path would stop short of the target, so it is refused like none at all.
        if (!NavMesh::CalculatePath(origin, target, agent->AreaMask(), path) || path.status != NavMeshPathStatus::PathComplete) return false;
        const std::string opening = GetGameObject().Name() + " try to set path from " + Text(origin) + " to " + Text(target);
        if (!agent->IsActiveAndEnabled()) {
            Warn(opening + " when agent isn't active and enabled");
            return false;
        }
        if (!agent->IsOnNavMesh()) {
            NavMeshHit hit;
            if (NavMesh::SamplePosition(origin, &hit, agent->Height() * 2, NavMesh::AllAreas)) {
                agent->Warp(hit.position);
                Warn(opening + " when agent wasn't on the mesh; warped to " + Text(hit.position));
            } else {
                Warn(opening + " when agent wasn't on the mesh and no warp point was found");
            }
        }
        agent->SetPath(path);
    } else if (_movementComponent) {
        std::vector<Vector3> points;
        if (!_movementComponent->CalculatePath(origin, target, &points)) return false;
        _movementComponent->SetPath(points);
    } else {
        return false;
    }
    _timeSinceLastTargetPositionSet = Time::time();
    return true;
}

void AIMovementController::TeleportToPosition(const Vector3& p) {
    if (NavMeshAgent* agent = _navigationAgent.Get()) {
        // A refused warp is tried again at a mesh point within 100 units; if none is found, the
        // agent isn't moved.
        if (!agent->Warp(p)) {
            NavMeshHit hit;
            if (NavMesh::SamplePosition(p, &hit, kTeleportSampleDistance, NavMesh::AllAreas)) agent->Warp(hit.position);
        }
    } else if (_movementComponent) {
        _movementComponent->TeleportToPosition(p);
    }
    _timeSinceLastTargetPositionSet = Time::time();
}

void AIMovementController::ResetPathIfValid() {
    if (!IsPositionValid()) return;
    if (_navigationAgent) _navigationAgent->ResetPath();
    else if (_movementComponent) _movementComponent->ResetPath();
}

void AIMovementController::Death() {
    // The flags fall first, so Update and TrySetPath are already closed to any handler of
    // OnClearRoute.
    _isActive = false;
    _isAlive = false;
    // Handlers get null when there is no route controller.
    OnClearRoute.Raise(_routeController ? _routeController->GetRoute() : nullptr);
    // Must come before the agent is disabled, because ResetPathIfValid skips a disabled agent.
    ResetPathIfValid();
    if (_navigationAgent) _navigationAgent->SetEnabled(false);
    else if (_movementComponent) _movementComponent->SetActive(false);
}

} // namespace fp
