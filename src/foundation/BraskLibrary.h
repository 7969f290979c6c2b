// Frostpath: the game's library of timed routines.
//
// Every operation is a factory: it builds a routine from its arguments and returns it without running
// it. The caller starts it on itself (`StartRoutine(BraskLibrary::PopScale(&panel, 0.4f, true))`) and, if
// it may restart an animation on the same target, keeps the handle and stops the previous one first.
//
// Shared rules (see BraskLibraryFrame.h):
// - a delay is waited once, and always until at least the next frame (a delay of 0 acts one frame later);
// - the start value is read from the live target when the animation begins, i.e. after the delay;
// - the ratio grows by (1 / duration) x scaled frame time each step and the curves clamp it, so the step
//   at which it first reaches 1 writes the end value exactly;
// - routines run on the engine's scaled frame time: the game's pause does not stop them, which is how a
//   window that pauses the game still pops in;
// - a target that is gone ends the routine quietly at its next step; stopping a routine leaves the target
//   as the last step set it.
// Times, durations and delays are seconds; angles degrees; "local" values are relative to the parent.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace fp {

class Animator;
class AudioSource;
class Collider;
class GridLayoutGroup;
class Image;
class Light;
class Material;
class RawImage;
class RectTransform;
class Rigidbody;
class SoftMask;
class SpriteRenderer;
class Text;
class TextMesh;

class BraskLibrary {
public:
    BraskLibrary() = delete;

    // --- Delayed switches: wait, perform one action, end --------------------------------------
    static Routine Activate(Handle<GameObject> g, float time);
    static Routine Deactivate(Handle<GameObject> g, float time);
    static Routine ChangeActiveState(Handle<GameObject> g, float time, bool state);
    static Routine DeactivateImage(Handle<Image> g, float time);
    // Enables or disables the image component.
    static Routine ChangeImageStatus(Handle<Image> i, bool status, float delay);
    // Whether the image catches pointer input.
    static Routine ChangeRaycastImage(Handle<Image> i, bool status, float delay);
    static Routine GridLayourActivate(Handle<GridLayoutGroup> g, float time, bool status);
    // The interactable flag of the button on `btn`.
    static Routine SetInteractableButton(Handle<GameObject> btn, float delay, bool status);
    // Enables the pointer-event trigger on `go` and shows its image full and opaque white.
    static Routine ActivateBuildingButton(Handle<GameObject> go, float delay);
    static Routine ActivateCollider(Handle<Collider> g, float time, bool status);
    // Enables or disables the audio source component.
    static Routine ChangeAudioSource(Handle<AudioSource> audio, float time, bool status);
    // Enables or disables the animator on `t`.
    static Routine WorkingAnimator(Handle<GameObject> t, float time, bool status);
    static Routine PlayAnimatorWithDelay(Handle<Animator> g, float delay, std::string animationName);
    // Makes the body kinematic and switches its gravity off.
    static Routine DisableRigidbody(Handle<Rigidbody> t, float delay);
    // On the particle system of `g`: plays it (isActive) or stops it.
    static Routine ChangeParticlesDelay(Handle<GameObject> g, bool isActive, float delay);
    static Routine PlayParticleDelay(Handle<GameObject> g, float time);
    // On the mesh renderer of `g`: draws `newMat` from then on (a content asset, never freed).
    static Routine ChangeMaterialDelay(Handle<GameObject> g, Material* newMat, float delay);
    // On the sprite renderer of `obj`: the sprite named `s`.
    static Routine ChangeSpriteDelay(Handle<GameObject> obj, std::string s, float delayTime);

