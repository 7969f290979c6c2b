#include "foundation/LocalizationIDs.h"

#include "engine/core/Log.h"
#include "engine/runner/Services.h"

#include <array>
#include <unordered_map>

namespace fp {
namespace {

constexpr std::array<EnumMember<LocalizationIDs>, LocalizationIDsCount> kMembers = {{
#define FP_LOCALIZATION_ID_ENTRY(name, value) {LocalizationIDs::name, #name},
    FP_LOCALIZATION_IDS(FP_LOCALIZATION_ID_ENTRY)
#undef FP_LOCALIZATION_ID_ENTRY
}};

// ToKey indexes the table by value, which holds only while every value sits at its own index.
constexpr bool ValuesMatchIndices() {
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        if (static_cast<std::size_t>(kMembers[i].value) != i) return false;
    return true;
}
static_assert(ValuesMatchIndices(), "LocalizationIDs values must run 0, 1, 2... in declaration order");

} // namespace

std::span<const EnumMember<LocalizationIDs>> LocalizationIDMembers() { return kMembers; }

std::string_view ToKey(LocalizationIDs id) {
    const auto index = static_cast<int>(id);
    if (index < 0 || index >= LocalizationIDsCount) return {};
    return kMembers[static_cast<std::size_t>(index)].name;
}

std::optional<LocalizationIDs> LocalizationIDFromKey(std::string_view key) {
    // Content loading asks by name for every text field, so a hashed index beats a scan of 494.
    static const std::unordered_map<std::string_view, LocalizationIDs> byKey = [] {
        std::unordered_map<std::string_view, LocalizationIDs> map;
        map.reserve(kMembers.size());
        for (const auto& member : kMembers) map.emplace(member.name, member.value);
        return map;
    }();
    const auto it = byKey.find(key);
    if (it == byKey.end()) return std::nullopt;
    return it->second;
}

std::string Localize(LocalizationIDs id) {
    const std::string_view key = ToKey(id);
    if (key.empty()) {
        Log::Warning("Text key number {} names no LocalizationIDs member", static_cast<int>(id));
        return {};
    }
    return Services::Localization().Get(key);
}

} // namespace fp
