/*
 * Handles the end of a breakable that is not replaced when broken: OnDeath, registered by name in
 * Describe, switches the raycast collider off and throws out _count physics spheres, while a save
 * that loads it as destroyed only hides the view.
 */
#include "world/StaticBreakables.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "world/BreakableView.h"

namespace fp {

FP_REGISTER(StaticTree);
FP_REGISTER(CommonBreakableObject);
FP_REGISTER(DestroyableObject);

void CommonBreakableObject::Describe(TypeBuilder<CommonBreakableObject>& t) {
    t.Field("_bloodSphere", &CommonBreakableObject::_bloodSphere).Field("_count", &CommonBreakableObject::_count);
    t.Method("OnDeath", &CommonBreakableObject::OnDeath);
}

void CommonBreakableObject::OnLoadDestroyed() {
    if (!IsAlive()) return;
    if (BreakableView* view = View()) view->Hide();
}

void CommonBreakableObject::OnDeath() {
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
    Random& random = Random::Run();
    for (int i = 0; i < _count; ++i) {
        const Vector3 offset(random.Range(-0.1f, 0.1f), random.Range(2.0f, 3.0f), random.Range(-0.1f, 0.1f));
        GameObject* sphere = Engine::Current().Instantiate(_bloodSphere);
        // A template that gives no object ends the loop, as each later round would ask for the
        // same one.
        if (!sphere) return;
        sphere->GetTransform().SetPosition(GetTransform().Position() + offset);
        const Vector3 v(random.Range(-3.0f, 4.0f), random.Range(0.0f, 2.0f), random.Range(-3.0f, 3.0f));
        // A sphere without a body still appears, but gets no push.
        if (auto* body = sphere->GetComponent<Rigidbody>()) body->SetVelocity(v);
    }
}

} // namespace fp
