// Movement routines: positions, linear, eased, toward moving targets and by approach.
#include "foundation/BraskLibrary.h"

#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

namespace {

// Moves and turns transforms frame by frame, in world or local space. Timed moves read their start
// once and blend from it by a ratio, while the approach loop works from the current position and
// has no duration. Moves toward a fixed point mainly go through one helper; following or facing
// another transform needs its own loop, because two handles must then be checked. Each loop tests
// its handles again after every wait, since an object can be destroyed between frames.
enum class Space { World, Local };
enum class Ease { Linear, Eased };

Vector3 GetPosition(const Transform& t, Space s) { return s == Space::World ? t.Position() : t.LocalPosition(); }
void SetPosition(Transform& t, Space s, const Vector3& p) {
    if (s == Space::World) t.SetPosition(p);
    else t.SetLocalPosition(p);
}

// The common movement: ratio below 1, optionally placed exactly on `to` afterwards.
Routine Move(Handle<Transform> target, std::optional<float> delay, Vector3 to, float time, Space space, Ease curve,
             bool placeExactly, const char* name) {
    // Read after the delay, so whatever moved the object during the wait is included in the start.
    auto begin = [space](Transform& t) { return GetPosition(t, space); };
    auto write = [to, space, curve](Transform& t, const Vector3& start, float r) {
        // Easing applies the smooth step twice: ratio 0.25 becomes about 0.156 and then about
        // 0.066, while 0.5 stays 0.5. It reaches exactly 1 at ratio 1, so an eased move lands on
        // `to` as well.
        SetPosition(t, space, Lerp(start, to, curve == Ease::Eased ? Eased(r) : r));
    };
    // Runs one frame after the last blended write, so it also overrides anything that shifted the
    // object in between.
    auto place = [to, space, placeExactly](Transform& t, const Vector3&) {
        if (placeExactly) SetPosition(t, space, to);
    };
    return RatioRoutine(target, delay, Multiplier(time, name), begin, write, RatioBelow1{}, false, place);
}

// Toward another transform's live position (plus an offset), read anew at every step.
Routine MoveUpdated(Handle<Transform> mover, Handle<Transform> to, Vector3 offset, float multiplier, Ease curve) {
    if (!mover || !to) co_return;
    const Vector3 start = mover->Position();
    float ratio = 0;
    for (;;) {
        if (!mover || !to) co_return;
        if (!(ratio < 1.0f)) break;
        Advance(ratio, multiplier);
        mover->SetPosition(Lerp(start, to->Position() + offset, curve == Ease::Eased ? Eased(ratio) : ratio));
        co_await NextFrame{};
    }
}

// The ratio is only a timer: every step turns the looker fully toward the target's current
// position, with no blending of the rotation.
Routine LookAtFor(Handle<Transform> looker, Handle<Transform> target, Vector3 offset, float multiplier) {
    float ratio = 0;
    bool first = true;
    for (;;) {
        if (!looker || !target) co_return;
        if (!first && !(ratio < 1.0f)) break;
        first = false;
        Advance(ratio, multiplier);
        looker->LookAt(target->Position() + offset);
        co_await NextFrame{};
    }
}

Routine MoveByElapsed(Handle<Transform> mover, Vector3 end, float time) {
    if (!mover) co_return;
    const Vector3 start = mover->LocalPosition();
    float elapsed = 0;
    for (;;) {
        if (!mover) co_return;
        // A duration of 0 (0 / 0) counts as finished, like any fraction that has reached 1.
        const float fraction = time > 0 ? elapsed / time : 1.0f;
        // The squared distance of 1e-10 means about 0.00001 units. This test comes before the
        // write, so an object already at the end, or a time of 0, finishes without being moved.
        if (math::SqrMagnitude(mover->LocalPosition() - end) < 1e-10f || !(fraction < 1.0f)) co_return;
        mover->SetLocalPosition(start + (end - start) * fraction);
        co_await NextFrame{};
        // Added after the wait, so the first pass writes the start itself and time counts from the
        // following frame.
        elapsed += Time::deltaTime();
    }
}

// Moves by the fraction k of what is left, per frame and not per second. With k 0.5 a distance of
// 8 becomes 4, 2, 1; the loop stops once it is within `accuracy`, without a final placement. A k
// of 0 would never arrive.
Routine ApproachLocal(Handle<Transform> mover, Vector3 target, float k, float accuracy) {
    for (;;) {
        if (!mover) co_return;
        if (!(math::Distance(mover->LocalPosition(), target) > accuracy)) co_return;
        mover->SetLocalPosition(Approach(mover->LocalPosition(), target, k));
        co_await NextFrame{};
    }
}

} // namespace

