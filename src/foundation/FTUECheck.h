// Frostpath: the first-launch step of the boot scene. On the very first launch it asks once for
// advertising consent; then it loads the first real scene (the menu, or the tutorial scene the
// player is at).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace fp {

class Text;

class FTUECheck : public Component {
    FP_TYPE(FTUECheck, Component)
public:
    static constexpr float AnimationTime = 0.2f;
    static constexpr float LaterLaunchDelay = 0.5f;
    static constexpr const char* AcceptAdsKey = "AcceptAds";

    Handle<GameObject> _ftuePanel; // the consent panel, visible when the scene opens
    Handle<GameObject> _bonfire;   // shown once the panel is gone
    Handle<Text> _header;
    Handle<Text> _description;
    Handle<Text> _acceptText;
    std::shared_ptr<AsyncOperation> _sceneLoader;

    // 1 accepts personalised advertising; any other value declines. Only the first answer counts.
    void OnFTUEButtonClick(int choice);
    // Starts the held load of the first scene; LoadScene releases it.
    void LoadSceneDelay();
    void LoadScene();
    // The first scene by the tutorial record: the menu or a tutorial scene.
    static std::string FirstSceneName();

    // The advertising network's tracking-authorisation and consent answers.
    void OnTrackingNotDetermined();
    void OnTrackingRestricted();
    void OnTrackingDenied();
    void OnTrackingAuthorized();
    void OnConsentInfoUpdated(const std::string& consent);
    void OnFailedToUpdateConsentInfo(const std::string& error);

    bool IsFirstLaunch() const { return _firstLaunch; }

    void Awake() override;
    void Start() override;

    static void Describe(TypeBuilder<FTUECheck>& t);

private:
    void ShowPanelTexts();
    bool _firstLaunch = false;
};

// A consent panel button: passes its own designer-set choice to the scene's FTUECheck.
class FTUEChoiceButton : public Component {
    FP_TYPE(FTUEChoiceButton, Component)
public:
    int Choice = 1;
    Handle<FTUECheck> _check;
    void Click();
    static void Describe(TypeBuilder<FTUEChoiceButton>& t);
};

} // namespace fp
