// Frostpath engine: a flat picture in the world (decals, stains, markers) with a tint.
#pragma once

#include "engine/render/MeshRenderer.h"

#include <string>

namespace fp {

class SpriteRenderer : public Renderer {
    FP_TYPE(SpriteRenderer, Renderer)
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }

    static void Describe(TypeBuilder<SpriteRenderer>& t) { t.Field("_sprite", &SpriteRenderer::_sprite).Field("_color", &SpriteRenderer::_color); }

private:
    std::string _sprite;
    Color _color = Color::White();
};

} // namespace fp
