// Frostpath: the main menu, the hub between games. It continues the saved game, starts a new one
// (asking first when that wipes a save, with the choice of the tutorial), opens the settings and
// the about window, links the players' chat, takes the players' mail and quits; Escape asks to
// quit. It shows the news the remote configuration serves, and the one-time update notice in its
// place when asked. While adverts are on it offers their removal once the store answers; a saved
// location whose data is not installed is offered for download instead of a trip that cannot
// arrive. The menu has no scene clock or pause: it starts its own trips.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class AboutGameWindow;
class ConfirmationWindow;
class DownloadWindow;
class Image;
class SettingsUI;
class Text;
class WarningVersionWindow;

class MainMenuUI : public Component {
    FP_TYPE(MainMenuUI, Component)
public:
    static constexpr float AnimationTime = 0.4f;
    static constexpr float CurtainTime = 1.0f;
    static constexpr float NewsDelay = 5.0f;
    static constexpr float RemoveAdsRetry = 1.0f;
    // Remote text is shown as it is written, never as markup, and never longer than this.
    static constexpr std::size_t NewsMaxCharacters = 280;
    static constexpr const char* NoNews = "empty";
    // 1 at menu start shows the update notice once.
    static constexpr const char* CheckItIsUpdatedVersion = "CheckItIsUpdatedVersion";

    // Removal of adverts bought in the menu: currency, price, type, place, cart.
    static inline Event<std::string, int, std::string, std::string, std::string> OnBuyRemoveAds;

    void NewGameClick();
    void LoadGameClick();
    void ExitClick();
    void OnChatButtonClick();
    // Opens the settings screen over the menu; it shows the menu again when left.
    void SettingsClick();
    void AboutCLick();
    // Buys the removal of adverts through the store; the button leaves once it is bought.
    void OnRemoveAdsButtonClick();
    // Slides the menu in (also when a side window closes).
    void Show();
    // Slides it out for a side window, the settings or a trip.
    void Hide();

    bool MenuIsOpen() const { return _menuIsOpen; }
    // The scene the last trip went to (empty before one).
    const std::string& NextSceneName() const { return _nextSceneName; }
    bool NewsShown() const;
    bool IsRemoveAdsOffered() const { return _isRemoveAdsOffered; }

    // The news as the menu shows it: control characters dropped, broken UTF-8 skipped, cut to
    // NewsMaxCharacters with an ellipsis.
    static std::string PlainNews(std::string_view remote);

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<MainMenuUI>& t);

    Handle<ConfirmationWindow> _confirmationWindow;
    Handle<GameObject> _loadGameButton;
    Handle<Text> _versionText;
    Handle<SettingsUI> _settingsUI;
    Handle<AboutGameWindow> _about;
    Handle<WarningVersionWindow> _warningVersion;
    Handle<GameObject> _gameNameHeader;
    Handle<GameObject> _newGameButtonTransform;
    Handle<GameObject> _settingsButtonTransform;
    Handle<GameObject> _aboutButtonTransform;
    Handle<GameObject> _exitButtonTransform;
    Handle<GameObject> _chatButton;
    Handle<GameObject> _feedbackButton;
    Handle<GameObject> _removeAdsButtonTransform;
    Handle<Text> _removeAdsPriceText;
    Handle<DownloadWindow> _downloadWindow;
    std::string _paymentBlockerTemplate = "Payment Blocker";
    Handle<GameObject> _newsHeader;
    Handle<Text> _newsText;
    Handle<Image> _blackCurtain;

private:
    struct Slide {
        Handle<GameObject> target;
        Vector3 home{0};
        float delay = 0;
        bool fromRight = false; // the title and the news come in from the right, the buttons from the left
    };
    void StartNewGame();
    void UpdateTutorialState(bool tutorial) { _isTutorialActive = tutorial; }
    void CancelStartNewGame();
    void ExitGame();
    void CancelExit();
    // The trip's record; the loading scene, started before, opens TransiteTime after its start.
    void Travel(const std::string& scene);
    void TryToLoadNews();
    void ShowNews(const std::string& news);
    // Waits for the store and the open menu, then brings the remove-ads button in with its price.
    void TryToShowRemoveAdsOffer();
    static void RemoveAdsBought(Handle<MainMenuUI> menu, bool success);
    void SlideAll(bool in);
    void SlideOne(const Slide& slide, bool in);
    static void ClickAndPulse();

    bool _menuIsOpen = false;
    bool _isTutorialActive = false;
    std::string _nextSceneName;
    std::vector<Slide> _slides;
    // Slides with the others only while offered: it starts away like them but comes in on its own.
    Slide _removeAdsSlide;
    bool _isRemoveAdsOffered = false;
    Vector3 _buttonsOffset{0};
    // The Escape that leaves the settings screen must not also ask to quit.
    int64_t _shownFrame = -1;
    EventConnections _dialogWiring;
};

} // namespace fp