    // --- Movement ----------------------------------------------------------------------------
    // World position, linear; then placed exactly on targetPos in the frame after the last step.
    static Routine LinearMovement(Handle<Transform> objectToMove, Vector3 targetPos, float time);
    static Routine LinearMovementWithDelay(Handle<Transform> objectToMove, Vector3 targetPos, float time, float delayTime);
    // Local position, linear, then placed exactly; `accuracy` is accepted and has no effect.
    static Routine LocalLinearMovement(Handle<Transform> objectToMove, Vector3 targetPos, float time, float accuracy);
    // Local position, linear, no final placement.
    static Routine LocalLinearMovement(Handle<Transform> transform, Vector3 to, float time);
    static Routine LocalLinearMovementWithDelay(Handle<Transform> transform, Vector3 to, float time, float delayTime);
    // World position along a straight line (no arc).
    static Routine Throw(Handle<Transform> objectToMove, Vector3 targetPos, float time);
    // World position, linear, until within `accuracy` of targetPos.
    static Routine lerpByTimeNotLocal(Handle<Transform> objectToMove, Vector3 targetPos, float time, float accuracy);
    // Local position at (elapsed / time) of the line; rests up to one frame's travel short of end_pos.
    static Routine smoothMoveByTime(Handle<Transform> objectToMove, Vector3 end_pos, float time);
    // Eased (smooth step applied twice).
    static Routine SmoothMovement(Handle<Transform> transform, Vector3 to, float time);
    static Routine SmoothMovementDelay(Handle<Transform> transform, Vector3 to, float time, float delay);
    static Routine LocalSmoothMovement(Handle<Transform> transform, Vector3 to, float time);
    // Note the order: the delay comes first.
    static Routine LocalSmoothMovementWithDelay(float delayTime, Handle<Transform> transform, Vector3 to, float time);
    // Toward a moving transform, whose position is read anew at every step.
    static Routine SmoothMovementUpdated(Handle<Transform> transform, Handle<Transform> to, float time);
    static Routine LinearMovementUpdated(Handle<Transform> transform, Handle<Transform> to, Vector3 targetOffset, float time);
    // Faces target + offset at every step for `time` seconds; nothing is interpolated.
    static Routine LookAtUpdated(Handle<Transform> looker, Handle<Transform> target, Vector3 offset, float time);
    // Local position moves `speed` of its remaining distance every frame (whatever the frame time)
    // until within `accuracy`; already within it, nothing changes.
    static Routine smoothMove(Handle<Transform> objectToMove, Vector3 targetPos, float speed, float accuracy);
    // After `delay`: local y to screenPercent x H - H / 2 (whole-number half) for a screen H pixels high.
    static Routine SmoothMovementRelativeToScreenResolution(Handle<Transform> transform, float time, float delay, float screenPercent);
    // After `delayTime`: the object's collider off and its body kinematic, then its world position
    // rises by deltaY, placed exactly at the end.
    static Routine HideDetailWithDelay(Handle<GameObject> objectToMove, float deltaY, float time, float delayTime);

