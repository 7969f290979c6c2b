// Frostpath engine: the field registry. Every component, asset and record type declares its
// designer fields once; the same declaration loads content, encodes saved records, clones
// objects and writes the state dump.
//
//   class Bonfire : public Component {
//       FP_TYPE(Bonfire, Component)
//   public:
//       float _fuel = 10;
//       static void Describe(TypeBuilder<Bonfire>& t) { t.Field("_fuel", &Bonfire::_fuel); }
//   };
//   FP_REGISTER(Bonfire);   // in the .cpp, so scene files can name the type
#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Enum.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fp {

using Json = nlohmann::json;

class GameObject;
class Component;
class Asset;

enum class FieldKind { Bool, Int, Float, String, Enum, Vector2, Vector3, Color, Curve, AssetRef, ObjectRef, ComponentRef, List, Record };
std::string_view FieldKindName(FieldKind kind);

// How references are written: by path for content, saves and the dump; by instance id for clones.
enum class WriteMode { Content, Clone };

struct WriteContext {
    WriteMode mode = WriteMode::Content;
};

// Carries the file and key being read so every warning names them, and collects reference
// fix-ups that can only run once the whole scene or template exists.
class ReadContext {
public:
    std::string source;                                               // the file, for messages
    std::function<GameObject*(std::string_view path)> resolvePath;   // object paths in the scene/template
    std::function<GameObject*(uint64_t id)> resolveId;               // clones
    std::function<Asset*(std::string_view type, std::string_view name)> resolveAsset;
    bool strictUnknownFields = true;

    void Warn(std::string_view message) const;
    // A warning about a key: "<source>: <key path>: <message>".
    void WarnKey(std::string_view key, std::string_view message) const;

    void Defer(std::function<void()> fixup) { _fixups.push_back(std::move(fixup)); }
    void RunFixups();

    // The key path below the record being read, for messages.
    std::string KeyPath(std::string_view key) const;
    void PushKey(std::string key) { _keys.push_back(std::move(key)); }
    void PopKey() { _keys.pop_back(); }

    int WarningCount() const { return _warnings; }

private:
    std::vector<std::function<void()>> _fixups;
    std::vector<std::string> _keys;
    mutable int _warnings = 0;
};

struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::string typeName; // enum, asset, component or record type; element type for lists
    Json defaultValue;    // as written, from a default-constructed object
    std::function<Json(const void* object, const WriteContext&)> get;
    // Reads into the field; on a wrong type warns and leaves the field as it was.
    std::function<void(void* object, const Json& value, ReadContext&)> set;
};

class TypeInfo {
public:
    enum class Category { Record, Component, Asset };

    std::string name;
    Category category = Category::Record;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;                                  // base fields first
    std::map<std::string, std::function<void(void*)>, std::less<>> methods; // named calls (Invoke, animation events)
    std::function<std::unique_ptr<Object>()> create;                // components and assets

    const FieldInfo* FindField(std::string_view fieldName) const;
    bool IsA(const TypeInfo& other) const;

    // All fields of an object of this type, as JSON.
    Json Write(const void* object, const WriteContext& ctx = {}) const;
    // Fills fields from a JSON object: unknown keys and wrong types warn and keep defaults.
    void Read(void* object, const Json& json, ReadContext& ctx) const;
};

// Types that scene, template and asset files can name.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

template <class T>
const TypeInfo& TypeOf();

template <class T>
concept Described = requires { T::TypeName; };

// ---------------------------------------------------------------------------------------------
// Codecs: one per field type.

