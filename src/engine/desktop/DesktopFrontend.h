// Frostpath desktop: the game's window. An SDL2 window with a GL 3.3 core context; each frame it
// draws the world and the interface from the engine's state and presents them. The window itself
// answers quit, resize, focus and minimise; the other desktop parts (input, audio) attach an
// event handler and see every event after it.
#pragma once

#include "engine/runner/Runner.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace fp {

class WorldRenderer;
class UiRenderer;
class SdlInput;

struct DesktopConfig {
    int width = 1280;
    int height = 720;
    // The interface font; FROSTPATH_FONT overrides it (DefaultConfig).
    std::filesystem::path fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static DesktopConfig Default();
};

struct FrameStats {
    int64_t frames = 0;
    double totalDrawMs = 0; // drawing and presenting, summed
    double maxDrawMs = 0;
    int lastDrawCalls = 0;
    int lastInstances = 0; // world objects drawn
    int maxDrawCalls = 0;
    // What the last frame cost the GL, counted only while CountPipeline is on (0 where the
    // driver cannot count): vertices shaded, triangles set up, pixels shaded, pixels that passed
    // the depth test.
    int64_t lastVertices = 0, lastTriangles = 0, lastFragments = 0, lastPixelsPassed = 0;
    double MeanDrawMs() const { return frames ? totalDrawMs / static_cast<double>(frames) : 0.0; }
};

class DesktopFrontend final : public IDesktopFrontend {
public:
    explicit DesktopFrontend(DesktopConfig config = DesktopConfig::Default());
    ~DesktopFrontend() override;

    bool Open(Engine& engine, InputSystem& input, const RunnerOptions& options) override;
    bool ProcessEvents() override;
    void Present() override;
    bool WriteScreenshot(const std::filesystem::path& file) override;

    using EventHandler = std::function<void(const SDL_Event&)>;
    void AddEventHandler(EventHandler handler) { _handlers.push_back(std::move(handler)); }

    // Draws the current state into the back buffer without presenting; dt advances particles.
    void Draw(float dt);
    // The back buffer as rows of RGBA from the top.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    const FrameStats& Stats() const { return _stats; }
    // Counts the GL's work of each frame drawn from now on into the stats; waits for the GL at
    // the end of every frame, so for measuring only, never for play.
    void CountPipeline(bool on) { _countPipeline = on; }
    // The interface renderer, for checks of what the last frame drew.
    const UiRenderer* Ui() const { return _ui.get(); }
    SDL_Window* Window() const { return _window; }
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }

private:
    void UpdateSize();
    void Close();

    DesktopConfig _config;
    Engine* _engine = nullptr;
    InputSystem* _input = nullptr;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdlStarted = false;
    bool _minimised = false;
    SdlInput* _sdlInput = nullptr; // owned by the input system
    int _drawableWidth = 0, _drawableHeight = 0;
    std::unique_ptr<WorldRenderer> _world;
    std::unique_ptr<UiRenderer> _ui;
    std::vector<EventHandler> _handlers;
    FrameStats _stats;
    bool _countPipeline = false;
};

// Registers the window with the runner; builds with the desktop backend call it from main.
void InstallDesktopFrontend();

} // namespace fp
