/*
 * Builds the name table from the header's key list and uses it to turn a key into its text:
 * EnumName yields the member's name, and that name is what the localization service looks up.
 */
#include "progression/TutorialLocalizationIDs.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"

#include <iterator>

namespace fp {

std::span<const EnumMember<TutorialLocalizationIDs>> TutorialLocalizationIDMembers() {
    static constexpr EnumMember<TutorialLocalizationIDs> members[] = {
#define FP_TUTORIAL_ID_ENTRY(name) {TutorialLocalizationIDs::name, #name},
        FP_TUTORIAL_LOCALIZATION_IDS(FP_TUTORIAL_ID_ENTRY)
#undef FP_TUTORIAL_ID_ENTRY
    };
    // Stops the build when the list grows or shrinks without the hand-written count in the header.
    static_assert(std::size(members) == TutorialLocalizationIDsCount);
    return members;
}

std::string Localized(TutorialLocalizationIDs key) { return Services::Localization().Get(std::string(EnumName(key))); }

} // namespace fp
