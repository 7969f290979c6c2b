// Frostpath: the window that asks to download a location's data before travelling there. The load
// button works only with a connection; loading shows the bar and its percent and asks to keep the
// connection on. Back leaves the window for the main menu.
#pragma once

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace fp {

class Button;
class Image;
class Text;

class DownloadWindow : public Component {
    FP_TYPE(DownloadWindow, Component)
public:
    static constexpr float PopTime = 0.3f;
    static constexpr float SwapDelay = 0.4f;
    static constexpr float LockedAlpha = 0.4f;

    // Opens the window for the scene whose data is missing.
    void Init(const std::string& name);
    // Bound to the window's buttons.
    void OnLoadButtonClicked();
    void OnReturnButtonClicked();

    bool IsOpen() const;
    bool IsLoading() const { return _isLoading; }
    const std::string& TargetScene() const { return _targetScene; }

    void Awake() override;
    // The load button follows the connection until loading starts.
    void Update() override;
    static void Describe(TypeBuilder<DownloadWindow>& t);

    Handle<GameObject> _window;
    Handle<GameObject> _loadingBar;
    Handle<Image> _loadingFiller;
    Handle<Button> _loadButton;
    Handle<Text> _header;
    Handle<Text> _loadingCounter;
    Handle<Text> _desc;
    Handle<Text> _loading;
    Handle<Text> _back;
    Handle<Text> _dontTurnOff;

private:
    void SetLoadButtonInteractable(bool on);

    std::string _targetScene;
    bool _isLoading = false;
    std::vector<RoutineHandle> _routines; // the load button's swap, stopped when the window closes
};

} // namespace fp
