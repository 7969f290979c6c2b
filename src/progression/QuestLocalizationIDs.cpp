/*
 * Expands the key list into a table of names, through which a key becomes a string and then its
 * localized text.
 */
#include "progression/QuestLocalizationIDs.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"

#include <iterator>

namespace fp {

std::span<const EnumMember<QuestLocalizationIDs>> QuestLocalizationIDMembers() {
    static constexpr EnumMember<QuestLocalizationIDs> members[] = {
#define FP_QUEST_ID_ENTRY(name) {QuestLocalizationIDs::name, #name},
        FP_QUEST_LOCALIZATION_IDS(FP_QUEST_ID_ENTRY)
#undef FP_QUEST_ID_ENTRY
    };
    // Adding a key means raising the count too, or the build stops.
    static_assert(std::size(members) == QuestLocalizationIDsCount);
    return members;
}

std::string Localized(QuestLocalizationIDs key) { return Services::Localization().Get(std::string(EnumName(key))); }

} // namespace fp
