#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"

namespace fp {

FP_REGISTER(RenderSettings);

RenderSettings& RenderSettings::Current() {
    // Asked for by the day's light every game minute and by every drawn frame: the answer is
    // kept while its scene stays the active one (a scene load brings its own settings).
    static Handle<RenderSettings> current;
    static const Scene* currentScene = nullptr;
    Engine& engine = Engine::Current();
    if (RenderSettings* s = current.Get(); s && currentScene == engine.ActiveScene()) return *s;
    RenderSettings* s = match::FindFirst<RenderSettings>(true);
    if (!s) s = engine.CreateObject("Render Settings")->AddComponent<RenderSettings>();
    current = s;
    currentScene = engine.ActiveScene();
    return *s;
}

} // namespace fp
