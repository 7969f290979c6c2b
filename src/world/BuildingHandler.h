// Frostpath: placing a crafted structure. The preview follows the point the building look-ray
// finds, stands at the ground's slope, turns with the rotate button and shows whether the spot
// is free; confirming (through the player hub and the craft) builds the real structure where
// the preview stood. Opening the inventory or the shop, a pause, the cancel button or walking
// far away ends placing.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

#include <string>
#include <vector>

namespace fp {

class BuildingControlView;
class BuildingDummy;
class Vision;

enum class BuildingTypes { Bonfire = 0, Shelter = 1, SmallContainer = 2, LargeContainer = 3 };

class BuildingHandler : public Component, public IPausable {
    FP_TYPE(BuildingHandler, Component)
public:
    static constexpr float Sensivity = 8.0f;                      // degrees a frame at rotate speed 1
    static constexpr float DistanceToDisableBuildingMode = 180.0f; // squared
    static constexpr float BuildingModeTimerToDisable = 4.0f;      // seconds before walking away cancels
    static constexpr float FollowFactor = 0.3f;
    static constexpr float TurnFactor = 0.2f;

    static inline Event<> OnStartBuilding;
    static inline Event<> OnCancelBuilding;

    void EnableBuildingMode(BuildingTypes type);
    // Whether the preview stands on a valid place.
    bool IsReadyToBuild() const;
    // Builds the structure where the preview stands, then ends placing.
    void OnBuild();
    // Ends placing and gives the player back the look-rays and the buttons.
    void OnCancel();
    void OnStartRotate() { _isRotating = true; }
    void OnStopRotate() { _isRotating = false; }

    void Pause() override { OnCancel(); }
    void Resume() override {}
    // Called by the player hub's own SetEvents and ClearEvents.
    void SetEvents();
    void ClearEvents();
    void SetView(BuildingControlView* view);

    bool IsBuildingMode() const { return _isBuildingModeActive; }
    BuildingTypes CurrentType() const { return _currentBuildingType; }
    BuildingDummy* CurrentDummy() const { return _currentDummy.Get(); }
    GameObject* LastBuilt() const { return _lastBuilt.Get(); }
    int BuiltCount() const { return _builtCount; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<BuildingHandler>& t);

private:
    // Placing off, the building ray off, the buttons hidden and the preview gone.
    void DisableBuildingMode();
    const std::string* TemplateOf(const std::vector<std::string>& templates) const;
    float RealTime() const;

    std::vector<std::string> _buildedObjectsTemplates;
    std::vector<std::string> _buildedObjectsDummiesTemplates;

    Handle<BuildingDummy> _currentDummy;
    Handle<BuildingControlView> _view;
    Handle<Vision> _vision;
    Handle<Transform> _rotationDummy;
    Handle<GameObject> _lastBuilt;
    BuildingTypes _currentBuildingType = BuildingTypes::Bonfire;
    bool _isBuildingModeActive = false;
    float _targetYaw = 0;
    bool _isRotating = false;
    float _rotateSpeed = 1;
    float _buildingModeActivateTime = 0;
    int _builtCount = 0;
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::BuildingTypes, Bonfire, Shelter, SmallContainer, LargeContainer)