    // --- Rotation ----------------------------------------------------------------------------
    // Local y (z) grows by speed x frame time for `time` seconds, then is set to start + speed.
    static Routine RotateAroundY(Handle<Transform> transform, float speed, float time);
    static Routine RotateAroundZ(Handle<Transform> transform, float speed, float time);
    // One full turn of the world x angle over `duration`; y and z stay as they were.
    static Routine Rotate(Handle<Transform> obj, float duration);
    // About half a turn of the camera around the centre's position (axis -Y) over `time`.
    static Routine RotateAroundObject(Handle<Transform> cameraTransform, Handle<Transform> centerTransform, float time);
    // Euler angles linear per component, no shortest-way correction; may stop 0.1 % short.
    static Routine rotateByTime(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float accuracy);
    static Routine rotateLocalEulerByTime(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float accuracy);
    static Routine RotateLocalEulerWithDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delayTime, float accuracy);
    // Euler angles the shortest way per component.
    static Routine RotateEuler(Handle<Transform> objectToRotate, Vector3 targetRotate, float time);
    static Routine RotateEulerDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delay);
    static Routine RotateLocalEuler(Handle<Transform> objectToRotate, Vector3 targetRotate, float time);
    static Routine RotateLocalEulerDelay(Handle<Transform> objectToRotate, Vector3 targetRotate, float time, float delay);

    // --- Scale and pop -----------------------------------------------------------------------
    // Swells to 1.1 x base in time / 2 and settles back in time / 2. The base is (1, 1, 1) with
    // oneAsNormal, else the local scale when the pop begins.
    static Routine PopScale(Handle<Transform> transform, float time, bool oneAsNormal);
    static Routine PopScaleDelay(Handle<Transform> transform, float time, float delay, bool oneAsNormal);
    // Swells to 1.1 x, then shrinks to (0, 0, 0); the object stays active.
    static Routine PopScaleToZero(Handle<Transform> transform, float time);
    static Routine PopScaleToZeroDelay(Handle<Transform> transform, float time, float delay);
    // From (0, 0, 0) to 1.1 x target and back to the target: the scale at the beginning, or (1, 1, 1)
    // when that is (nearly) zero.
    static Routine PopScaleFromZero(Handle<Transform> transform, float time);
    static Routine PopScaleFromZeroDelay(Handle<Transform> transform, float time, float delay);
    static Routine LocalScale(Handle<Transform> transform, Vector3 to, float time);
    // Note the order: the delay comes first.
    static Routine LocalScaleWithDelay(float delayTime, Handle<Transform> transform, Vector3 to, float time);
    // Resumes a scale from `from` to `to` with the share `done` (0 to 1) already done.
    static Routine LocalScaleContinueFrom(Handle<Transform> transform, Vector3 from, Vector3 to, float time, float done);
    // The rectangle's width approaches `to` by `speed` of the rest per frame; the height stays.
    static Routine smoothChangeSizeDelta(Handle<RectTransform> obj, float to, float speed, float accuracy);
    static Routine scaleByTime(Handle<Transform> objectToScale, Vector3 targetScale, float time, float accuracy);
    static Routine ScaleFromToByTime(Handle<Transform> objectToScale, Vector3 fromScale, Vector3 targetScale, float time);

    // --- Fades: only the alpha changes ------------------------------------------------------
    // "While above / below" routines test the live alpha before every step, so a fade that is
    // already there writes nothing.
    static Routine alphaToZero(Handle<Image> s, float time);
    static Routine ImageAlphaToZero(Handle<Image> s, float time, float delay);
    // Down to `limit` (not necessarily 0), and up to 1.
    static Routine alphaToZeroRaw(Handle<RawImage> s, float time, float limit);
    static Routine alphaToOneRaw(Handle<RawImage> s, float time);
    static Routine TextAlphaToValue(Handle<Text> s, float time, float target);
    static Routine TextAlphaToValueDelay(Handle<Text> s, float time, float target, float delay);
    static Routine TextAlphaToZero(Handle<Text> s, float time, float delay);
    static Routine alphaToOneText(Handle<Text> s, float time);
    // Up or down to `target` (ratio-bounded, so it always lands on it).
    static Routine ChangeImageAlpha(Handle<Image> s, float target, float time);
    static Routine ChangeImageAlphaDelay(Handle<Image> s, float target, float time, float delay);
    static Routine alphaToZeroSprite(Handle<SpriteRenderer> s, float time);
    static Routine alphaToOneSprite(Handle<SpriteRenderer> s, float time);
    // Only raises: a start at or above `dest` changes nothing.
    static Routine alphaToFloatSprite(Handle<SpriteRenderer> s, float dest, float time);
    // Up or down to `value`, the direction fixed by the alpha at the start.
    static Routine AlphaToValue3DText(Handle<TextMesh> s, float value, float time);
    static Routine ChangeMaskAlpha(Handle<SoftMask> mask, float target, float time);

    // --- Colours -----------------------------------------------------------------------------
    // The own material colour of the skinned (or plain) mesh renderer on `obj`; the emission
    // colour follows it, so the glow fades with it.
    // From `from` (not read from the image) to `to`, after `delay`.
    static Routine ColorToColor(Handle<Image> s, Color from, Color to, float time, float delay);
    static Routine ChangeMaterialColor(Handle<GameObject> obj, Color to, float time);
    static Routine ChangeMaterialMeshColor(Handle<GameObject> obj, Color to, float time);

    // --- Fills -------------------------------------------------------------------------------
    // Ends within 0.001 of `am`, so it may rest just short of it.
    static Routine SmoothFillAmount(Handle<Image> img, float am, float time);
    // Sets the fill to `from` at once and always ends on `to` exactly.
    static Routine SmoothFillerAmount(Handle<Image> img, float from, float to, float time);
    static Routine SmoothFillerAmountWithDelay(Handle<Image> img, float from, float to, float time, float delayTime);

    // --- Values ------------------------------------------------------------------------------
    // Linear from the value at the start; the last step lands on the target.
    static Routine ChangeVolume(Handle<AudioSource> audio, float targetVolume, float time);
    static Routine ChangeLightIntensity(Handle<Light> light, float targetIntensity, float time);
    // Changes nothing outside itself: it only lasts until its own copy is within 0.01 of `end`.
    static Routine smoothFloat(float start, float end, float time);

    // --- Texts and numbers -------------------------------------------------------------------
    // "MM:SS" of the time left (the hour is not shown), once a frame until no time is left.
    static Routine TimeToText(Handle<Text> s, float time);
    // The whole seconds left, once a frame until no time is left.
    static Routine ReloadingTimer(Handle<Text> s, float time);
    // A number running from `from` to `to` on the text of `t`, each frame one `del`-th of the
    // rest plus one unit; `del` is 1 or more.
    static Routine ChangeNumberSmooth(Handle<GameObject> t, float from, float to, int del);
    // Large numbers short: 1500 reads 1.5K, 2.5 million 2.5M; up to 1000 in full.
    static std::string NumberToExponent(float i);
};

} // namespace fp
