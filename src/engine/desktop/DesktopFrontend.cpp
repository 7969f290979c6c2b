#include "engine/desktop/DesktopFrontend.h"

#include "engine/core/Log.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/desktop/WorldRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Screen.h"

// The SDL input and audio backends join the window where this build has them.
#if __has_include("engine/desktop/SdlInput.h") && __has_include("engine/desktop/SdlAudio.h")
#define FROSTPATH_SDL_INPUT_AUDIO 1
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/SdlInput.h"
#endif

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>

namespace fp {

DesktopConfig DesktopConfig::Default() {
    DesktopConfig c;
    if (const char* font = std::getenv("FROSTPATH_FONT"); font && *font) c.fontPath = font;
    return c;
}

DesktopFrontend::DesktopFrontend(DesktopConfig config) : _config(std::move(config)) {}

DesktopFrontend::~DesktopFrontend() { Close(); }

bool DesktopFrontend::Open(Engine& engine, InputSystem& input, const RunnerOptions& options) {
    _engine = &engine;
    _input = &input;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("no video: {}", SDL_GetError());
        return false;
    }
    _sdlStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow("Frostpath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _config.width, _config.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::Warning("no window: {}", SDL_GetError());
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log::Warning("no OpenGL 3.3 core context: {}", SDL_GetError());
        Close();
        return false;
    }
    // The runner paces frames to the target frame rate; waiting for the display as well would halve it.
    SDL_GL_SetSwapInterval(0);
    Log::Info("window {}x{}: {} ({})", _config.width, _config.height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    _world = std::make_unique<WorldRenderer>();
    _ui = std::make_unique<UiRenderer>();
    if (!_world->Init() || !_ui->Init(_config.fontPath, engine.GetContent())) {
        Log::Warning("the renderer could not start");
        Close();
        return false;
    }
    IconSource icons;
    icons.iconSet = IconSource::DefaultIconSet();
    icons.table = engine.GetContent().Root() / "icons.json";
    icons.cacheDir = ResolveDataFolder(options.dataDir) / "cache";
    _ui->LoadIcons(icons); // without the set the game still runs, its icons drawn as tiles
    UpdateSize();
#if defined(FROSTPATH_SDL_INPUT_AUDIO)
    _sdlInput = &SdlInput::Attach(engine, input, _window);
    SdlAudio::Install(engine); // without a device the game stays on the silent backend
#endif
    return true;
}

void DesktopFrontend::Close() {
    _ui.reset();
    _world.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _sdlStarted = false;
}

void DesktopFrontend::UpdateSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // The interface lays out on the pixels actually drawn, so it scales with the window.
    Screen::SetSize(_drawableWidth, _drawableHeight);
}

bool DesktopFrontend::ProcessEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
#if defined(FROSTPATH_SDL_INPUT_AUDIO)
        // The input backend takes keys, mouse and touches, and turns focus and minimise into the
        // game's notifications; window events still come on here for the resize.
        if (_sdlInput && _sdlInput->Handle(e)) continue;
        const bool inputTakesFocus = _sdlInput != nullptr;
#else
        const bool inputTakesFocus = false;
#endif
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            const auto ev = e.window.event;
            if (ev == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
            if (!inputTakesFocus) {
                if (ev == SDL_WINDOWEVENT_FOCUS_GAINED) _engine->SetApplicationFocus(true);
                if (ev == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys held while the focus goes would otherwise stay down forever.
                    _input->ReleaseAll();
                    _engine->SetApplicationFocus(false);
                }
                if ((ev == SDL_WINDOWEVENT_MINIMIZED) != _minimised &&
                    (ev == SDL_WINDOWEVENT_MINIMIZED || ev == SDL_WINDOWEVENT_RESTORED)) {
                    _minimised = ev == SDL_WINDOWEVENT_MINIMIZED;
                    _engine->SetApplicationPaused(_minimised);
                }
            }
        }
        for (auto& handler : _handlers) handler(e);
    }
    return open;
}

void DesktopFrontend::Draw(float dt) {
    const bool counting = _countPipeline && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    // Pixels that passed the depth test, beside those shaded: what drawing nearest first saves.
    const GLenum kinds[] = {GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_CLIPPING_INPUT_PRIMITIVES_ARB, GL_FRAGMENT_SHADER_INVOCATIONS_ARB,
                            GL_SAMPLES_PASSED};
    constexpr int kKinds = 4;
    GLuint queries[kKinds] = {};
    if (counting) {
        glGenQueries(kKinds, queries);
        for (int i = 0; i < kKinds; ++i) glBeginQuery(kinds[i], queries[i]);
    }
    _world->Draw(*_engine, _drawableWidth, _drawableHeight, dt);
    // A software renderer shades the world on its own threads once it is handed over, while
    // this thread builds the interface.
    glFlush();
    _ui->Draw(*_engine, _drawableWidth, _drawableHeight, dt);
    if (counting) {
        GLuint64 counts[kKinds] = {};
        for (int i = 0; i < kKinds; ++i) {
            glEndQuery(kinds[i]);
            glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &counts[i]);
        }
        glDeleteQueries(kKinds, queries);
        _stats.lastVertices = static_cast<int64_t>(counts[0]);
        _stats.lastTriangles = static_cast<int64_t>(counts[1]);
        _stats.lastFragments = static_cast<int64_t>(counts[2]);
        _stats.lastPixelsPassed = static_cast<int64_t>(counts[3]);
    }
    _stats.lastDrawCalls = _world->DrawCalls() + _ui->DrawCalls();
    _stats.lastInstances = _world->Instances();
}

void DesktopFrontend::Present() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Draw(_engine->GetClock().deltaTime);
    SDL_GL_SwapWindow(_window);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++_stats.frames;
    _stats.totalDrawMs += ms;
    _stats.maxDrawMs = std::max(_stats.maxDrawMs, ms);
    _stats.maxDrawCalls = std::max(_stats.maxDrawCalls, _stats.lastDrawCalls);
}

std::vector<uint8_t> DesktopFrontend::ReadPixels(int& width, int& height) const {
    width = _drawableWidth;
    height = _drawableHeight;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures are stored top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rows.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride, flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255; // the picture is opaque whatever alpha the blending left
    return flipped;
}

bool DesktopFrontend::WriteScreenshot(const std::filesystem::path& file) {
    if (!_window) return false;
    // The last frame again, unpresented: the back buffer after a swap holds nothing defined.
    Draw(0.0f);
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = ReadPixels(w, h);
    if (w <= 0 || h <= 0 || !stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("the screenshot could not be written to {}", file.string());
        return false;
    }
    Log::Info("screenshot {}x{} written to {}", w, h, file.string());
    return true;
}

void InstallDesktopFrontend() {
    Runner::SetDesktopFactory([] { return std::make_unique<DesktopFrontend>(); });
}

} // namespace fp
