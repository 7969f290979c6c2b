// Rotation, scale and pop routines.
#include "foundation/BraskLibrary.h"

#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

namespace {

// Chooses which pair of Euler accessors GetAngles and SetAngles use. The start, the writes and the
// end test of one run must share a value, or a world angle would be blended with a local one.
enum class Space { World, Local };

Vector3 GetAngles(const Transform& t, Space s) { return s == Space::World ? t.EulerAngles() : t.LocalEulerAngles(); }
void SetAngles(Transform& t, Space s, const Vector3& a) {
    if (s == Space::World) t.SetEulerAngles(a);
    else t.SetLocalEulerAngles(a);
}

// Grows one local angle by speed x frame time for the routine's time, then sets it to start + speed:
// the end is the start turned by `speed` degrees, whatever the loop covered.
Routine SpinLocalAxis(Handle<Transform> target, float speed, float multiplier, int axis) {
    // The handle is tested before the start angle is read and again after each wait, since the
    // target may be destroyed between two frames.
    if (!target) co_return;
    // Kept from before the loop because the loop changes this same angle. With a start of 30 and a
    // speed of 90, the last write gives 120.
    const float startAngle = target->LocalEulerAngles()[axis];
    float ratio = 0;
    for (;;) {
        if (!target) co_return;
        // Written as a negation so that a ratio that is not a number also ends the loop.
        if (!(ratio < 1.0f)) break;
        Advance(ratio, multiplier);
        Vector3 angles = target->LocalEulerAngles();
        // Only frame time scales this step, so here `speed` means degrees per second: 90 over a
        // frame of 0.02 s adds 1.8 degrees.
        angles[axis] += speed * Time::deltaTime();
        target->SetLocalEulerAngles(angles);
        co_await NextFrame{};
    }
    // No wait lies between the loop's handle test and this read, so the target needs no new test.
    // The other two angles are read afresh, so the last write leaves them as they stand.
    Vector3 angles = target->LocalEulerAngles();
    angles[axis] = startAngle + speed;
    target->SetLocalEulerAngles(angles);
}

// Keeps the start y and z: read back from the rotation they would flip by 180 once x passes 90.
Routine FullTurnX(Handle<Transform> target, float duration) {
    if (!target) co_return;
    const Vector3 start = target->EulerAngles();
    float elapsed = 0;
    for (;;) {
        if (!target) co_return;
        // With a duration of zero or less this ends the routine before the first write, and the
        // rotation stays as it was.
        if (!(elapsed < duration)) break;
        elapsed += Time::deltaTime();
        const float share = duration > 0 ? elapsed / duration : 1.0f;
        // The clamp keeps a long last frame from turning past the end. At a share of 1 the sum is
        // start.x + 360, the same rotation as the start, so the object ends facing the way it
        // began.
        target->SetEulerAngles({math::Repeat360(start.x + 360.0f * Clamp01(share)), start.y, start.z});
        co_await NextFrame{};
    }
}

Routine OrbitHalfTurn(Handle<Transform> camera, Handle<Transform> center, float multiplier) {
    // The ratio only decides when to stop. The turn itself is added up from frame steps, so the
    // orbit keeps going around a center that moves.
    float ratio = 0;
    bool first = true;
    for (;;) {
        if (!camera || !center) co_return;
        if (!first && !(ratio <= 1.0f)) break;
        first = false;
        Advance(ratio, multiplier);
        // Each frame turns its share of 180 degrees: a multiplier of 0.5 and a frame of 0.02 s
        // give -1.8. An infinite multiplier would make the product infinite or not a number, so
        // that case makes the whole half turn in one step.
        const float degrees = std::isinf(multiplier) ? -180.0f : -180.0f * Time::deltaTime() * multiplier;
        // A negative angle about the downward axis is the same turn as a positive one about the
        // upward axis, so changing one sign alone reverses the orbit.
        camera->RotateAround(center->Position(), Vector3(0, -1, 0), degrees);
        co_await NextFrame{};
    }
}

// Linear per component (no shortest way); ends within `accuracy` or once the ratio reaches 0.999.
Routine RotateLinear(Handle<Transform> target, std::optional<float> delay, Vector3 to, float time, float accuracy, Space space,
                     const char* name) {
    // The three lambdas capture by value because this function only builds the routine and returns
    // it; references to its parameters would dangle when the routine resumes later.
    auto begin = [space](Transform& t) { return GetAngles(t, space); };
    auto write = [to, space](Transform& t, const Vector3& start, float r) { SetAngles(t, space, Lerp(start, to, r)); };
    auto test = [to, space, accuracy](const Transform& t, float r) {
        // The distance is taken between raw angle triples, so 359 and 0 count as 359 apart, not 1.
        // Should the angles read back in another form, such as 270 for a target of -90, the ratio
        // limit still ends the run.
        return math::Distance(GetAngles(t, space), to) > accuracy && r < 0.999f;
    };
    return RatioRoutine(target, delay, Multiplier(time, name), begin, write, test);
}

// Differs from RotateLinear in the blend and the end test. From 350 to 10 this goes 20 degrees
// forward through 360, where RotateLinear would go 340 degrees back. There is no accuracy to
// reach; the ratio alone ends it.
Routine RotateShortest(Handle<Transform> target, std::optional<float> delay, Vector3 to, float time, Space space, const char* name) {
    auto begin = [space](Transform& t) { return GetAngles(t, space); };
    auto write = [to, space](Transform& t, const Vector3& start, float r) { SetAngles(t, space, ShortestAngle(start, to, r)); };
    return RatioRoutine(target, delay, Multiplier(time, name), begin, write, RatioAtMost1{});
}

// For an object of scale 2, Settle runs 2, 2.2, 2; ToZero runs 2, 2.2, 0; FromZero runs 0, 2.2, 2.
enum class PopKind { Settle, ToZero, FromZero };

// Two phases of time / 2: up to the peak, then on to where the pop settles. The second phase begins
// in the step whose test ends the first.
Routine Pop(Handle<Transform> target, std::optional<float> delay, float multiplier, PopKind kind, bool oneAsNormal) {
    // The wait comes before the scale is read, so a size set during the delay is the one that
    // pops. Nothing is written until then, so even a FromZero object keeps its current size while
    // it waits.
    if (delay) co_await WaitSeconds{*delay};
    if (!target) co_return;
    Vector3 from, peak, settle;
    switch (kind) {
    case PopKind::Settle:
        // Taking 1 as the base keeps repeated pops from growing the object. If a pop began while
        // another had it at 1.05, that size would become the new normal and the peak would be
        // 1.155.
        from = oneAsNormal ? Vector3(1) : target->LocalScale();
        peak = from * 1.1f;
        settle = from;
        break;
    case PopKind::ToZero:
        from = target->LocalScale();
        peak = from * 1.1f;
        settle = Vector3(0);
        break;
    case PopKind::FromZero: {
        // Read before the first write, which would replace the size the pop has to end on. The
        // limit is on the squared length: a uniform 0.05 gives 0.0075 and counts as zero, while
        // 0.06 gives 0.0108 and is kept.
        const Vector3 now = target->LocalScale();
        // An object the caller has just set to scale zero pops to its natural size.
        settle = math::SqrMagnitude(now) > 0.01f ? now : Vector3(1);
        from = Vector3(0);
        peak = settle * 1.1f;
        break;
    }
    }
    float ratio = 0;
    for (;;) {
        if (!target) co_return;
        if (!(ratio < 1.0f)) break;
        Advance(ratio, multiplier);
        target->SetLocalScale(Lerp(from, peak, ratio));
        co_await NextFrame{};
    }
    ratio = 0;
    // Settle goes on from the computed peak, whatever else touched the scale in the meantime. The
    // other two kinds go on from the scale the object has at this moment.
    const Vector3 reached = kind == PopKind::Settle ? peak : target->LocalScale();
    for (;;) {
        if (!target) co_return;
        if (!(ratio < 1.0f)) break;
        Advance(ratio, multiplier);
        target->SetLocalScale(Lerp(reached, settle, ratio));
        co_await NextFrame{};
    }
    // Puts the exact final size in place of the last blended one. The loop has just tested the
    // handle with no wait since, so it still holds.
    if (kind == PopKind::FromZero) target->SetLocalScale(settle);
}

// Pop runs two phases with the same multiplier, so each gets half of the caller's time: 0.4 s in
// all means 0.2 s up and 0.2 s on.
float HalfMultiplier(float time, const char* name) { return Multiplier(0.5f * time, name); }

Routine ScaleLinear(Handle<Transform> target, std::optional<float> delay, Vector3 to, float time, const char* name) {
    auto begin = [](Transform& t) { return t.LocalScale(); };
    auto write = [to](Transform& t, const Vector3& start, float r) { t.SetLocalScale(Lerp(start, to, r)); };
    return RatioRoutine(target, delay, Multiplier(time, name), begin, write, RatioBelow1{});
}

} // namespace

