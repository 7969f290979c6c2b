/*
 * Reads and writes material values by property name. The main and emission colours have fields of
 * their own and are matched first; other names are searched for in separate lists of colours,
 * floats and textures. Setters overwrite a match or append a new entry, while getters fall back to
 * a default and add nothing.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Material);

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kEmissionColor = "_EmissionColor";
// Vegetation shaders call their glow "_Emission"; it is the same colour the backend draws.
constexpr std::string_view kEmissionShort = "_Emission";

// Both spellings reach one field, so a colour set as "_Emission" is read back as "_EmissionColor".
bool IsEmission(std::string_view name) { return name == kEmissionColor || name == kEmissionShort; }

template <class P>
auto FindProperty(std::vector<P>& list, std::string_view name) {
    // A linear search that returns the first match, so if loaded data repeats a name, the later
    // entries are not reached.
    return std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
}
template <class P>
auto FindProperty(const std::vector<P>& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const P& p) { return p.name == name; });
}
} // namespace

bool MaterialProperties::HasProperty(std::string_view name) const {
    // The two built-in colours count as present even when never set. The kind is not reported: a
    // name held only as a float is found here, yet GetColor still gives white for it.
    return name == kMainColor || IsEmission(name) || FindProperty(_colors, name) != _colors.end() ||
           FindProperty(_floats, name) != _floats.end() || FindProperty(_textures, name) != _textures.end();
}

Color MaterialProperties::GetColor(std::string_view name) const {
    if (name == kMainColor) return _color;
    if (IsEmission(name)) return _emissionColor;
    auto it = FindProperty(_colors, name);
    return it == _colors.end() ? Color::White() : it->value;
}

void MaterialProperties::SetColor(std::string_view name, const Color& value) {
    // Returns before the list is touched, so the main colour never gets a second copy in _colors
    // that could drift from the field.
    if (name == kMainColor) { _color = value; return; }
    if (IsEmission(name)) { _emissionColor = value; return; }
    auto it = FindProperty(_colors, name);
    if (it == _colors.end()) _colors.push_back({std::string(name), value});
    else it->value = value;
}

float MaterialProperties::GetFloat(std::string_view name) const {
    auto it = FindProperty(_floats, name);
    return it == _floats.end() ? 0.0f : it->value;
}

void MaterialProperties::SetFloat(std::string_view name, float value) {
    auto it = FindProperty(_floats, name);
    if (it == _floats.end()) _floats.push_back({std::string(name), value});
    else it->value = value;
}

const std::string& MaterialProperties::GetTexture(std::string_view name) const {
    // Static because the function returns a reference, which must outlive the call. A reference to
    // a found entry lasts only until the texture list grows or that entry is set again.
    static const std::string none;
    auto it = FindProperty(_textures, name);
    return it == _textures.end() ? none : it->texture;
}

void MaterialProperties::SetTexture(std::string_view name, std::string texture) {
    auto it = FindProperty(_textures, name);
    if (it == _textures.end()) _textures.push_back({std::string(name), std::move(texture)});
    else it->texture = std::move(texture);
}

} // namespace fp
