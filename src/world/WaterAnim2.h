// Frostpath: a surface animated by a sequence of pictures (open water, a running stream): its
// renderer's own material shows the next frame fps times a second, with the matching normal map.
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp {

class WaterAnim2 : public Component {
    FP_TYPE(WaterAnim2, Component)
public:
    static constexpr std::string_view NormalMap = "_BumpMap";

    void Increment();
    int Counter() const { return counter; }

    void Awake() override;
    void Update() override;
    static void Describe(TypeBuilder<WaterAnim2>& t);

    std::vector<std::string> Textures;
    std::vector<std::string> NormalTextures; // one per frame of Textures
    bool NormalMapOn = false;
    int fps = 10;

private:
    int counter = 0;
};

} // namespace fp