// --- Rotation ------------------------------------------------------------------------------

Routine BraskLibrary::RotateAroundY(Handle<Transform> transform, float speed, float time) {
    // Index 1 is y in the angle vector. The angle is local, so the turn is relative to the parent.
    return SpinLocalAxis(transform, speed, Multiplier(time, "RotateAroundY"), 1);
}

Routine BraskLibrary::RotateAroundZ(Handle<Transform> transform, float speed, float time) {
    return SpinLocalAxis(transform, speed, Multiplier(time, "RotateAroundZ"), 2);
}

// Passes plain seconds, since FullTurnX counts elapsed time itself and takes no multiplier.
Routine BraskLibrary::Rotate(Handle<Transform> obj, float duration) { return FullTurnX(obj, duration); }

Routine BraskLibrary::RotateAroundObject(Handle<Transform> cameraTransform, Handle<Transform> centerTransform, float time) {
    return OrbitHalfTurn(cameraTransform, centerTransform, Multiplier(time, "RotateAroundObject"));
}

Routine BraskLibrary::rotateByTime(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float accuracy) {
    return RotateLinear(objectToRotate, std::nullopt, targetRotate, time, accuracy, Space::World, "rotateByTime");
}

Routine BraskLibrary::rotateLocalEulerByTime(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float accuracy) {
    return RotateLinear(objectToRotate, std::nullopt, targetRotate, time, accuracy, Space::Local, "rotateLocalEulerByTime");
}

