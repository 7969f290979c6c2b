// Frostpath engine: how a record's JSON text becomes the bytes of its file, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fp {

class IRecordEncoder {
public:
    virtual ~IRecordEncoder() = default;
    // The stored form of a record's compact JSON text.
    virtual std::string Encode(std::string_view json) = 0;
    // The JSON text back, or nothing when the stored bytes are damaged or were written otherwise.
    virtual std::optional<std::string> Decode(std::string_view stored) = 0;
    // True when Encode may run on several threads at once: a batch save then encodes its
    // records side by side.
    virtual bool ConcurrentEncode() const { return false; }
};

// Stores the JSON text as it is: the default before the game switches its encoding on.
class PlainRecordEncoder final : public IRecordEncoder {
public:
    std::string Encode(std::string_view json) override { return std::string(json); }
    std::optional<std::string> Decode(std::string_view stored) override { return std::string(stored); }
};

} // namespace fp