template <class T, class Enable = void>
struct FieldCodec; // no codec: the Field() call below fails to compile for that type

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static std::string TypeName() { return "bool"; }
    static Json Write(const bool& v, const WriteContext&) { return v; }
    static bool Read(bool& v, const Json& j, ReadContext&) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind Kind = FieldKind::Int;
    static std::string TypeName() { return "int"; }
    static Json Write(const T& v, const WriteContext&) { return v; }
    static bool Read(T& v, const Json& j, ReadContext&) {
        const auto value = JsonInteger<T>(j);
        if (!value) return false;
        v = *value;
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static std::string TypeName() { return "float"; }
    static Json Write(const T& v, const WriteContext&) { return v; }
    static bool Read(T& v, const Json& j, ReadContext&) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
    static std::string TypeName() { return "string"; }
    static Json Write(const std::string& v, const WriteContext&) { return v; }
    static bool Read(std::string& v, const Json& j, ReadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> {
    static constexpr FieldKind Kind = FieldKind::Enum;
    static std::string TypeName() { return "enum"; }
    static Json Write(const E& v, const WriteContext&) { return EnumToString(v); }
    static bool Read(E& v, const Json& j, ReadContext&) {
        if (j.is_string()) {
            auto e = EnumFromName<E>(j.get<std::string>());
            if (!e) return false;
            v = *e;
            return true;
        }
        if (j.is_number_integer()) { // older files and hand-written content may store the number
            const auto n = JsonInteger<std::underlying_type_t<E>>(j);
            if (!n) return false;
            v = static_cast<E>(*n);
            return true;
        }
        return false;
    }
};

Json WriteVector(const float* v, int n);
bool ReadVector(float* v, int n, const Json& j);

template <>
struct FieldCodec<Vector2> {
    static constexpr FieldKind Kind = FieldKind::Vector2;
    static std::string TypeName() { return "Vector2"; }
    static Json Write(const Vector2& v, const WriteContext&) { return WriteVector(&v.x, 2); }
    static bool Read(Vector2& v, const Json& j, ReadContext&) { return ReadVector(&v.x, 2, j); }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr FieldKind Kind = FieldKind::Vector3;
    static std::string TypeName() { return "Vector3"; }
    static Json Write(const Vector3& v, const WriteContext&) { return WriteVector(&v.x, 3); }
    static bool Read(Vector3& v, const Json& j, ReadContext&) { return ReadVector(&v.x, 3, j); }
};

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind Kind = FieldKind::Color;
    static std::string TypeName() { return "Color"; }
    static Json Write(const Color& c, const WriteContext&);
    // Accepts {"r","g","b","a"}, [r, g, b(, a)] or "#RRGGBB(AA)".
    static bool Read(Color& c, const Json& j, ReadContext&);
};

template <>
struct FieldCodec<Curve> {
    static constexpr FieldKind Kind = FieldKind::Curve;
    static std::string TypeName() { return "Curve"; }
    static Json Write(const Curve& c, const WriteContext&);
    static bool Read(Curve& c, const Json& j, ReadContext&);
};

// Assets are shared designer data that live as long as the content: fields hold plain pointers.
Asset* ResolveAssetReference(const Json& j, std::string_view typeName, ReadContext& ctx, bool& ok);
Json WriteAssetReference(const Asset* asset);
std::string AssetNameOf(const Asset* asset);

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr FieldKind Kind = FieldKind::AssetRef;
    static std::string TypeName() { return std::string(T::TypeName); }
    static Json Write(T* const& v, const WriteContext&) { return WriteAssetReference(v); }
    static bool Read(T*& v, const Json& j, ReadContext& ctx) {
        bool ok = true;
        Asset* a = ResolveAssetReference(j, T::TypeName, ctx, ok);
        if (!ok) return false;
        v = dynamic_cast<T*>(a);
        if (a && !v) {
            ctx.Warn(std::string("asset '") + AssetNameOf(a) + "' is not a " + std::string(T::TypeName));
            return false;
        }
        return true;
    }
};

