// The first scene in a real window inside the test program. Without a display the test program
// runs itself again under Xvfb with the test's filter and reports that run; pictures go to
// desktop-shots/ beside the test programs so a person can look at them.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/desktop/DesktopFrontend.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/PlainTutorialScenes.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fp::test {

enum class Display { Present, RanUnderXvfb, NoXvfb };

// Present: go on in this process. RanUnderXvfb: the inner run's result is reported; return.
// `screen` is the virtual screen's size, big enough for every window the test opens.
inline Display NeedDisplay(const std::string& filter, const std::string& screen = "1280x720x24") {
    if (std::getenv("DISPLAY")) return Display::Present;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return Display::NoXvfb;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 " + screen + "' '" + self + "' --gtest_filter=" + filter;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under Xvfb failed";
    return Display::RanUnderXvfb;
}

// A window of the given size, and the tag its pictures are named by ("1280x720").
inline DesktopConfig SizedConfig(int width, int height) {
    DesktopConfig config = DesktopConfig::Default();
    config.width = width;
    config.height = height;
    return config;
}
inline std::string SizeTag(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// One picture of the window, rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

// A data folder that is removed once everything using it is gone.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(std::filesystem::path p) : path(std::move(p)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A fresh data folder, the game's engine and its window.
struct WindowedGame {
    PlainTutorialScenes plainScenes;
    std::filesystem::path shots = std::filesystem::current_path() / "desktop-shots";
    ScratchFolder data;
    ScopedServices services;
    Engine engine;
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    DesktopFrontend window;
    bool open = false;

    explicit WindowedGame(const std::string& name, DesktopConfig config = DesktopConfig::Default())
        : data(std::filesystem::temp_directory_path() / ("fp-" + name + "-" + std::to_string(::getpid()))), services(data.path),
          window(std::move(config)) {
        std::filesystem::create_directories(shots);
        RunnerOptions options;
        options.dataDir = data.path;
        open = window.Open(engine, input, options);
    }
    // Loads the scene and lets it settle for two seconds of frames.
    void OpenScene(const std::string& scene) {
        engine.LoadSceneNow(scene);
        Frames(60);
    }
    void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
            window.Present();
        }
    }
    // Draws the frame, keeps it as desktop-shots/NAME and hands it back.
    Picture Shot(const std::string& name) {
        Picture p;
        window.Draw(0);
        p.pixels = window.ReadPixels(p.w, p.h);
        stbi_write_png((shots / name).c_str(), p.w, p.h, 4, p.pixels.data(), p.w * 4);
        return p;
    }
};

// A widget as the player sees it: its name and its rectangle on the screen.
struct WidgetBox {
    std::string name;
    Rect rect;
};

// The widgets of the list on screen now: active, drawn, on an enabled canvas and inside the
// window. Each name is looked up under the roots in turn.
inline std::vector<WidgetBox> VisibleWidgets(Engine& engine, const std::vector<std::string>& names, int w, int h,
                                             const std::vector<std::string>& roots = {"UI/", "Inventory/"}) {
    std::vector<WidgetBox> boxes;
    for (const std::string& name : names) {
        GameObject* g = nullptr;
        for (const std::string& root : roots)
            if (!g) g = engine.FindByPath(root + name, true);
        if (!g || !g->ActiveInHierarchy()) continue;
        const RectTransform* rect = g->GetComponent<RectTransform>();
        const Image* image = g->GetComponent<Image>();
        if (!rect || (image && !image->Enabled())) continue;
        const Canvas* canvas = rect->GetCanvas();
        if (canvas && canvas->RootCanvas() && !canvas->RootCanvas()->Enabled()) continue;
        const Rect r = rect->ScreenRect();
        if (r.max.x <= 0 || r.max.y <= 0 || r.min.x >= w || r.min.y >= h) continue; // a slid-away offer
        boxes.push_back({name, r});
    }
    return boxes;
}

inline void ExpectNoOverlap(const std::vector<WidgetBox>& boxes, const std::string& when) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& a = boxes[i].rect;
            const Rect& b = boxes[j].rect;
            EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
                << when << ": " << boxes[i].name << " and " << boxes[j].name << " overlap";
        }
}

// Where each visible, non-empty text's glyphs fall on the screen, by the text's object name; only
// the texts under `root` when one is given.
inline std::vector<std::pair<std::string, Rect>> LaidOutTexts(Engine& engine, const UiRenderer& ui, const Transform* root = nullptr) {
    std::vector<std::pair<std::string, Rect>> boxes;
    for (Text* t : engine.FindAll<Text>()) {
        if (t->text.empty() || !t->Enabled() || t->DrawnColor().a <= 0) continue;
        if (root && !t->GetTransform().IsChildOf(*root)) continue;
        const Canvas* canvas = t->GetRectTransform()->GetCanvas();
        if (canvas && canvas->RootCanvas() && !canvas->RootCanvas()->Enabled()) continue; // a closed window draws nothing
        const float size = static_cast<float>(t->fontSize) * t->GetTransform().LossyScale().x;
        FontAtlas& font = const_cast<UiRenderer&>(ui).Font();
        Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const GlyphQuad& q : font.Layout(t->text, size, t->GetRectTransform()->ScreenRect(), t->alignment, t->lineSpacing)) {
            box.min = glm::min(box.min, q.min);
            box.max = glm::max(box.max, q.max);
        }
        if (box.min.x < box.max.x) boxes.emplace_back(t->GetGameObject().Name(), box);
    }
    return boxes;
}

inline bool Overlap(const Rect& a, const Rect& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; }

} // namespace fp::test