Routine BraskLibrary::LinearMovement(Handle<Transform> objectToMove, Vector3 targetPos, float time) {
    return Move(objectToMove, std::nullopt, targetPos, time, Space::World, Ease::Linear, true, "LinearMovement");
}

Routine BraskLibrary::LinearMovementWithDelay(Handle<Transform> objectToMove, Vector3 targetPos, float time, float delayTime) {
    return Move(objectToMove, delayTime, targetPos, time, Space::World, Ease::Linear, true, "LinearMovementWithDelay");
}

// This overload sets the exact target once more after the blend; the one with three arguments ends
// on the last blended write.
Routine BraskLibrary::LocalLinearMovement(Handle<Transform> objectToMove, Vector3 targetPos, float time, float /*accuracy*/) {
    return Move(objectToMove, std::nullopt, targetPos, time, Space::Local, Ease::Linear, true, "LocalLinearMovement");
}

Routine BraskLibrary::LocalLinearMovement(Handle<Transform> transform, Vector3 to, float time) {
    return Move(transform, std::nullopt, to, time, Space::Local, Ease::Linear, false, "LocalLinearMovement");
}

Routine BraskLibrary::LocalLinearMovementWithDelay(Handle<Transform> transform, Vector3 to, float time, float delayTime) {
    return Move(transform, delayTime, to, time, Space::Local, Ease::Linear, false, "LocalLinearMovementWithDelay");
}

// A straight, even move in world space, with no arc.
Routine BraskLibrary::Throw(Handle<Transform> objectToMove, Vector3 targetPos, float time) {
    return Move(objectToMove, std::nullopt, targetPos, time, Space::World, Ease::Linear, false, "Throw");
}

Routine BraskLibrary::lerpByTimeNotLocal(Handle<Transform> objectToMove, Vector3 targetPos, float time, float accuracy) {
    auto begin = [](Transform& t) { return t.Position(); };
    auto write = [targetPos](Transform& t, const Vector3& start, float r) { t.SetPosition(Lerp(start, targetPos, r)); };
    // Ends on live distance and not on the ratio: over 10 units with an accuracy of 2, it stops
    // around ratio 0.8. If something holds the object farther away, the target keeps being
    // written.
    auto test = [targetPos, accuracy](const Transform& t, float) { return math::Distance(t.Position(), targetPos) > accuracy; };
    return RatioRoutine(objectToMove, std::nullopt, Multiplier(time, "lerpByTimeNotLocal"), begin, write, test);
}

Routine BraskLibrary::smoothMoveByTime(Handle<Transform> objectToMove, Vector3 end_pos, float time) {
    return MoveByElapsed(objectToMove, end_pos, time);
}

Routine BraskLibrary::SmoothMovement(Handle<Transform> transform, Vector3 to, float time) {
    return Move(transform, std::nullopt, to, time, Space::World, Ease::Eased, false, "SmoothMovement");
}

Routine BraskLibrary::SmoothMovementDelay(Handle<Transform> transform, Vector3 to, float time, float delay) {
    return Move(transform, delay, to, time, Space::World, Ease::Eased, false, "SmoothMovementDelay");
}

Routine BraskLibrary::LocalSmoothMovement(Handle<Transform> transform, Vector3 to, float time) {
    return Move(transform, std::nullopt, to, time, Space::Local, Ease::Eased, false, "LocalSmoothMovement");
}

// Unlike in the other delayed moves, the delay is the first argument.
Routine BraskLibrary::LocalSmoothMovementWithDelay(float delayTime, Handle<Transform> transform, Vector3 to, float time) {
    return Move(transform, delayTime, to, time, Space::Local, Ease::Eased, false, "LocalSmoothMovementWithDelay");
}

Routine BraskLibrary::SmoothMovementUpdated(Handle<Transform> transform, Handle<Transform> to, float time) {
    return MoveUpdated(transform, to, Vector3(0), Multiplier(time, "SmoothMovementUpdated"), Ease::Eased);
}

Routine BraskLibrary::LinearMovementUpdated(Handle<Transform> transform, Handle<Transform> to, Vector3 targetOffset, float time) {
    return MoveUpdated(transform, to, targetOffset, Multiplier(time, "LinearMovementUpdated"), Ease::Linear);
}

Routine BraskLibrary::LookAtUpdated(Handle<Transform> looker, Handle<Transform> target, Vector3 offset, float time) {
    return LookAtFor(looker, target, offset, Multiplier(time, "LookAtUpdated"));
}

Routine BraskLibrary::smoothMove(Handle<Transform> objectToMove, Vector3 targetPos, float speed, float accuracy) {
    return ApproachLocal(objectToMove, targetPos, speed, accuracy);
}

} // namespace fp