Routine BraskLibrary::RotateLocalEulerWithDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delayTime,
                                                float accuracy) {
    return RotateLinear(objectToRotate, delayTime, targetRotate, time, accuracy, Space::Local, "RotateLocalEulerWithDelay");
}

Routine BraskLibrary::RotateEuler(Handle<Transform> objectToRotate, Vector3 targetRotate, float time) {
    return RotateShortest(objectToRotate, std::nullopt, targetRotate, time, Space::World, "RotateEuler");
}

Routine BraskLibrary::RotateEulerDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delay) {
    return RotateShortest(objectToRotate, delay, targetRotate, time, Space::World, "RotateEulerDelay");
}

Routine BraskLibrary::RotateLocalEuler(Handle<Transform> objectToRotate, Vector3 targetRotate, float time) {
    return RotateShortest(objectToRotate, std::nullopt, targetRotate, time, Space::Local, "RotateLocalEuler");
}

Routine BraskLibrary::RotateLocalEulerDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delay) {
    return RotateShortest(objectToRotate, delay, targetRotate, time, Space::Local, "RotateLocalEulerDelay");
}

// --- Scale and pop -------------------------------------------------------------------------

Routine BraskLibrary::PopScale(Handle<Transform> transform, float time, bool oneAsNormal) {
    return Pop(transform, std::nullopt, HalfMultiplier(time, "PopScale"), PopKind::Settle, oneAsNormal);
}

