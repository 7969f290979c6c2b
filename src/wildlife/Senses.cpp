// The senses: candidate lists, ears and eyes, and the combat vision that combines them.
#include "wildlife/AIVision.h"
#include "wildlife/CombatVision.h"
#include "wildlife/SensesTargetSupplier.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/IHaveHealth.h"
#include "screens/TimeSkipUI.h"
#include "wildlife/CombatActor.h"
#include "wildlife/CombatActorRegistry.h"
#include "wildlife/DamageSenseTargetSupplier.h"

#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace fp {

// Decides whom an animal fears, hunts or was struck by. Suppliers keep lists of fighters filtered
// by threat, refreshed when the registry changes; the vision walks such a list and returns the
// first target it hears or sees. On a timer, the combat vision puts danger first and prey second,
// mixes in the latest attacker by comparing threat, and fills gaps from short memories. Prey is
// considered only when no danger remains, so the order of steps in Evaluate matters.
FP_REGISTER(AI::SensesTargetSupplier);
FP_REGISTER(AIVision);
FP_REGISTER(AI::CombatVision);

namespace AI {

void SensesTargetSupplier::Describe(TypeBuilder<SensesTargetSupplier>& t) {
    t.Field("_parentActor", &SensesTargetSupplier::_parentActor)
        .Field("_threatComparator", &SensesTargetSupplier::_threatComparator)
        .Field("_exceptThisActor", &SensesTargetSupplier::_exceptThisActor)
        .Field("_reverseTargets", &SensesTargetSupplier::_reverseTargets);
}

void SensesTargetSupplier::GetTargets(std::vector<GameObject*>& out) const {
    out.clear();
    // Fighters destroyed since the last registry change leave empty handles, which are skipped
    // here.
    for (const Handle<CombatActor>& a : _targets)
        if (a) out.push_back(&a->GetGameObject());
}

void SensesTargetSupplier::OnCombatListChange() {
    CombatActorRegistry* registry = CombatActorRegistry::Instance();
    CombatActor* self = _parentActor.Get();
    if (!registry || !self) {
        // With no registry or no owner there is no threat to compare, so old targets are not kept.
        _targets.clear();
        return;
    }
    std::vector<CombatActor*> found = registry->GetActorsWithThreat(self->GetCombatActorData().Threat, _threatComparator);
    // The owner may pass its own threat comparison, for example one that accepts equal threat, and
    // would then find itself.
    if (_exceptThisActor) std::erase(found, self);
    if (_reverseTargets) std::reverse(found.begin(), found.end());
    // Identity order whatever the threat order was: the lower identity is tried first.
    std::sort(found.begin(), found.end(), [](const CombatActor* a, const CombatActor* b) { return a->CompareTo(*b) < 0; });
    _targets.assign(found.begin(), found.end());
}

void SensesTargetSupplier::SetEvents() {
    _wiring.Reset();
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance())
        _wiring.Add(registry->OnChange, this, &SensesTargetSupplier::OnCombatListChange);
    // The registry may have filled before the wiring, so the list is built once without waiting
    // for a change.
    OnCombatListChange();
}

} // namespace AI

void AIVision::Describe(TypeBuilder<AIVision>& t) {
    t.Field("_rayLength", &AIVision::_rayLength)
        .Field("_hearRange", &AIVision::_hearRange)
        .Field("_rayLayer", &AIVision::_rayLayer)
        .Field("_visionCamera", &AIVision::_visionCamera)
        .Field("_visionAngle", &AIVision::_visionAngle);
}

const Transform& AIVision::Eye() const { return _visionCamera ? *_visionCamera : GetTransform(); }

// The first match in the supplier's order wins, not the nearest one.
bool AIVision::DetectTarget(const IVisionTargetSupplier& targetSupplier, Transform** detectedTarget) const {
    const Vector3 eye = Eye().Position();
    targetSupplier.GetTargets(_targets);
    for (GameObject* target : _targets) {
        const float d2 = glm::distance2(eye, target->GetTransform().Position());
        // Hearing ignores direction and obstacles, and a range of zero turns it off. Distances are
        // compared squared: with a range of 10, a target 8 away gives 64 against 100 and is heard.
        const bool heard = _hearRange != 0 && d2 <= _hearRange * _hearRange;
        if (heard || (d2 <= _rayLength * _rayLength && Raycast(target->GetTransform()))) {
            *detectedTarget = &target->GetTransform();
            return true;
        }
    }
    *detectedTarget = nullptr;
    return false;
}

