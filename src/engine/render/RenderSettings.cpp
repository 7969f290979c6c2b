#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"

namespace fp {

FP_REGISTER(RenderSettings);

RenderSettings& RenderSettings::Current() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.FindFirst<RenderSettings>(true)) return *s;
    return *engine.CreateObject("Render Settings")->AddComponent<RenderSettings>();
}

} // namespace fp
