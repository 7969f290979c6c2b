// Frostpath engine: material values. A `Material` asset is shared designer data (every renderer
// that names it sees a change to it, e.g. the grass glow); a renderer that changes its own colour
// gets its own copy first, so one tinted object never recolours the rest.
#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp {

struct ColorProperty {
    FP_RECORD(ColorProperty)
    std::string name;
    Color value;
    static void Describe(TypeBuilder<ColorProperty>& t) { t.Field("name", &ColorProperty::name).Field("value", &ColorProperty::value); }
};

struct FloatProperty {
    FP_RECORD(FloatProperty)
    std::string name;
    float value = 0;
    static void Describe(TypeBuilder<FloatProperty>& t) { t.Field("name", &FloatProperty::name).Field("value", &FloatProperty::value); }
};

// A texture by the name of its picture (water frames, a normal map), under a property name.
struct TextureProperty {
    FP_RECORD(TextureProperty)
    std::string name;
    std::string texture;
    static void Describe(TypeBuilder<TextureProperty>& t) { t.Field("name", &TextureProperty::name).Field("texture", &TextureProperty::texture); }
};

// The values a drawing backend reads. "_Color" and "_EmissionColor" name the main and emission
// colours, so code that works by property name reaches them too; "_MainTex" names the main texture.
struct MaterialProperties {
    static constexpr std::string_view MainTexture = "_MainTex";

    FP_RECORD(MaterialProperties)
    Color _color = Color::White();
    Color _emissionColor = Color::Black();
    std::vector<ColorProperty> _colors;
    std::vector<FloatProperty> _floats;
    std::vector<TextureProperty> _textures;

    bool HasProperty(std::string_view name) const;
    // A property the material does not have reads as white / 0; setting one adds it.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // "" for a texture the material does not have.
    const std::string& GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture);

    static void Describe(TypeBuilder<MaterialProperties>& t) {
        t.Field("_color", &MaterialProperties::_color).Field("_emissionColor", &MaterialProperties::_emissionColor)
            .Field("_colors", &MaterialProperties::_colors).Field("_floats", &MaterialProperties::_floats)
            .Field("_textures", &MaterialProperties::_textures);
    }
};

class Material : public Asset, public MaterialProperties {
    FP_TYPE(Material, Asset)
public:
    static void Describe(TypeBuilder<Material>& t) {
        // The fields live in the values base so renderers can copy them whole.
        t.Field<Color>("_color", static_cast<Color Material::*>(&MaterialProperties::_color))
            .Field<Color>("_emissionColor", static_cast<Color Material::*>(&MaterialProperties::_emissionColor))
            .Field<std::vector<ColorProperty>>("_colors", static_cast<std::vector<ColorProperty> Material::*>(&MaterialProperties::_colors))
            .Field<std::vector<FloatProperty>>("_floats", static_cast<std::vector<FloatProperty> Material::*>(&MaterialProperties::_floats))
            .Field<std::vector<TextureProperty>>("_textures", static_cast<std::vector<TextureProperty> Material::*>(&MaterialProperties::_textures));
    }
};

} // namespace fp
