// Frostpath: the outline highlight of a looked-at object. Switching it on hands its renderers
// the mask and fill materials the drawing backend outlines with; registered look effects follow
// the highlight on and off.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "player/IContainsLookEffect.h"

#include <vector>

namespace fp {

class Renderer;

enum class OutlineMode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

class Outline : public Component {
    FP_TYPE(Outline, Component)
public:
    // Initialisation is spread over this many seconds after creation, so a scene full of
    // highlightable objects does not prepare them all in one frame.
    static constexpr float MaxInitDelay = 0.5f;
    static constexpr const char* MaskMaterialName = "OutlineMask (Instance)";
    static constexpr const char* FillMaterialName = "OutlineFill (Instance)";

    // Nothing until initialised and while on (an early call is not remembered: the look-rays
    // repeat it on their next cast).
    void EnableOutline();
    // Nothing unless on.
    void DisableOutline();
    // Look effects are called in registration order; one whose object is gone is skipped.
    void AddEffect(IContainsLookEffect* effect);

    bool IsEnabled() const { return _isEnabled; }
    bool IsInitialized() const { return _isInitialized; }
    // The renderers outlined while on, and the two materials each of them carries then.
    const std::vector<Handle<Renderer>>& Renderers() const { return _renderers; }
    const MaterialProperties& MaskMaterial() const { return _maskMaterial; }
    const MaterialProperties& FillMaterial() const { return _fillMaterial; }
    // Runs the initialisation now (tests, and objects made on the fly).
    void Initialize();

    void Awake() override;

    // Designer data.
    OutlineMode _outlineMode = OutlineMode::OutlineAll;
    Color _outlineColor = Color::White();
    float _outlineWidth = 2.0f;
    bool _useDefinedRenderers = false;
    std::vector<Handle<Renderer>> _definedRenderers;

    static void Describe(TypeBuilder<Outline>& t);

private:
    struct Effect {
        IContainsLookEffect* effect = nullptr;
        Handle<Component> owner; // the effect's component, when it is one
        bool isComponent = false;
    };
    void ForEachEffect(void (IContainsLookEffect::*call)());

    std::vector<Effect> _additionalEffectsOnLooking;
    std::vector<Handle<Renderer>> _renderers;
    MaterialProperties _maskMaterial, _fillMaterial;
    bool _isEnabled = false;
    bool _isInitialized = false;
};

} // namespace fp

FP_ENUM_NAMES(fp::OutlineMode, OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly)
