// The test panel's daily-reward button reaches the calendar from here: foundation, where the
// panel lives, cannot include progression.
#include "foundation/TestUIButtons.h"
#include "progression/DailyReward.h"

namespace fp {
namespace {
const bool linked = (TestUIButtons::DateSkip = &DailyReward::TestDecreasePreviousDay, true);
} // namespace
} // namespace fp
