// Frostpath engine: text placed in the world (signs, floating numbers), drawn facing its
// object's forward axis.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace fp {

class TextMesh : public Component {
    FP_TYPE(TextMesh, Component)
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    // World units one pixel of font size spans: a row is FontSize() × CharacterSize() high.
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size) { _characterSize = size; }

    // The enabled texts on active objects, in the order they were enabled: the drawing pass
    // reads them every frame, which a walk of the whole scene would make grow with the world.
    static const std::vector<Handle<TextMesh>>& EnabledTexts();
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<TextMesh>& t) {
        t.Field("_text", &TextMesh::_text).Field("_color", &TextMesh::_color).Field("_fontSize", &TextMesh::_fontSize)
            .Field("_characterSize", &TextMesh::_characterSize);
    }

private:
    std::string _text;
    Color _color = Color::White();
    float _fontSize = 32.0f;
    float _characterSize = 0.1f;
};

} // namespace fp
