// Frostpath: what one kind of breakable (a tree kind, rocks, crates, an animal) is made of:
// its name, its drops and their chances, its health, how long it takes to stand again, and
// which tool suits it.
#pragma once

#include "engine/core/Asset.h"
#include "items/Item.h"

#include <string>
#include <vector>

namespace fp {

class BreakableObjectSettings : public Asset {
    FP_TYPE(BreakableObjectSettings, Asset)
public:
    std::string ObjectName; // localization key shown on the bar
    std::vector<Item*> GivenItems;
    // Chance of each drop, parallel to GivenItems; fractions of 1.
    std::vector<float> GivenChances;
    float Health = 10;
    int RestoreHours = 1;
    ItemFilterType TargetCategory = ItemFilterType::None;
    // False: every held tool counts as the right one.
    bool NeedToCheckInstrument = true;
    Item* TargetIntrument = nullptr;
    float TargetDamage = 1;
    float OtherDamage = 1;
    int TargetInstrumentConditionLoss = 0;
    int OtherInstrumentConditionLoss = 0;

    // The drop a draw r in [0, 1] wins: the first entry whose running sum of chances reaches r;
    // none when the chances add up to less.
    Item* RollDrop(float r) const;
    // Whether the item in hand is the right tool for this kind.
    bool IsRightTool(const Item* held) const;

    // Drops and chances that do not pair up are cut to the pairs they share, with a log line.
    void OnLoaded() override;

    static void Describe(TypeBuilder<BreakableObjectSettings>& t);
};

} // namespace fp
