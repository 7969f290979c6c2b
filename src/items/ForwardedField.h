// Frostpath: a state-dump field whose value now lives on another component. It keeps an old dump
// key readable where it was: written from its reader, never set from data (setting it warns and
// names the component that owns the value).
#pragma once

#include "engine/core/TypeInfo.h"

#include <functional>
#include <string>

namespace fp {

template <class V>
struct ForwardedField {
    std::function<V()> read;
    const char* owner = "";
};

template <class V>
struct FieldCodec<ForwardedField<V>> {
    static constexpr FieldKind Kind = FieldCodec<V>::Kind;
    static std::string TypeName() { return FieldCodec<V>::TypeName(); }
    static Json Write(const ForwardedField<V>& f, const WriteContext& ctx) { return FieldCodec<V>::Write(f.read ? f.read() : V{}, ctx); }
    static bool Read(ForwardedField<V>& f, const Json&, ReadContext& ctx) {
        ctx.WarnKey("", std::string("only shown here: set it on ") + f.owner + ", ignored");
        return true;
    }
};

} // namespace fp
