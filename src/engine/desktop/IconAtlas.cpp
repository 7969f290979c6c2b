/*
 * Turns the icon table and the icon set into one RGBA sheet of square cells, and answers which
 * cell a sprite has. Build picks the wanted icons from the table, then either reads the finished
 * sheet back from the cache or draws the tile and each icon and saves the result. The sheet's size
 * comes from the table alone, before the cache is looked at, because the cached pixels are checked
 * against it. Cell and Has read the map that Build fills, so they find nothing until it has run.
 */
#include "engine/desktop/IconAtlas.h"

#include "engine/core/Log.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fp {

namespace {

// A file that cannot be opened reads as an empty string; callers notice when the parse fails.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Passing an earlier result as h continues that hash over more text, as Build does to cover the
// set and then the table. The cast keeps the value the same whether char is signed or not.
uint64_t Fnv64(std::string_view s, uint64_t h = 1469598103934665603ull) {
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// One icon, white on clear, into its cell of the atlas.
bool Rasterise(const std::string& body, int size, int cellX, int cellY, int atlasWidth, std::vector<uint8_t>& rgba) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">" + body + "</svg>";
    // The search goes on from the place just replaced; the new text does not hold the searched
    // word, so the loop ends.
    for (size_t at = svg.find("currentColor"); at != std::string::npos; at = svg.find("currentColor", at)) svg.replace(at, 12, "#ffffff");
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // For a 64 pixel cell the margin is 4, which leaves the icon 56 by 56 pixels.
    const int pad = size / 16; // the set already pads its icons a little; a margin keeps them off the tile's edge
    const RsvgRectangle viewport{static_cast<double>(pad), static_cast<double>(pad), static_cast<double>(size - 2 * pad), static_cast<double>(size - 2 * pad)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    // Cairo may still hold drawing back; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // When rendering failed nothing is copied and the cell stays clear, but the cairo and librsvg
    // objects below are still released.
    for (int y = 0; ok && y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Premultiplied native-endian ARGB: for a white icon the alpha is all there is.
            const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            // Sheet rows are atlasWidth pixels long, not one cell. Cell 17 of a 1024 wide sheet
            // starts at pixel (64, 64), which is byte (64 * 1024 + 64) * 4 = 262400.
            uint8_t* out = &rgba[(static_cast<size_t>(cellY + y) * atlasWidth + cellX + x) * 4];
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<uint8_t>(px >> 24);
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

} // namespace

// A non-empty environment variable wins over the path set at build time. With neither, the path is
// empty and Build returns false without a warning.
std::filesystem::path IconSource::DefaultIconSet() {
    if (const char* env = std::getenv("FROSTPATH_ICON_SET"); env && *env) return env;
#ifdef FROSTPATH_ICON_SET
    return FROSTPATH_ICON_SET;
#else
    return {};
#endif
}

// Cells run left to right, then down: with 16 columns, index 17 is column 1 of row 1, from (64,
// 64) to (128, 128).
std::pair<Vector2, Vector2> IconAtlas::CellRect(int index) const {
    const Vector2 min{static_cast<float>((index % _columns) * kCell), static_cast<float>((index / _columns) * kCell)};
    return {min, min + Vector2{kCell, kCell}};
}

std::optional<std::pair<Vector2, Vector2>> IconAtlas::Cell(std::string_view sprite) const {
    const auto it = _cells.find(sprite);
    if (it == _cells.end()) return std::nullopt;
    return CellRect(it->second);
}

void IconAtlas::DrawTile(int index) {
    // A rounded square, its edge smoothed over a pixel: the backing an icon sits on.
    const auto [min, max] = CellRect(index);
    const float radius = kCell * 0.22f, half = kCell * 0.5f;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // Distance from the centre beyond the inner square whose corners the rounding is
            // centred on. It is 0 along the straight middle, so there only the other axis counts.
            const float qx = std::max(std::abs(x + 0.5f - half) - (half - radius - 1), 0.0f);
            const float qy = std::max(std::abs(y + 0.5f - half) - (half - radius - 1), 0.0f);
            // Signed distance to the outline, negative inside. With 64 pixel cells the straight
            // edge lies 31 from the centre: the outermost pixel, at 31.5, gets d = 0.5 and is
            // clear, the next, at 30.5, gets d = -0.5 and is full.
            const float d = std::sqrt(qx * qx + qy * qy) - radius;
            uint8_t* out = &_rgba[(static_cast<size_t>(min.y + y) * _width + static_cast<size_t>(min.x) + x) * 4];
            out[0] = out[1] = out[2] = 255;
            out[3] = static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255);
        }
}

bool IconAtlas::Build(const IconSource& source) {
    // Emptied before any early return, so a Build that finds no set or table leaves no sprites of
    // an earlier one behind.
    _cells.clear();
    _unbacked.clear();
    _missing.clear();
    _fromCache = false;
    std::error_code ec;
    if (source.iconSet.empty() || !std::filesystem::is_regular_file(source.iconSet, ec)) {
        if (!source.iconSet.empty()) Log::Warning("the icon set {} is not installed (scripts/setup installs it); icons are drawn as tiles", source.iconSet.string());
        return false;
    }
    Json table;
    try {
        // A missing table reads as empty text, which the parser rejects, so missing and malformed
        // files both end in the handler below.
        table = Json::parse(Slurp(source.table));
    } catch (const std::exception& e) {
        Log::Warning("the icon table {} could not be read ({}); icons are drawn as tiles", source.table.string(), e.what());
        return false;
    }
    if (!table.is_object()) {
        Log::Warning("the icon table {} is not an object; icons are drawn as tiles", source.table.string());
        return false;
    }
    // Sprite names in order (the map sorts them), so the same table always packs the same way.
    std::map<std::string, std::string> wanted;
    for (const auto& [sprite, entry] : table.items()) {
        if (entry.is_object() && entry.contains("icon") && entry["icon"].is_string()) {
            wanted[sprite] = entry["icon"].get<std::string>();
            // Only an explicit false takes the tile away. This is filled before the cache is tried
            // because the cache's index does not store it.
            if (entry.contains("backing") && entry["backing"] == false) _unbacked.insert(sprite);
        } else Log::Warning("icon table: {} names no icon; drawn as a tile", sprite);
    }
    const std::string setText = Slurp(source.iconSet);
    const int count = static_cast<int>(wanted.size()) + 1; // the tile first
    _width = _columns * kCell;
    // Rounded up to whole rows: 20 icons and the tile make 21 cells, (21 + 15) / 16 = 2 rows, 128
    // pixels high.
    _height = ((count + _columns - 1) / _columns) * kCell;

    // The table is hashed as parsed and written out again, so changing only its white space keeps
    // the cache. The hash is part of the file name, so a changed input looks for another file.
    const uint64_t hash = Fnv64(table.dump(), Fnv64(setText)) ^ static_cast<uint64_t>(kCell);
    const std::filesystem::path cache = source.cacheDir.empty() ? std::filesystem::path{} : source.cacheDir / fmt::format("icons-{:016x}.rgba", hash);
    const std::filesystem::path cacheIndex = cache.empty() ? cache : std::filesystem::path(cache).replace_extension(".json");
    if (!cache.empty() && std::filesystem::is_regular_file(cache, ec) && std::filesystem::is_regular_file(cacheIndex, ec)) {
        std::string pixels = Slurp(cache);
        try {
            const Json index = Json::parse(Slurp(cacheIndex));
            // A cut-off file fails this test: a sheet of 1024 by 128 pixels must hold exactly
            // 524288 bytes.
            if (pixels.size() == static_cast<size_t>(_width) * _height * 4 && index.is_object()) {
                _rgba.assign(pixels.begin(), pixels.end());
                for (const auto& [sprite, cell] : index["cells"].items()) _cells[sprite] = cell.get<int>();
                _missing = index["missing"].get<std::vector<std::string>>();
                _fromCache = true;
                return true;
            }
        } catch (const std::exception&) {
        }
        Log::Warning("the icon cache {} is damaged; building it again", cache.string());
    }

    // Parsed only when the cache did not serve; the hash above needed no more than the text.
    Json set;
    try {
        set = Json::parse(setText);
    } catch (const std::exception& e) {
        Log::Warning("the icon set {} could not be read ({}); icons are drawn as tiles", source.iconSet.string(), e.what());
        return false;
    }
    const Json& icons = set.contains("icons") ? set["icons"] : Json::object();
    // All bytes zero is fully clear, which is what unused cells and failed icons keep.
    _rgba.assign(static_cast<size_t>(_width) * _height * 4, 0);
    DrawTile(0);
    int next = 1;
    for (const auto& [sprite, name] : wanted) {
        const auto icon = icons.find(name);
        const auto [min, max] = CellRect(next);
        if (icon == icons.end() || !icon->contains("body") || !(*icon)["body"].is_string() ||
            !Rasterise((*icon)["body"].get<std::string>(), kCell, static_cast<int>(min.x), static_cast<int>(min.y), _width, _rgba)) {
            Log::Warning("icon {} for {} is not in the set; drawn as a tile", name, sprite);
            _missing.push_back(sprite);
        } else {
            _cells[sprite] = next;
        }
        // Advances after a failure too, so an icon's cell depends only on its place among the
        // sorted names. The failed sprite gets no entry in the map, and Cell returns nothing for
        // it.
        ++next;
    }
    if (!cache.empty()) {
        std::filesystem::create_directories(source.cacheDir, ec);
        Json index{{"cells", Json::object()}, {"missing", _missing}};
        for (const auto& [sprite, cell] : _cells) index["cells"][sprite] = cell;
        // Written beside and renamed, so a crash never leaves half an atlas to be read back.
        const auto tmp = std::filesystem::path(cache).concat(".tmp");
        // The stream is a temporary, closed at the end of this statement, so its data is handed
        // over before the rename.
        std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char*>(_rgba.data()), static_cast<std::streamsize>(_rgba.size()));
        std::ofstream(cacheIndex) << index.dump();
        std::filesystem::rename(tmp, cache, ec);
        // Failing to save is only logged: the sheet in memory is complete, and Build still
        // succeeds.
        if (ec) Log::Warning("the icon cache {} could not be written: {}", cache.string(), ec.message());
    }
    return true;
}

} // namespace fp
