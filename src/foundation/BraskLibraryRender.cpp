// Routines on what is drawn in the world: sprites, 3D texts, soft masks, renderer materials and
// particle effects.
#include "foundation/BraskLibrary.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

namespace {

// Animates colours and alphas of things drawn in the world, and makes delayed switches on their
// components. Sprites and masks use the shared ratio routine, while 3D texts and material colours
// have loops of their own: one must remember its direction, the other must watch an object and its
// renderer together. The delayed switches look their component up after the wait and warn if it is
// missing.
const auto SpriteColor = [](const SpriteRenderer& s) { return s.GetColor(); };
const auto SetSpriteColor = [](SpriteRenderer& s, const Color& c) { s.SetColor(c); };

// Toward `value` from either side; the side is fixed by the alpha when the fade begins, and a start
// on the value ends at once without a write.
Routine FadeTextMesh(Handle<TextMesh> text, float value, float multiplier) {
    if (!text) co_return;
    const float start = text->GetColor().a;
    // Fixed once, because the stop test needs a direction: from 0.2 to 0.8 it runs while alpha is
    // below 0.8, from 1 to 0.8 while it is above. The blend lands exactly on the value, so the
    // strict comparison ends either way.
    const bool falling = start > value;
    float ratio = 0;
    for (;;) {
        if (!text) co_return;
        const float alpha = text->GetColor().a;
        if (!(falling ? alpha > value : alpha < value)) break;
        Advance(ratio, multiplier);
        // The whole colour is fetched again so that only alpha is overwritten and a recolouring
        // made during the fade survives.
        Color c = text->GetColor();
        c.a = Lerp(start, value, ratio);
        text->SetColor(c);
        co_await NextFrame{};
    }
}

// The renderer's own material colour, with its glow following it.
template <class R>
Routine MaterialColor(Handle<GameObject> obj, Color to, float multiplier, const char* name) {
    if (!obj) co_return;
    // Held as a handle because it is used across frames, in which the renderer can vanish while
    // its object lives on; the loop therefore checks both.
    Handle<R> renderer = obj->GetComponent<R>();
    if (!renderer) {
        Log::Warning("{}: '{}' has no {} to colour", name, obj->Path(), R::TypeName);
        co_return;
    }
    const Color start = renderer->GetColor();
    float ratio = 0;
    for (;;) {
        if (!obj || !renderer) co_return;
        // A time of 0 makes the ratio infinite in the first step, so the goal colour is written
        // once and the loop ends on the next test.
        if (!(ratio <= 1.0f)) break;
        Advance(ratio, multiplier);
        const Color c = Lerp(start, to, ratio);
        renderer->SetColor(c);
        // The glow gets the same blended colour as the surface, so its previous value is replaced
        // at the first step and not blended from.
        renderer->OwnMaterial().SetColor("_EmissionColor", c);
        co_await NextFrame{};
    }
}

} // namespace

// --- Alpha ---------------------------------------------------------------------------------

Routine BraskLibrary::alphaToZeroSprite(Handle<SpriteRenderer> s, float time) {
    return Fade(s, std::nullopt, 0.0f, Multiplier(time, "alphaToZeroSprite"), SpriteColor, SetSpriteColor, WhileAlphaAbove(0.0f, SpriteColor));
}

Routine BraskLibrary::alphaToOneSprite(Handle<SpriteRenderer> s, float time) {
    return Fade(s, std::nullopt, 1.0f, Multiplier(time, "alphaToOneSprite"), SpriteColor, SetSpriteColor, WhileAlphaBelow(1.0f, SpriteColor));
}

// Only raises alpha: a sprite already at or above `dest` ends without a write.
Routine BraskLibrary::alphaToFloatSprite(Handle<SpriteRenderer> s, float dest, float time) {
    return Fade(s, std::nullopt, dest, Multiplier(time, "alphaToFloatSprite"), SpriteColor, SetSpriteColor, WhileAlphaBelow(dest, SpriteColor));
}

Routine BraskLibrary::AlphaToValue3DText(Handle<TextMesh> s, float value, float time) {
    return FadeTextMesh(s, value, Multiplier(time, "AlphaToValue3DText"));
}

Routine BraskLibrary::ChangeMaskAlpha(Handle<SoftMask> mask, float target, float time) {
    auto begin = [](SoftMask& m) { return m.Alpha(); };
    auto write = [target](SoftMask& m, const float& start, float r) { m.SetAlpha(Lerp(start, target, r)); };
    // Ends by ratio, so the mask may go up or down to its target.
    return RatioRoutine(mask, std::nullopt, Multiplier(time, "ChangeMaskAlpha"), begin, write, RatioBelow1{}, true);
}

// --- Material colours ----------------------------------------------------------------------

Routine BraskLibrary::ChangeMaterialColor(Handle<GameObject> obj, Color to, float time) {
    return MaterialColor<SkinnedMeshRenderer>(obj, to, Multiplier(time, "ChangeMaterialColor"), "ChangeMaterialColor");
}

Routine BraskLibrary::ChangeMaterialMeshColor(Handle<GameObject> obj, Color to, float time) {
    return MaterialColor<MeshRenderer>(obj, to, Multiplier(time, "ChangeMaterialMeshColor"), "ChangeMaterialMeshColor");
}

// --- Delayed switches ----------------------------------------------------------------------

Routine BraskLibrary::ChangeParticlesDelay(Handle<GameObject> g, bool isActive, float delay) {
    // `isActive` picks between starting and stopping the effect; the object itself is not
    // switched.
    return OnComponentAfter<ParticleSystem>(g, delay, "ChangeParticlesDelay", [isActive](ParticleSystem& p) {
        if (isActive) p.Play();
        else p.Stop();
    });
}

Routine BraskLibrary::PlayParticleDelay(Handle<GameObject> g, float time) {
    return OnComponentAfter<ParticleSystem>(g, time, "PlayParticleDelay", [](ParticleSystem& p) { p.Play(); });
}

Routine BraskLibrary::ChangeMaterialDelay(Handle<GameObject> g, Material* newMat, float delay) {
    // The lambda keeps just the pointer, so the material must still exist when the delay is over.
    return OnComponentAfter<MeshRenderer>(g, delay, "ChangeMaterialDelay", [newMat](MeshRenderer& r) { r.SetSharedMaterial(newMat); });
}

Routine BraskLibrary::ChangeSpriteDelay(Handle<GameObject> obj, std::string s, float delayTime) {
    // The lambda holds its own copy of the string, so the caller's may be gone by the time the
    // delay ends.
    return OnComponentAfter<SpriteRenderer>(obj, delayTime, "ChangeSpriteDelay", [s](SpriteRenderer& r) { r.SetSprite(s); });
}

} // namespace fp