Routine BraskLibrary::PopScaleDelay(Handle<Transform> transform, float time, float delay, bool oneAsNormal) {
    return Pop(transform, delay, HalfMultiplier(time, "PopScaleDelay"), PopKind::Settle, oneAsNormal);
}

Routine BraskLibrary::PopScaleToZero(Handle<Transform> transform, float time) {
    // Only PopKind::Settle reads the last argument, so false has no effect here or in the FromZero
    // calls.
    return Pop(transform, std::nullopt, HalfMultiplier(time, "PopScaleToZero"), PopKind::ToZero, false);
}

Routine BraskLibrary::PopScaleToZeroDelay(Handle<Transform> transform, float time, float delay) {
    return Pop(transform, delay, HalfMultiplier(time, "PopScaleToZeroDelay"), PopKind::ToZero, false);
}

Routine BraskLibrary::PopScaleFromZero(Handle<Transform> transform, float time) {
    return Pop(transform, std::nullopt, HalfMultiplier(time, "PopScaleFromZero"), PopKind::FromZero, false);
}

Routine BraskLibrary::PopScaleFromZeroDelay(Handle<Transform> transform, float time, float delay) {
    return Pop(transform, delay, HalfMultiplier(time, "PopScaleFromZeroDelay"), PopKind::FromZero, false);
}

Routine BraskLibrary::LocalScale(Handle<Transform> transform, Vector3 to, float time) {
    return ScaleLinear(transform, std::nullopt, to, time, "LocalScale");
}

// The delay comes first here, but after the time in the other delayed routines. Both are floats,
// so swapped arguments compile without a warning.
Routine BraskLibrary::LocalScaleWithDelay(float delayTime, Handle<Transform> transform, Vector3 to, float time) {
    return ScaleLinear(transform, delayTime, to, time, "LocalScaleWithDelay");
}

// `from` replaces the object's current scale as the start of the blend, so pass the scale the
// whole run began with: between 1 and 3, a ratio of 0.25 stands for 1.5.
Routine BraskLibrary::LocalScaleContinueFrom(Handle<Transform> transform, Vector3 from, Vector3 to, float time, float done) {
    auto begin = [from](Transform&) { return from; };
    auto write = [to](Transform& t, const Vector3& start, float r) { t.SetLocalScale(Lerp(start, to, r)); };
    return RatioRoutine(transform, std::nullopt, Multiplier(time, "LocalScaleContinueFrom"), begin, write, RatioBelow1{}, false,
                        NoPlacement{}, done);
}

Routine BraskLibrary::scaleByTime(Handle<Transform> objectToScale, Vector3 targetScale, float time, float accuracy) {
    auto begin = [](Transform& t) { return t.LocalScale(); };
    auto write = [targetScale](Transform& t, const Vector3& start, float r) { t.SetLocalScale(Lerp(start, targetScale, r)); };
    // The ratio is ignored: the run goes on until the scale itself is close enough. With an
    // accuracy of 0.05, a uniform 0.98 is about 0.035 from 1 and ends it. A negative accuracy
    // could never be met.
    auto test = [targetScale, accuracy](const Transform& t, float) { return math::Distance(t.LocalScale(), targetScale) > accuracy; };
    return RatioRoutine(objectToScale, std::nullopt, Multiplier(time, "scaleByTime"), begin, write, test);
}

Routine BraskLibrary::ScaleFromToByTime(Handle<Transform> objectToScale, Vector3 fromScale, Vector3 targetScale, float time) {
    // The object's own scale is not read, so the blend starts at `fromScale` whatever size the
    // object has.
    auto begin = [fromScale](Transform&) { return fromScale; };
    auto write = [targetScale](Transform& t, const Vector3& start, float r) { t.SetLocalScale(Lerp(start, targetScale, r)); };
    return RatioRoutine(objectToScale, std::nullopt, Multiplier(time, "ScaleFromToByTime"), begin, write, RatioAtMost1{}, true);
}

} // namespace fp
