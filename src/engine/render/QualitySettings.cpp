/*
 * Finds the settings asset by name, or adds a default one on first use, so the static calls work
 * on one shared object.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace fp {

FP_REGISTER(QualitySettings);

QualitySettings& QualitySettings::Instance() {
    Content& content = Engine::Current().GetContent();
    if (auto* q = content.Find<QualitySettings>("QualitySettings")) return *q;
    auto q = std::make_unique<QualitySettings>();
    q->SetName("QualitySettings");
    return static_cast<QualitySettings&>(content.AddAsset(std::move(q)));
}

int QualitySettings::GetQualityLevel() { return Instance()._level; }

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    QualitySettings& q = Instance();
    // An empty name list gives 0 - 1 = -1, raised to 0 because clamp needs an upper bound not
    // below its lower one. With four names top is 3, so level 7 becomes 3.
    const int top = std::max(0, static_cast<int>(q._names.size()) - 1);
    if (level < 0 || level > top) Log::Warning("quality level {} does not exist; {} is used", level, std::clamp(level, 0, top));
    q._level = std::clamp(level, 0, top);
}

const std::vector<std::string>& QualitySettings::Names() { return Instance()._names; }

} // namespace fp
