// Frostpath: the shader test scene's control, which shows the look of every material under the
// game's light at the frame rate the game aims for, and whose button leaves for another scene.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fp {

class ShaderTestSceneUI : public Component {
    FP_TYPE(ShaderTestSceneUI, Component)
public:
    static constexpr int TargetFrameRate = 60;

    // Loads _scene.
    void OnSceneClick();

    void Start() override;
    static void Describe(TypeBuilder<ShaderTestSceneUI>& t);

    std::string _scene;
};

} // namespace fp
