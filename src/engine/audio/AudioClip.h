// Frostpath engine: a sound by name. Content names clips ("Click", "Bonfire Crackle"); the
// output backend finds the sound data, so a missing sound file never breaks loading a scene.
#pragma once

#include "engine/core/TypeInfo.h"

#include <string>

namespace fp {

struct AudioClip {
    std::string name; // empty: no clip

    AudioClip() = default;
    AudioClip(std::string n) : name(std::move(n)) {}
    AudioClip(const char* n) : name(n) {}
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

// Written as the clip's name, or null for none.
template <>
struct FieldCodec<AudioClip> {
    static constexpr FieldKind Kind = FieldKind::String;
    static std::string TypeName() { return "AudioClip"; }
    static Json Write(const AudioClip& c, const WriteContext&) { return c.name.empty() ? Json(nullptr) : Json(c.name); }
    static bool Read(AudioClip& c, const Json& j, ReadContext&) {
        if (j.is_null()) { c.name.clear(); return true; }
        if (!j.is_string()) return false;
        c.name = j.get<std::string>();
        return true;
    }
};

} // namespace fp
