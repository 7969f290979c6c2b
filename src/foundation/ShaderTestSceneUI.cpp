/*
 * Sets the frame rate target when the component starts, and on a click passes the scene name
 * stored in _scene to the scene manager.
 */
#include "foundation/ShaderTestSceneUI.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace fp {

FP_REGISTER(ShaderTestSceneUI);

void ShaderTestSceneUI::Describe(TypeBuilder<ShaderTestSceneUI>& t) {
    t.Field("_scene", &ShaderTestSceneUI::_scene);
    t.Method("OnSceneClick", &ShaderTestSceneUI::OnSceneClick);
}

void ShaderTestSceneUI::Start() { Time::SetTargetFrameRate(TargetFrameRate); }

void ShaderTestSceneUI::OnSceneClick() { SceneManager::LoadScene(_scene); }

} // namespace fp
