/*
 * Turns JSON text into a value tree, or into an error that says where reading stopped.
 * ParseJsonText hands the text to the library's event parser, which calls the builder once per
 * value, key and bracket. The builder writes straight into the caller's root and keeps a stack of
 * the open containers, whose size is the nesting depth. A callback that returns false ends the
 * parse, and the position, message and last key left in the builder then fill the JsonTextError.
 */
#include "engine/core/JsonText.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace fp {
namespace {

using Json = nlohmann::json;

// Builds the value like the library's own reader, but counts the nesting and remembers the last
// key, so a fault can be placed and a deep file refused before anything recurses over it.
class BoundedBuilder {
public:
    explicit BoundedBuilder(Json& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Json::number_integer_t v) { return Add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Add(v); }
    bool string(Json::string_t& v) { return Add(std::move(v)); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        _key = std::move(k);
        _lastKey = _key;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        _failedAt = position;
        _message = e.what();
        return false;
    }

    std::size_t failedAt() const { return _failedAt; }
    const std::string& message() const { return _message; }
    const std::string& lastKey() const { return _lastKey; }

private:
    // Stores a value where the parse now stands: as the root when no container is open, else in
    // the innermost one. The returned address is that of the stored value, not of the argument, so
    // Open can push it and later values land inside the tree.
    Json* Place(Json&& v) {
        if (_open.empty()) {
            _root = std::move(v);
            return &_root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            // Growing the array may move its earlier elements, but those are closed and _open
            // holds no pointer to them.
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json& slot = parent[_key]; // a repeated key keeps its last value, as the library does
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        // Tested before the push, so 256 open containers are accepted and the 257th is refused.
        // _failedAt stays npos on this path.
        if (_open.size() >= kMaxJsonDepth) {
            _message = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        _open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    Json& _root;
    std::vector<Json*> _open; // the containers being filled; a parent never grows while a child is open
    std::string _key;
    std::string _lastKey;
    std::size_t _failedAt = std::string::npos;
    std::string _message;
};

} // namespace

std::optional<float> JsonFloat(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // The range is checked before the cast because converting a double beyond float's range is
    // undefined: 1e39 gives nothing, while 0.1 is rounded to a near float.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

std::string JsonTextError::Place() const {
    std::string out = line > 0 ? "line " + std::to_string(line) : std::string();
    if (!key.empty()) out += (out.empty() ? "key '" : ", key '") + key + "'";
    return out.empty() ? "the start" : out;
}

std::string JsonTextError::Describe() const { return Place() + ": " + message; }

std::optional<Json> ParseJsonText(std::string_view text, JsonTextError& error, bool allowComments) {
    // Clears what an earlier call left, so a reused error is empty after a success.
    error = {};
    Json root;
    BoundedBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, /*strict=*/true, allowComments);
        if (!ok) error.message = builder.message().empty() ? "not valid JSON" : builder.message();
    } catch (const std::bad_alloc&) {
        error.message = "too large to read";
    } catch (const std::exception& e) {
        error.message = e.what();
    }
    if (ok) return root;
    // The nesting check knows no position; its last key still places it.
    if (builder.failedAt() != std::string::npos) {
        // The reported position can lie past the end when the text breaks off, so it is capped to
        // keep the count inside the text.
        const std::size_t stoppedAt = std::min(builder.failedAt(), text.size());
        error.line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(stoppedAt), '\n'));
    }
    error.key = builder.lastKey();
    if (error.key.size() > 80) error.key = error.key.substr(0, 80) + "...";
    return std::nullopt;
}

} // namespace fp
