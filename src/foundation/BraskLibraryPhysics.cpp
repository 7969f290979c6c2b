// Routines that switch colliders and rigid bodies.
#include "foundation/BraskLibrary.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

// Switches physics components after a delay and, in one routine, moves an object once its physics
// is off. Nothing here switches the physics back on, so a caller that wants it again must do so.
Routine BraskLibrary::ActivateCollider(Handle<Collider> g, float time, bool status) {
    return DelayedAction(g, time, [status](Collider& c) { c.SetEnabled(status); });
}

Routine BraskLibrary::DisableRigidbody(Handle<Rigidbody> t, float delay) {
    return DelayedAction(t, delay, [](Rigidbody& body) {
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
    });
}

Routine BraskLibrary::HideDetailWithDelay(Handle<GameObject> objectToMove, float deltaY, float time, float delayTime) {
    // Takes the object out of the physics first, so the lift is not fought by gravity or contacts.
    auto begin = [](GameObject& g) {
        // Collider and body are each optional, and both stay untouched until the delay is over.
        if (auto* c = g.GetComponent<Collider>()) c->SetEnabled(false);
        if (auto* body = g.GetComponent<Rigidbody>()) body->SetIsKinematic(true);
        return g.GetTransform().Position();
    };
    auto write = [deltaY](GameObject& g, const Vector3& start, float r) {
        g.GetTransform().SetPosition(Lerp(start, start + Vector3(0, deltaY, 0), r));
    };
    // Measured from the start read after the delay: from y 3 with deltaY 2 over 4 seconds, the
    // object is at 3.5 after one second and ends at 5.
    auto place = [deltaY](GameObject& g, const Vector3& start) { g.GetTransform().SetPosition(start + Vector3(0, deltaY, 0)); };
    return RatioRoutine(objectToMove, delayTime, Multiplier(time, "HideDetailWithDelay"), begin, write, RatioBelow1{}, false, place);
}

} // namespace fp
