/*
 * Prepares and switches the highlight of one object. Awake schedules Initialize after a random
 * delay; Initialize gathers the renderers and fills this object's own mask and fill properties.
 * From then on EnableOutline and DisableOutline write the highlight colour into those renderers
 * and notify the registered look effects.
 */
#include "player/Outline.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace fp {

FP_REGISTER(Outline);

void Outline::Describe(TypeBuilder<Outline>& t) {
    t.Field("_outlineMode", &Outline::_outlineMode).Field("_outlineColor", &Outline::_outlineColor)
        .Field("_outlineWidth", &Outline::_outlineWidth).Field("_useDefinedRenderers", &Outline::_useDefinedRenderers)
        .Field("_definedRenderers", &Outline::_definedRenderers).Field("_isEnabled", &Outline::_isEnabled)
        .Field("_isInitialized", &Outline::_isInitialized);
    t.Method("Initialize", &Outline::Initialize);
}

void Outline::Awake() {
    Invoke("Initialize", Random::Run().Range(0.0f, MaxInitDelay));
}

// Own copies of the two shared materials, so each object's colour and width stay its own.
static MaterialProperties CopyOf(const char* assetName) {
    if (Engine* e = Engine::TryCurrent())
        if (Material* m = e->GetContent().Find<Material>(assetName)) return static_cast<const MaterialProperties&>(*m);
    // Without a running engine or the named asset the result is a default set of properties, which
    // Initialize then fills as usual.
    return {};
}

void Outline::Initialize() {
    if (_isInitialized) return;
    // A direct call can come before the delayed one, which is then no longer needed.
    CancelInvoke("Initialize");
    _renderers.clear();
    if (_useDefinedRenderers) {
        for (const Handle<Renderer>& r : _definedRenderers)
            if (r) _renderers.push_back(r);
    } else {
        for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>(true)) _renderers.emplace_back(r);
    }
    _maskMaterial = CopyOf("Materials/OutlineMask");
    _fillMaterial = CopyOf("Materials/OutlineFill");
    _fillMaterial.SetColor("_OutlineColor", _outlineColor);
    _fillMaterial.SetFloat("_OutlineWidth", _outlineWidth);
    // Which depth test each pass uses follows the mode: hidden parts only, visible only, or both.
    const float zTestMask = _outlineMode == OutlineMode::OutlineHidden ? 5.0f : 8.0f;
    // OutlineHidden gives mask 5 and fill 8, OutlineVisible gives 8 and 4, and the other three
    // modes give 8 and 8.
    const float zTestFill = _outlineMode == OutlineMode::OutlineVisible ? 4.0f : 8.0f;
    _maskMaterial.SetFloat("_ZTest", zTestMask);
    _fillMaterial.SetFloat("_ZTest", zTestFill);
    _isInitialized = true;
}

void Outline::EnableOutline() {
    if (!_isInitialized || _isEnabled) return;
    // Set before the effects run, so an effect that calls EnableOutline again returns at once.
    _isEnabled = true;
    for (const Handle<Renderer>& r : _renderers)
        if (r) r->_highlight = _outlineColor;
    ForEachEffect(&IContainsLookEffect::OnStartLook);
}

void Outline::DisableOutline() {
    if (!_isEnabled) return;
    _isEnabled = false;
    for (const Handle<Renderer>& r : _renderers)
        if (r) r->_highlight = Color{0, 0, 0, 0};
    ForEachEffect(&IContainsLookEffect::OnFinishLook);
}

void Outline::AddEffect(IContainsLookEffect* effect) {
    if (!effect) return;
    Effect e{effect, {}, false};
    // Only a component can be tracked by handle. Any other effect is called through its raw
    // pointer and must outlive this outline. Duplicates are kept, so an effect added twice is
    // called twice.
    if (auto* c = dynamic_cast<Component*>(effect)) e.owner = Handle<Component>(c), e.isComponent = true;
    _additionalEffectsOnLooking.push_back(e);
}

void Outline::ForEachEffect(void (IContainsLookEffect::*call)()) {
    auto effects = _additionalEffectsOnLooking; // an effect may register another while it runs
    for (const Effect& e : effects) {
        if (e.isComponent && !e.owner) continue; // its object is gone
        (e.effect->*call)();
    }
}

} // namespace fp