bool AIVision::Raycast(const Transform& target) const {
    const Transform& eye = Eye();
    const Vector3 to = target.Position() - eye.Position();
    // The signed angle about the eye's up axis, between its forward and the target.
    const Vector3 up = glm::normalize(eye.Up());
    // Removing the part along the up axis from both vectors leaves only the turn left or right, so
    // height does not count against the vision angle.
    const Vector3 f = eye.Forward() - up * glm::dot(eye.Forward(), up);
    const Vector3 d = to - up * glm::dot(to, up);
    // A target straight above or below the eye has no horizontal direction, so it cannot be seen,
    // though it may still be heard. This also keeps a zero vector away from the normalize below.
    if (glm::length2(f) < 1e-12f || glm::length2(d) < 1e-12f) return false;
    // Both arguments carry the same length factor, so the two vectors need no normalizing.
    const float angle = std::atan2(glm::dot(glm::cross(f, d), up), glm::dot(f, d)) * math::Rad2Deg;
    // The vision angle is the full width: 120 allows 60 degrees to either side. The small margin
    // absorbs rounding at the edge.
    if (std::abs(angle) > _visionAngle * 0.5f + 1e-4f) return false;
    RaycastHit hit;
    if (!Physics::Raycast(eye.Position(), glm::normalize(to), hit, _rayLength, _rayLayer, QueryTriggerInteraction::Ignore)) return false;
    // The first collider hit must sit on the target's own transform. Anything in front of it, even
    // a collider on one of its children, blocks the sight.
    return hit.collider && &hit.collider->GetTransform() == &target;
}