// Object references: a path from the scene root ("Systems/Save System") or, in a template,
// from the template's root ("" is the root itself). A path that names nothing warns and
// leaves the reference empty.
Json WriteObjectReference(const GameObject* object, const WriteContext& ctx);
void ReadObjectReference(const Json& j, ReadContext& ctx, std::function<void(GameObject*)> assign);
Component* FindComponentOfType(GameObject* object, const TypeInfo& type);

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_same_v<T, GameObject>>> {
    static constexpr FieldKind Kind = FieldKind::ObjectRef;
    static std::string TypeName() { return "GameObject"; }
    static Json Write(const Handle<T>& v, const WriteContext& ctx) { return WriteObjectReference(v.Get(), ctx); }
    static bool Read(Handle<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_null() && !j.is_string() && !j.is_object()) return false;
        Handle<T>* target = &v;
        ReadObjectReference(j, ctx, [target](GameObject* g) { *target = Handle<T>(g); });
        return true;
    }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind Kind = FieldKind::ComponentRef;
    static std::string TypeName() { return std::string(T::TypeName); }
    static Json Write(const Handle<T>& v, const WriteContext& ctx);
    static bool Read(Handle<T>& v, const Json& j, ReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static std::string TypeName() { return FieldCodec<T>::TypeName(); }
    static Json Write(const std::vector<T>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static bool Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return false;
        // Size first: reference fix-ups keep pointers into the elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushKey("[" + std::to_string(i) + "]");
            if (!FieldCodec<T>::Read(v[i], j[i], ctx)) ctx.WarnKey("", "wrong type for a " + TypeName() + " element, default kept");
            ctx.PopKey();
        }
        return true;
    }
};

// Fixed-size arrays (flags per need type...): a JSON array of exactly N elements.
template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static std::string TypeName() { return FieldCodec<T>::TypeName(); }
    static Json Write(const std::array<T, N>& v, const WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
    static bool Read(std::array<T, N>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array() || j.size() != N) return false;
        for (std::size_t i = 0; i < N; ++i) {
            ctx.PushKey("[" + std::to_string(i) + "]");
            if (!FieldCodec<T>::Read(v[i], j[i], ctx)) ctx.WarnKey("", "wrong type for a " + TypeName() + " element, default kept");
            ctx.PopKey();
        }
        return true;
    }
};

// std::vector<bool> hands out proxies, not references, so it gets its own codec.
template <>
struct FieldCodec<std::vector<bool>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static std::string TypeName() { return "bool"; }
    static Json Write(const std::vector<bool>& v, const WriteContext&) {
        Json a = Json::array();
        for (bool e : v) a.push_back(e);
        return a;
    }
    static bool Read(std::vector<bool>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return false;
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            if (j[i].is_boolean()) v[i] = j[i].get<bool>();
            else ctx.WarnKey("[" + std::to_string(i) + "]", "wrong type for a bool element, default kept");
        }
        return true;
    }
};

// Nested records: any type with a TypeName and (optionally) a Describe.
template <class T>
struct FieldCodec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
    static constexpr FieldKind Kind = FieldKind::Record;
    static std::string TypeName() { return std::string(T::TypeName); }
    static Json Write(const T& v, const WriteContext& ctx) { return TypeOf<T>().Write(&v, ctx); }
    static bool Read(T& v, const Json& j, ReadContext& ctx) {
        if (!j.is_object()) return false;
        TypeOf<T>().Read(&v, j, ctx);
        return true;
    }
};

