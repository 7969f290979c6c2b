// Frostpath: the text keys of the story: the journal's labels, three keys per quest (its short
// line, its full text and its completion line, for quests 1 to 23), the quest notes' headers and
// texts, and the return-to-location lines. A member's name is its key in the "Localization"
// table; the order is the catalogue's, so a member's value never changes. Quests name their texts
// by these key strings in their data.
#pragma once

#include "engine/core/Enum.h"

#include <span>
#include <string>

// clang-format off
#define FP_QUEST_LOCALIZATION_IDS(X) \
    X(Quest_Journal) X(Quest_CurrentQuest) X(Quest_CloseJournal) \
    X(Quest_1_Short) X(Quest_1_Full) X(Quest_1_Complete) \
    X(Quest_2_Short) X(Quest_2_Full) X(Quest_2_Complete) \
    X(Quest_3_Short) X(Quest_3_Full) X(Quest_3_Complete) \
    X(Quest_4_Short) X(Quest_4_Full) X(Quest_4_Complete) \
    X(Quest_5_Short) X(Quest_5_Full) X(Quest_5_Complete) \
    X(Quest_6_Short) X(Quest_6_Full) X(Quest_6_Complete) \
    X(Quest_7_Short) X(Quest_7_Full) X(Quest_7_Complete) \
    X(Quest_8_Short) X(Quest_8_Full) X(Quest_8_Complete) \
    X(Quest_9_Short) X(Quest_9_Full) X(Quest_9_Complete) \
    X(Quest_10_Short) X(Quest_10_Full) X(Quest_10_Complete) \
    X(Quest_11_Short) X(Quest_11_Full) X(Quest_11_Complete) \
    X(Quest_12_Short) X(Quest_12_Full) X(Quest_12_Complete) \
    X(Quest_13_Short) X(Quest_13_Full) X(Quest_13_Complete) \
    X(Quest_14_Short) X(Quest_14_Full) X(Quest_14_Complete) \
    X(Quest_15_Short) X(Quest_15_Full) X(Quest_15_Complete) \
    X(Quest_16_Short) X(Quest_16_Full) X(Quest_16_Complete) \
    X(Quest_17_Short) X(Quest_17_Full) X(Quest_17_Complete) \
    X(Quest_18_Short) X(Quest_18_Full) X(Quest_18_Complete) \
    X(Quest_19_Short) X(Quest_19_Full) X(Quest_19_Complete) \
    X(Quest_20_Short) X(Quest_20_Full) X(Quest_20_Complete) \
    X(Quest_21_Short) X(Quest_21_Full) X(Quest_21_Complete) \
    X(Quest_22_Short) X(Quest_22_Full) X(Quest_22_Complete) \
    X(Quest_23_Short) X(Quest_23_Full) X(Quest_23_Complete) \
    X(QuestItem_FathersStarterNote_Header) X(QuestItem_FathersStarterNote_Desc) \
    X(QuestItem_StationNoteScene03_Header) X(QuestItem_StationNoteScene03_Desc) \
    X(QuestItem_NoteOnKPP_Header) X(QuestItem_NoteOnKPP_Desc) \
    X(Quest_NotTargetScene) X(Quest_ReturnToTargetScene)
// clang-format on

namespace fp {

enum class QuestLocalizationIDs : int {
#define FP_QUEST_ID_MEMBER(name) name,
    FP_QUEST_LOCALIZATION_IDS(FP_QUEST_ID_MEMBER)
#undef FP_QUEST_ID_MEMBER
};
inline constexpr int QuestLocalizationIDsCount = 80;
std::span<const EnumMember<QuestLocalizationIDs>> QuestLocalizationIDMembers();
// The key's text in the current language (the key itself where the table lacks it).
std::string Localized(QuestLocalizationIDs key);

} // namespace fp

template <>
struct fp::EnumTraits<fp::QuestLocalizationIDs> {
    static constexpr bool Defined = true;
    static std::span<const ::fp::EnumMember<fp::QuestLocalizationIDs>> Members() { return ::fp::QuestLocalizationIDMembers(); }
};
