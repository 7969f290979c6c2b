// Frostpath: building placement. The player hub enters, cancels and approves building mode; the
// placement preview and the buildings come with the world objects.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"

namespace fp {

enum class BuildingTypes { Bonfire = 0, Shelter = 1, SmallContainer = 2, LargeContainer = 3 };

class BuildingHandler : public Component {
    FP_TYPE(BuildingHandler, Component)
public:
    void EnableBuildingMode(BuildingTypes type);
    void DisableBuildingMode() { _isBuildingMode = false; }
    // Whether the preview stands on a valid place.
    bool IsReadyToBuild() const { return _isBuildingMode && _isPlaceValid; }
    // Places the building of the current type once, and ends building mode.
    void OnBuild();
    void SetEvents() {}
    void ClearEvents() {}

    bool IsBuildingMode() const { return _isBuildingMode; }
    BuildingTypes CurrentType() const { return _type; }
    int BuiltCount() const { return _builtCount; }
    // Tests and the preview set whether the place is valid.
    void SetPlaceValid(bool valid) { _isPlaceValid = valid; }

    static void Describe(TypeBuilder<BuildingHandler>& t);

private:
    BuildingTypes _type = BuildingTypes::Bonfire;
    bool _isBuildingMode = false;
    bool _isPlaceValid = true;
    int _builtCount = 0;
};

} // namespace fp

FP_ENUM_NAMES(fp::BuildingTypes, Bonfire, Shelter, SmallContainer, LargeContainer)
