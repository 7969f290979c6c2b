#include "engine/physics/Collider.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fp {

Collider::~Collider() {
    // Engine teardown destroys components without OnDisable: leave quietly.
    if (_world) _world->RemoveCollider(*this, false);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center).Field("friction", &Collider::_friction);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    if (_world && _slot) {
        // A different kind of collider: its pairs end (with exits) and start afresh.
        _world->RemoveCollider(*this, true);
        if (IsActiveAndEnabled()) _world->AddCollider(*this);
    }
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    ShapeChanged();
}

int Collider::Layer() const { return GetGameObject().Layer(); }

Rigidbody* Collider::AttachedRigidbody() const {
    // Asked twice for every trigger call of every step: by type tag, not dynamic_cast.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* rb = match::As<Rigidbody>(*c); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

GameObject& Collider::Owner() const {
    Rigidbody* rb = AttachedRigidbody();
    return rb ? rb->GetGameObject() : GetGameObject();
}

void Collider::ShapeChanged() {
    if (_world) _world->ColliderChanged(*this);
}

void Collider::Awake() { _world = &PhysicsWorld::Get(); }

void Collider::OnEnable() {
    if (!_world) _world = &PhysicsWorld::Get();
    _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this, true);
}

} // namespace fp
