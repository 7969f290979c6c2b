// Frostpath engine: the graphics quality level the drawing backend scales its work by. It is a
// settings asset ("QualitySettings"), so content may name the levels and the state dump shows
// the current one; without such an asset the defaults below stand in.
#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace fp {

class QualitySettings : public Asset {
    FP_TYPE(QualitySettings, Asset)
public:
    static int GetQualityLevel();
    // Clamped to the named levels. The expensive changes (shadow maps, anti-aliasing) are the
    // backend's to apply; headless runs only record the level.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& Names();

    std::vector<std::string> _names{"Low", "Middle", "High", "Ultra"};
    int _level = 1;

    static void Describe(TypeBuilder<QualitySettings>& t) {
        t.Field("_names", &QualitySettings::_names).Field("_level", &QualitySettings::_level);
    }

private:
    static QualitySettings& Instance();
};

} // namespace fp
