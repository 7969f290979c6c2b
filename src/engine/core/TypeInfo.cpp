/*
 * Turns described objects into JSON and back by running through the accessors in their TypeInfo,
 * and keeps the map from type names to types. The codecs below handle vectors, colours, curves and
 * references. A reader returns false for a value of the wrong shape, and the field's setter then
 * adds the warning. Object references are resolved late: reading queues a fix-up in the
 * ReadContext, and RunFixups has to be called once the referenced objects exist.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <unordered_map>

namespace fp {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return "enum";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Color: return "Color";
    case FieldKind::Curve: return "Curve";
    case FieldKind::AssetRef: return "asset";
    case FieldKind::ObjectRef: return "object";
    case FieldKind::ComponentRef: return "component";
    case FieldKind::List: return "list";
    case FieldKind::Record: return "record";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// --- ReadContext --------------------------------------------------------------------------

std::string ReadContext::KeyPath(std::string_view key) const {
    // Names are joined with dots, while index keys attach directly: "items", "[2]" and "name" give
    // "items[2].name".
    std::string path;
    for (auto& k : _keys) {
        if (!path.empty() && k.front() != '[') path += '.';
        path += k;
    }
    if (!key.empty()) {
        if (!path.empty() && key.front() != '[') path += '.';
        path += key;
    }
    return path;
}

void ReadContext::Warn(std::string_view message) const {
    ++_warnings;
    const std::string where = KeyPath("");
    if (where.empty()) Log::Warning("{}: {}", source, message);
    else Log::Warning("{}: {}: {}", source, where, message);
}

void ReadContext::WarnKey(std::string_view key, std::string_view message) const {
    ++_warnings;
    Log::Warning("{}: {}: {}", source, KeyPath(key), message);
}

void ReadContext::RunFixups() {
    // The list is moved out before running, so a fix-up that calls Defer cannot disturb the loop.
    // What it adds waits for the next RunFixups.
    auto fixups = std::move(_fixups);
    _fixups.clear();
    for (auto& f : fixups) f();
}

// --- TypeInfo ----------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Walks the base chain starting with the type itself. Equal names count as the same type even
    // when the TypeInfo objects differ.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other || t->name == other.name) return true;
    return false;
}

Json TypeInfo::Write(const void* object, const WriteContext& ctx) const {
    Json j = Json::object();
    for (auto& f : fields) j[f.name] = f.get(object, ctx);
    return j;
}

void TypeInfo::Read(void* object, const Json& json, ReadContext& ctx) const {
    if (!json.is_object()) {
        ctx.Warn("expected an object of " + name + " fields");
        return;
    }
    // Driven by the keys in the JSON, so a field the file leaves out keeps its current value.
    for (auto& [key, value] : json.items()) {
        const FieldInfo* f = FindField(key);
        if (!f) {
            if (ctx.strictUnknownFields) ctx.WarnKey(key, "unknown field of " + name + ", ignored");
            continue;
        }
        f->set(object, value, ctx);
    }
}

// --- Registry ----------------------------------------------------------------------------

namespace {
std::unordered_map<std::string, const TypeInfo*>& Types() {
    // Built on first use, so the static registrars in other source files can register in any
    // initialization order.
    static std::unordered_map<std::string, const TypeInfo*> types;
    return types;
}
} // namespace

// Only the address is kept, so the TypeInfo must outlive the registry's use; those from TypeOf are
// function statics. A second type with the same name replaces the first.
void TypeRegistry::Register(const TypeInfo& type) { Types()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(std::string(name));
    return it == Types().end() ? nullptr : it->second;
}

// The order follows the hash map and is unspecified, so sort the result where order matters.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

// --- Codecs -------------------------------------------------------------------------------

static constexpr const char* kAxes[] = {"x", "y", "z", "w"};

// v must point to n consecutive floats, with n at most 4, the number of axis names.
Json WriteVector(const float* v, int n) {
    Json j = Json::object();
    for (int i = 0; i < n; ++i) j[kAxes[i]] = v[i];
    return j;
}

bool ReadVector(float* v, int n, const Json& j) {
    // Values are collected here first, so a bad component leaves v untouched.
    float out[4] = {};
    if (j.is_array()) {
        // An array has to give exactly n numbers, whereas an object may name only some axes.
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            const auto f = JsonFloat(j[i]);
            if (!f) return false;
            out[i] = *f;
        }
    } else if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(kAxes[i]);
            // A missing axis keeps its present value: {"y": 5} read into (1, 2, 3) gives (1, 5,
            // 3).
            if (it == j.end()) { out[i] = v[i]; continue; }
            const auto f = JsonFloat(*it);
            if (!f) return false;
            out[i] = *f;
        }
    } else {
        return false;
    }
    for (int i = 0; i < n; ++i) v[i] = out[i];
    return true;
}

Json FieldCodec<Color>::Write(const Color& c, const WriteContext&) { return Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

bool FieldCodec<Color>::Read(Color& c, const Json& j, ReadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return false;
        // Alpha starts at 255, so six digits mean opaque. "#FF8000" becomes 255, 128, 0, 255, or
        // about (1, 0.5, 0, 1) after the division.
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            char* end = nullptr;
            const std::string byte = s.substr(i * 2, 2);
            v[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
            // The parse has to use up both characters, so "1G" is refused instead of being read as
            // 1.
            if (end != byte.c_str() + 2) return false;
        }
        c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array()) {
        if (j.size() < 3 || j.size() > 4) return false;
        // An array of three numbers leaves alpha at 1.
        float v[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            const auto f = JsonFloat(j[i]);
            if (!f) return false;
            v[i] = *f;
        }
        c = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (j.is_object()) {
        // Works on a copy: channels not named keep their current value, and a bad one leaves c as
        // it was.
        Color out = c;
        float* ch[4] = {&out.r, &out.g, &out.b, &out.a};
        const char* names[4] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            const auto f = JsonFloat(*it);
            if (!f) return false;
            *ch[i] = *f;
        }
        c = out;
        return true;
    }
    return false;
}

Json FieldCodec<Curve>::Write(const Curve& c, const WriteContext&) {
    Json keys = Json::array();
    for (auto& k : c.Keys()) keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return Json{{"keys", keys}};
}

bool FieldCodec<Curve>::Read(Curve& c, const Json& j, ReadContext&) {
    // Both the {"keys": [...]} form that Write produces and a bare array of keys are accepted.
    const Json* keys = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) return false;
        keys = &*it;
    }
    if (!keys->is_array()) return false;
    std::vector<CurveKey> out;
    for (auto& k : *keys) {
        CurveKey key;
        if (k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number()) {
            // [time, value] pairs with flat tangents, handy for hand-written content
            const auto time = JsonFloat(k[0]), value = JsonFloat(k[1]);
            if (!time || !value) return false;
            key.time = *time;
            key.value = *value;
            // Tangents are taken only as a pair, so a lone third element is ignored.
            if (k.size() >= 4 && k[2].is_number() && k[3].is_number()) {
                const auto in = JsonFloat(k[2]), out = JsonFloat(k[3]);
                if (!in || !out) return false;
                key.inTangent = *in;
                key.outTangent = *out;
            }
        } else if (k.is_object()) {
            // An absent key counts as success and keeps the CurveKey default. Only a value that is
            // present but does not convert fails the read.
            auto num = [&](const char* n, float& v) {
                auto it = k.find(n);
                if (it == k.end()) return true;
                const auto f = JsonFloat(*it);
                if (!f) return false;
                v = *f;
                return true;
            };
            if (!num("time", key.time) || !num("value", key.value) || !num("inTangent", key.inTangent) || !num("outTangent", key.outTangent)) return false;
        } else {
            return false;
        }
        out.push_back(key);
    }
    // Reached only when every key was read, so a failed read leaves the old curve in place.
    c.SetKeys(std::move(out));
    return true;
}

Asset* ResolveAssetReference(const Json& j, std::string_view typeName, ReadContext& ctx, bool& ok) {
    // ok turns false only for JSON that is neither null nor a string. An unknown name still counts
    // as read: it warns here and yields null, so the caller does not warn a second time.
    ok = true;
    if (j.is_null()) return nullptr;
    if (!j.is_string()) { ok = false; return nullptr; }
    const std::string name = j.get<std::string>();
    if (name.empty()) return nullptr;
    Asset* a = ctx.resolveAsset ? ctx.resolveAsset(typeName, name) : nullptr;
    if (!a) {
        ctx.Warn("no " + std::string(typeName) + " asset named '" + name + "', reference left empty");
        return nullptr;
    }
    return a;
}

Json WriteAssetReference(const Asset* asset) { return asset ? Json(asset->Name()) : Json(nullptr); }
std::string AssetNameOf(const Asset* asset) { return asset ? asset->Name() : std::string(); }

Json WriteObjectReference(const GameObject* object, const WriteContext& ctx) {
    // A destroyed object is written as null, just like an empty reference.
    if (!object || !object->Alive()) return nullptr;
    // Clones refer to objects by instance id, which does not depend on names or on the place in
    // the hierarchy as a path does.
    if (ctx.mode == WriteMode::Clone) return Json{{"$id", object->InstanceId()}};
    return object->Path();
}

void ReadObjectReference(const Json& j, ReadContext& ctx, std::function<void(GameObject*)> assign) {
    if (j.is_null()) { assign(nullptr); return; }
    // Taken now because the key stack will have been popped by the time the fix-up runs.
    const std::string where = ctx.KeyPath("");
    if (j.is_object()) {
        auto it = j.find("$id");
        if (it == j.end() || !it->is_number_unsigned()) {
            ctx.Warn("object reference without an id");
            // Returns without calling assign, so the target keeps the value it had.
            return;
        }
        const uint64_t id = it->get<uint64_t>();
        // The fix-up holds ctx by reference, so the context must live until RunFixups, as must
        // whatever assign writes to. An id that resolves to nothing assigns null without a
        // warning.
        ctx.Defer([&ctx, id, assign = std::move(assign)] { assign(ctx.resolveId ? ctx.resolveId(id) : nullptr); });
        return;
    }
    // Callers must have ruled out other JSON types, since get throws on a value that is not a
    // string.
    const std::string path = j.get<std::string>();
    ctx.Defer([&ctx, path, where, assign = std::move(assign)] {
        GameObject* g = ctx.resolvePath ? ctx.resolvePath(path) : nullptr;
        if (!g) Log::Warning("{}: {}: no object at path '{}', reference left empty", ctx.source, where, path);
        assign(g);
    });
}

Component* FindComponentOfType(GameObject* object, const TypeInfo& type) {
    if (!object) return nullptr;
    // The first live component in the object's order wins, and one of a derived type matches as
    // well.
    for (auto& c : object->Components())
        if (c->Alive() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

} // namespace fp
