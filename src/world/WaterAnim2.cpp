/*
 * Plays a looping picture animation on a surface. A repeating Increment moves the counter at the
 * pace of fps, while Update puts the matching picture and normal map on the renderer's own
 * material. The two run apart, so a picture can last several updates or be passed over when
 * updates are slow.
 */
#include "world/WaterAnim2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace fp {

FP_REGISTER(WaterAnim2);

void WaterAnim2::Describe(TypeBuilder<WaterAnim2>& t) {
    t.Field("Textures", &WaterAnim2::Textures)
        .Field("NormalTextures", &WaterAnim2::NormalTextures)
        .Field("NormalMapOn", &WaterAnim2::NormalMapOn)
        .Field("fps", &WaterAnim2::fps)
        .ReadOnly("Counter", &WaterAnim2::Counter);
    t.Method("Increment", &WaterAnim2::Increment);
}

void WaterAnim2::Awake() {
    // Returning here leaves Increment unscheduled and keeps the interval below from dividing by
    // zero.
    if (fps <= 0) {
        Log::Warning("WaterAnim2 '{}': fps {} cannot pace frames; the surface stays on its first picture", GetGameObject().Path(), fps);
        return;
    }
    if (NormalMapOn && NormalTextures.size() < Textures.size())
        Log::Warning("WaterAnim2 '{}': {} normal maps for {} pictures; frames without one keep the last", GetGameObject().Path(),
                     NormalTextures.size(), Textures.size());
    // At 10 fps the counter moves every 0.1 seconds.
    InvokeRepeating("Increment", 0, 1.0f / static_cast<float>(fps));
}

void WaterAnim2::Increment() {
    ++counter;
    // Four pictures run 0, 1, 2, 3 and back to 0. With no pictures the counter returns to 0 each
    // time, and Update leaves before using it.
    if (counter >= static_cast<int>(Textures.size())) counter = 0;
}

void WaterAnim2::Update() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || Textures.empty()) return;
    const size_t frame = static_cast<size_t>(counter);
    MaterialProperties& material = renderer->OwnMaterial();
    // Set only when the frame moved on: the same picture again changes nothing.
    if (material.GetTexture(MaterialProperties::MainTexture) != Textures[frame]) material.SetTexture(MaterialProperties::MainTexture, Textures[frame]);
    if (NormalMapOn && frame < NormalTextures.size() && material.GetTexture(NormalMap) != NormalTextures[frame])
        material.SetTexture(NormalMap, NormalTextures[frame]);
}

} // namespace fp
