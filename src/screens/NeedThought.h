// Frostpath: the survivor says when a need runs low: below a half, a quarter and nearly empty.
// The half thought comes back after the need rose above a half again; the other two are said
// once while this component lives. At most one thought of a need every MinimumTimeBetweenMessages.
#pragma once

#include "engine/core/Event.h"
#include "foundation/LocalizationIDs.h"
#include "foundation/SingletonBehaviour.h"
#include "player/NeedType.h"

#include <array>

namespace fp {

class NeedThought : public Component, public IEventable {
    FP_TYPE(NeedThought, Component)
public:
    static constexpr float StartLimitToShowNeedMessage = 0.5f;
    static constexpr float MiddleLimitToShowNeedMessage = 0.25f;
    static constexpr float EmptyLimitToShowNeedMessage = 0.05f;
    static constexpr float HighLimitValueToClearMessageFlag = 0.5f;
    static constexpr float MinimumTimeBetweenMessages = 10.0f;
    static constexpr int NeedCount = 4;

    enum class LimitType { Start = 0, Middle = 1, Empty = 2 };

    // Raised right after a need's below-a-quarter thought.
    static inline Event<NeedType> OnLowValue;

    // value: the need's normalized value.
    void OnChangeNeed(NeedType need, float value);
    // The text key of a need's thought at a level.
    static LocalizationIDs KeyOf(NeedType need, LimitType limit);

    bool WasShown(NeedType need, LimitType limit) const;

    void SetEvents() override;
    void ClearEvents() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<NeedThought>&) {}

private:
    struct NeedState {
        float lastThoughtTime = 0;
        std::array<bool, 3> shown{};
    };
    void TryToShow(NeedType need, LimitType limit);

    std::array<NeedState, NeedCount> _needs{};
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::NeedThought::LimitType, Start, Middle, Empty)