namespace AI {

void CombatVision::Describe(TypeBuilder<CombatVision>& t) {
    t.Field("combatActor", &CombatVision::combatActor)
        .Field("_dangerousTargetSupplier", &CombatVision::_dangerousTargetSupplier)
        .Field("_victimTargetSupplier", &CombatVision::_victimTargetSupplier)
        .Field("_damageSenseTargetSupplier", &CombatVision::_damageSenseTargetSupplier)
        .Field("_aiVision", &CombatVision::_aiVision)
        .Field("_updateTime", &CombatVision::_updateTime)
        .Field("_timeToRememberDangerousTarget", &CombatVision::_timeToRememberDangerousTarget)
        .Field("_timeToRememberVictimTarget", &CombatVision::_timeToRememberVictimTarget)
        .Field("_timeToRememberAttackerActor", &CombatVision::_timeToRememberAttackerActor)
        .Field("_isActive", &CombatVision::_isActive);
}

void CombatVision::Awake() {
    GameObject& g = GetGameObject();
    // Lookups fill only the fields that were left unset, so configured references win.
    if (!combatActor) combatActor = g.GetComponent<CombatActor>();
    if (!_damageSenseTargetSupplier) _damageSenseTargetSupplier = g.GetComponentInChildren<DamageSenseTargetSupplier>(true);
    if (!_aiVision) _aiVision = g.GetComponentInChildren<AIVision>(true);
    // An animal forgets its attacker by its own memory time, below.
    if (_damageSenseTargetSupplier) _damageSenseTargetSupplier->SetMemoryActive(false);
}

void CombatVision::SetEvents() {
    _wiring.Reset();
    _wiring.Add(TimeSkipUI::OnStartSkip, this, &CombatVision::Pause);
    _wiring.Add(TimeSkipUI::OnFinishSkip, this, &CombatVision::Resume);
}

void CombatVision::Update() {
    if (!_isActive || !combatActor || !combatActor->IsActive()) return;
    // The frame that fills the timer only counts, and the evaluation comes on the next one. While
    // inactive, the timer stands still.
    if (_timeSinceLastValidUpdate < _updateTime) {
        _timeSinceLastValidUpdate += Time::deltaTime();
        return;
    }
    _timeSinceLastValidUpdate = 0;
    Evaluate();
}

float CombatVision::Threat(const CombatActor* a) const { return a->GetCombatActorData().Threat; }

// Clears the answer when nothing is detected, which is what lets Remember decide afterwards
// whether an older target still counts.
void CombatVision::UpdateTarget(const SensesTargetSupplier* supplier, Handle<Transform>& lastDetected, Handle<CombatActor>& answer) {
    Transform* found = nullptr;
    if (!supplier || !_aiVision || !_aiVision->DetectTarget(*supplier, &found)) {
        lastDetected.Reset();
        answer.Reset();
        return;
    }
    // With the same sighting as last time the answer is left as it stands and the component lookup
    // is saved.
    if (found == lastDetected.Get()) return;
    lastDetected = found;
    answer = found->GetGameObject().GetComponent<CombatActor>();
}

// The record's time field holds the moment of the last sighting, not a duration. A present answer
// renews it; a restored one does not, so memory runs out on schedule. With a memory of 10, a
// target last seen at 50 is restored until just before 60.
void CombatVision::Remember(Handle<CombatActor>& answer, CachedTargetData& record, float memory, float now) {
    if (answer) {
        record.Target = answer;
        record.TimeSinceTargetIsUnseen = now;
        return;
    }
    CombatActor* remembered = record.Target.Get();
    if (!remembered || now - record.TimeSinceTargetIsUnseen >= memory) return;
    const IHaveHealth* health = remembered->GetHealthObject();
    // A remembered target comes back only while it has health left; one without a health object is
    // dropped too.
    if (health && health->GetNormalizedHealth() > 0) answer = remembered;
}

void CombatVision::Evaluate() {
    const float now = Time::time();
    CombatActor* self = combatActor.Get();
    if (!self) return;
    // Attacker.
    CombatActor* a = nullptr;
    if (GameObject* struck = _damageSenseTargetSupplier ? _damageSenseTargetSupplier->Attacker() : nullptr) {
        if (CombatActor* actor = struck->GetComponent<CombatActor>()) {
            // The time of the last blow replaces the stored one before the check, so each new blow
            // from the same attacker extends the memory.
            _attackerRecord.TimeSinceTargetIsUnseen = _damageSenseTargetSupplier->LastAttackTime();
            if (actor == _attackerRecord.Target.Get()) {
                a = now - _attackerRecord.TimeSinceTargetIsUnseen > _timeToRememberAttackerActor ? nullptr : actor;
            } else {
                _attackerRecord.Target = actor;
                // A different attacker is accepted at once, whatever the age of the blow.
                _attackerRecord.TimeSinceTargetIsUnseen = now;
                a = actor;
            }
        }
    }
    // Set before the early return below, so this answer is current even while a danger holds back
    // the search for prey.
    _attackerTarget = a;
    // Danger.
    UpdateTarget(_dangerousTargetSupplier.Get(), _lastDanger, _dangerousTarget);
    if (a) {
        if (CombatActor* danger = _dangerousTarget.Get()) {
            // The stronger of the two is feared, and on a tie the attacker wins. With nobody
            // dangerous in sight, an attacker counts as danger only if it is at least as strong as
            // this animal: at threat 5, an attacker of 5 is feared and one of 3 is not.
            if (Threat(a) >= Threat(danger)) _dangerousTarget = a;
        } else if (Threat(a) >= Threat(self)) {
            _dangerousTarget = a;
        }
    }
    // Runs after the attacker is weighed, so an attacker taken as danger is remembered like a
    // sighted one.
    Remember(_dangerousTarget, _dangerousRecord, _timeToRememberDangerousTarget, now);
    if (_dangerousTarget) return; // running from it: the prey answer waits
    // Prey.
    UpdateTarget(_victimTargetSupplier.Get(), _lastVictim, _victimTarget);
    // The victim is told on each evaluation that reaches this point, not just when it is first
    // chosen.
    if (CombatActor* victim = _victimTarget.Get()) victim->SetAttacker(GetGameObject());
    if (a) {
        if (CombatActor* victim = _victimTarget.Get()) {
            // Here the weaker one is preferred, the reverse of the danger rule. With no victim,
            // only an attacker strictly weaker than this animal becomes prey, so equal threat
            // never counts as both.
            if (Threat(a) <= Threat(victim)) _victimTarget = a;
        } else if (Threat(a) < Threat(self)) {
            _victimTarget = a;
        }
    }
    Remember(_victimTarget, _victimRecord, _timeToRememberVictimTarget, now);
}

} // namespace AI
} // namespace fp
