// Frostpath desktop: the interface's icons. Content names, per sprite (item icons, needs, HUD
// and window buttons), an icon of the packaged Game Icons set (content/icons.json); the set's
// single-colour SVGs are rasterised once with librsvg, white on clear, into one RGBA atlas with
// the rounded backing tile in its first cell, so an icon and its backing draw in one batch. The
// atlas is cached in the data folder under a hash of the set, the table and the cell size, so a
// later start only reads it back.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

struct IconSource {
    std::filesystem::path iconSet;  // the set's icons.json; empty: no icons, every sprite is a placeholder
    std::filesystem::path table;    // content/icons.json: sprite name -> {"icon": set name}
    std::filesystem::path cacheDir; // where the built atlas is kept; empty: built every start

    // The installed set (FROSTPATH_ICON_SET overrides where the build found it).
    static std::filesystem::path DefaultIconSet();
};

class IconAtlas {
public:
    static constexpr int kCell = 64;

    // False (logged) when there is no set or no table; sprites are then drawn as placeholders.
    bool Build(const IconSource& source);
    bool Has(std::string_view sprite) const { return _cells.contains(sprite); }
    // Whether the icon sits on the backing tile ("backing": false in the table for round
    // controls such as the joystick).
    bool Backed(std::string_view sprite) const { return !_unbacked.contains(sprite); }
    // The cell of a sprite's icon, and of the backing tile, in texels from the top left.
    std::optional<std::pair<Vector2, Vector2>> Cell(std::string_view sprite) const;
    std::pair<Vector2, Vector2> TileCell() const { return CellRect(0); }
    // Sprite names the table gives an icon the set lacks (warned about once, drawn as placeholders).
    const std::vector<std::string>& Missing() const { return _missing; }
    bool FromCache() const { return _fromCache; }
    std::size_t Count() const { return _cells.size(); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _rgba; }

private:
    std::pair<Vector2, Vector2> CellRect(int index) const;
    void DrawTile(int index);

    std::map<std::string, int, std::less<>> _cells;
    std::set<std::string, std::less<>> _unbacked;
    std::vector<std::string> _missing;
    std::vector<uint8_t> _rgba;
    int _width = 0, _height = 0, _columns = 16;
    bool _fromCache = false;
};

} // namespace fp
