// Frostpath: the loading scene every trip passes through. It shows a card of the location ahead
// (name, description, picture), a hint, the load progress and, once the next scene is ready, a
// continue button; the first tap fades the curtain in and lets the next scene take over.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/Initializer.h"

#include <memory>
#include <string>
#include <vector>

namespace fp {

class Image;
class Text;

class SceneTransition : public Component {
    FP_TYPE(SceneTransition, Component)
public:
    // A location card.
    struct LocationsData {
        FP_RECORD(LocationsData)
        Initializer::SceneNames SceneName = Initializer::SceneNames::SCENE_01;
        std::string LocationNameCode;
        std::string LocationDescCode;
        std::string LocationBack; // the picture's sprite
        bool NeedToDownload = false;
        static void Describe(TypeBuilder<LocationsData>& t);
    };

    // Seconds of each curtain fade, and the wait before the load and before the activation.
    static constexpr float CurtainTime = 1.0f;
    // A held load stops at this progress.
    static constexpr float ReadyProgress = 0.9f;
    static const std::vector<std::string>& GeneralHints();
    static const std::vector<std::string>& ShopHints();

    // Bound to the continue button; only the first tap counts.
    void OnContinueButtonClick();

    const std::string& ToSceneName() const { return _toSceneName; }
    const std::string& HintShown() const { return _hintShown; }

    void Awake() override;
    void Start() override;

    static void Describe(TypeBuilder<SceneTransition>& t);

private:
    // Which locations are playable here: written once per installation, checked on every trip.
    void CheckLocationsAvailability();
    void ChooseHint();
    void StartLoading();
    Routine LoadRoutine();
    void ShowProgress(float progress);
    void ReleaseScene();
    const LocationsData* CardOf(const std::string& scene) const;

    Handle<GameObject> _continueButton;
    Handle<GameObject> _loadProgressBar;
    Handle<GameObject> _loadingWindow;
    std::vector<LocationsData> _gameLocationsList;
    Handle<Image> _loadProgressFiller;
    Handle<Image> _blackCurtain;
    Handle<Image> _locationBackground;
    Handle<Text> _loadProgressCounter;
    Handle<Text> _hintText;
    Handle<Text> _tapToContinueText;
    Handle<Text> _locationName;
    Handle<Text> _locationDesc;
    std::shared_ptr<AsyncOperation> _sceneLoader;
    std::string _fromSceneName;
    std::string _toSceneName;
    std::string _loadingString;
    std::vector<std::string> _hints;
    std::vector<std::string> _shopHints;
    std::string _hintShown;
    bool _isLoadClick = false;
};

} // namespace fp
