// Frostpath desktop: draws the interface from the widget tree, over the world. Canvases go by
// their sort order, widgets in hierarchy order within them; a widget's colour carries the
// canvas groups' alpha, and masks clip it. Images draw their colour, their sprite (from
// content/sprites/NAME.png, else the packaged icon content/icons.json names for it) and their
// fill. Icons sit on a rounded backing in their item's category colour (buttons on a dark
// one); a sprite nothing provides is drawn as a rounded tile with the initials of its name.
// World-space text is drawn here too, as a label over the world at its projected point.
// Particle systems on interface objects (a claim's burst of sparks) are simulated here in the
// canvas's pixels and drawn in their place among the widgets, seen face on: depth is dropped.
// Building the frame's triangles needs no GL, so tests look at them directly.
#pragma once

#include "engine/core/Engine.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/IconAtlas.h"
#include "engine/desktop/ParticleSimulation.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Canvas;
class Image;
class ParticleSystem;
class Text;

struct UiVertex {
    Vector2 position; // screen pixels, y up
    Vector2 uv;
    Color color;
};

struct UiBatch {
    enum class Source { Solid, Tile, Glyphs, Sprite, Icons, Dot }; // Dot: a soft round spark
    Source source = Source::Solid;
    const FontAtlas::Baked* atlas = nullptr; // Glyphs
    std::string sprite;                      // Sprite
    std::optional<Rect> clip;                // screen pixels
    size_t first = 0, count = 0;             // vertices
};

// The initials a placeholder shows: the first letters of the first two words of the name
// ("TinderFungus", "tinder_fungus" -> "TF"), or the first two letters of a one-word name ("St").
std::string PlaceholderInitials(std::string_view spriteName);
// A steady colour per category, so the same kind of item always looks alike.
Color CategoryColor(std::string_view category);
// The part of a unit square a filled image shows, as triangles in 0..1 coordinates.
std::vector<Vector2> FillTriangles(int method, int origin, bool clockwise, float amount);

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();

    // The font file, the fonts tried for characters it lacks, and the content (its sprites folder
    // and item icons). GL is needed only by Draw.
    bool Init(const std::filesystem::path& fontPath, const Content& content,
              const std::vector<std::filesystem::path>& fallbackFonts = DefaultFallbackFonts());
    // Icons for the sprites content names (IconAtlas); without them sprites stay placeholders.
    bool LoadIcons(const IconSource& source);
    const IconAtlas& Icons() const { return _icons; }
    // Builds and draws the interface into the bound framebuffer; dt advances its particles.
    void Draw(const Engine& engine, int width, int height, float dt = 0);
    // With a screen size, text placed in the world (TextMesh) is laid over the picture first,
    // under every canvas, facing the viewer and sized by its distance. dt advances the
    // interface's particles; 0 builds them where they are.
    void Build(const Engine& engine, int width = 0, int height = 0, float dt = 0);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<UiBatch>& Batches() const { return _batches; }
    int DrawCalls() const { return _drawCalls; }
    FontAtlas& Font() { return _font; }

private:
    void AddImage(const Image& image, const std::optional<Rect>& clip);
    void AddText(const Text& text, const std::optional<Rect>& clip);
    void AddWorldTexts(int width, int height);
    void AddParticles(const ParticleSystem& system, float dt, const std::optional<Rect>& clip);
    void AddTriangles(const UiBatch& kind, const std::vector<UiVertex>& triangles);
    bool SpriteFileExists(const std::string& name);
    uint32_t SpriteTexture(const std::string& name);
    bool InitGl();

    bool AddIcon(const Image& image, const std::optional<Rect>& clip, Vector2 bl, Vector2 u, Vector2 v, Color color);

    FontAtlas _font;
    IconAtlas _icons;
    uint32_t _iconTexture = 0;
    std::filesystem::path _spriteFolder;
    std::map<std::string, std::string, std::less<>> _iconCategory; // icon name -> item category
    std::map<std::string, bool, std::less<>> _spriteExists;
    std::map<std::string, uint32_t, std::less<>> _spriteTextures;
    std::map<uint64_t, ParticleSimulation> _simulations; // by particle system
    std::vector<uint64_t> _liveSystems;                   // the systems built this frame
    std::vector<Handle<Canvas>> _canvases; // every enabled canvas in hierarchy order, as of _canvasRevision
    const Engine* _canvasEngine = nullptr;
    uint64_t _canvasRevision = 0;
    std::vector<UiVertex> _vertices;
    std::vector<UiBatch> _batches;
    GlProgram _program, _glyphProgram, _solidProgram;
    bool _glReady = false;
    uint32_t _vao = 0, _buffer = 0, _white = 0, _tile = 0, _dot = 0;
    int _drawCalls = 0;
};

} // namespace fp
