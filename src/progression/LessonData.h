// Frostpath: what a lesson card says and how long its confirm button waits.
#pragma once

#include "engine/core/TypeInfo.h"

#include <string>

namespace fp {

struct LessonData {
    FP_RECORD(LessonData)
    std::string Header;      // text key
    std::string Description; // text key
    float HoldingTime = 0;   // seconds before the confirm button can be pressed
    bool NeedToPause = true;
    static void Describe(TypeBuilder<LessonData>& t) {
        t.Field("Header", &LessonData::Header).Field("Description", &LessonData::Description)
            .Field("HoldingTime", &LessonData::HoldingTime).Field("NeedToPause", &LessonData::NeedToPause);
    }
};

} // namespace fp