// ---------------------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        using Codec = FieldCodec<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::Kind;
        f.typeName = Codec::TypeName();
        f.get = [member](const void* o, const WriteContext& ctx) { return Codec::Write(static_cast<const T*>(o)->*member, ctx); };
        f.set = [member, fname = f.name, tname = f.typeName](void* o, const Json& j, ReadContext& ctx) {
            M& target = static_cast<T*>(o)->*member;
            ctx.PushKey(fname);
            if (!Codec::Read(target, j, ctx)) ctx.WarnKey("", "expected " + tname + ", default kept");
            ctx.PopKey();
        };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if (_defaults) f.defaultValue = Codec::Write(_defaults->*member, WriteContext{});
        }
        Replace(std::move(f));
        return *this;
    }

    // A value the object keeps outside its fields (or works out), shown in the state dump. It is
    // never read back: a file or a clone that carries it leaves the object as it is.
    template <class R>
    TypeBuilder& ReadOnly(std::string name, R (T::*getter)() const) {
        using Codec = FieldCodec<std::decay_t<R>>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec::Kind;
        f.typeName = Codec::TypeName();
        f.get = [getter](const void* o, const WriteContext& ctx) { return Codec::Write((static_cast<const T*>(o)->*getter)(), ctx); };
        f.set = [](void*, const Json&, ReadContext&) {};
        Replace(std::move(f));
        return *this;
    }

    // A named call on the type, reachable by Invoke("Name", delay) and animation events.
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        _info.methods[std::move(name)] = [method](void* o) { (static_cast<T*>(o)->*method)(); };
        return *this;
    }

    // Sets the default for the state dump and reference documentation when the member's
    // initialiser is not what designers see (rarely needed).
    const T* Defaults() const { return _defaults; }

    // Internal: set by TypeOf.
    void SetDefaults(const T* d) { _defaults = d; }

private:
    void Replace(FieldInfo f) {
        for (auto& existing : _info.fields)
            if (existing.name == f.name) { existing = std::move(f); return; }
        _info.fields.push_back(std::move(f));
    }
    TypeInfo& _info;
    const T* _defaults = nullptr;
};

namespace detail {
template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };
template <class T>
concept HasSuper = requires { typename T::Super; };

template <class T, class B>
void InheritFields(TypeInfo& info) {
    const TypeInfo& base = TypeOf<B>();
    info.base = &base;
    for (const FieldInfo& bf : base.fields) {
        FieldInfo f = bf;
        f.get = [g = bf.get](const void* o, const WriteContext& ctx) { return g(static_cast<const B*>(static_cast<const T*>(o)), ctx); };
        f.set = [s = bf.set](void* o, const Json& j, ReadContext& ctx) { s(static_cast<B*>(static_cast<T*>(o)), j, ctx); };
        info.fields.push_back(std::move(f));
    }
    for (auto& [name, m] : base.methods)
        info.methods[name] = [m](void* o) { m(static_cast<B*>(static_cast<T*>(o))); };
}
} // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = std::string(T::TypeName);
        if constexpr (std::is_base_of_v<Component, T>) t.category = TypeInfo::Category::Component;
        else if constexpr (std::is_base_of_v<Asset, T>) t.category = TypeInfo::Category::Asset;
        if constexpr (detail::HasSuper<T>) {
            if constexpr (Described<typename T::Super>) detail::InheritFields<T, typename T::Super>(t);
        }
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] { return std::unique_ptr<Object>(new T()); };
        if constexpr (detail::HasDescribe<T>) {
            TypeBuilder<T> b(t);
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                const T defaults{};
                b.SetDefaults(&defaults);
                T::Describe(b);
            } else {
                T::Describe(b);
            }
        }
        return t;
    }();
    return info;
}

namespace detail {
struct Registrar {
    explicit Registrar(const TypeInfo& t) { TypeRegistry::Register(t); }
};
} // namespace detail

} // namespace fp

// Inside a class that derives from Object (or a record type): its name and base for the registry.
#define FP_TYPE(T, B)                                                                  \
public:                                                                                \
    using Super = B;                                                                   \
    static constexpr std::string_view TypeName = #T;                                   \
    static const ::fp::TypeInfo& StaticType() { return ::fp::TypeOf<T>(); }            \
    const ::fp::TypeInfo& Type() const override { return ::fp::TypeOf<T>(); }          \
                                                                                       \
public:

// Inside a plain record (saved data, nested designer data): its name for the registry.
#define FP_RECORD(T)                                                                   \
public:                                                                                \
    static constexpr std::string_view TypeName = #T;                                   \
                                                                                       \
public:

// In a .cpp: makes the type known to content files by its name.
#define FP_REGISTER(T) static const ::fp::detail::Registrar FP_PP_CAT(fpRegistrar_, __LINE__){::fp::TypeOf<T>()}
