#include "world/BuildingHandler.h"

#include "engine/core/Log.h"

namespace fp {

FP_REGISTER(BuildingHandler);

void BuildingHandler::Describe(TypeBuilder<BuildingHandler>& t) {
    t.Field("_type", &BuildingHandler::_type);
    t.Field("_isBuildingMode", &BuildingHandler::_isBuildingMode);
    t.Field("_builtCount", &BuildingHandler::_builtCount);
}

void BuildingHandler::EnableBuildingMode(BuildingTypes type) {
    _type = type;
    _isBuildingMode = true;
}

void BuildingHandler::OnBuild() {
    if (!_isBuildingMode) return;
    ++_builtCount;
    Log::Info("Built {}", EnumName(_type));
    _isBuildingMode = false;
}

} // namespace fp
