// Frostpath engine: a widget that shows a whole texture as it is (camera views, photos, full-screen
// pictures) rather than a sprite from the atlas.
#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace fp {

class RawImage : public Graphic {
    FP_TYPE(RawImage, Graphic)
public:
    std::string texture; // a texture name in content; empty draws a plain rectangle

    static void Describe(TypeBuilder<RawImage>& t) { t.Field("texture", &RawImage::texture); }
};

} // namespace fp
