// A TrueType font found through fontconfig, rasterised per pixel size into glyph atlases (CPU side).
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Placement of one glyph relative to the pen on the baseline, y up, in pixels of the baked size.
struct GlyphInfo {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f}; // uv of the glyph's top-left in the atlas (v grows downward)
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
};

// All glyphs of one pixel size in one coverage bitmap.
struct BakedFont {
    int pixelSize = 0; // the em size in pixels (as font sizes in CSS and UI tools)
    float ascent = 0.0f; // above the baseline
    float descent = 0.0f; // below the baseline, positive
    float lineHeight = 0.0f;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage; // width × height, top row first
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    uint32_t serial = 0; // unique per bake, so a texture cache can tell atlases apart

    const GlyphInfo* Find(char32_t inCodePoint) const;
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();

    // Path of the font fontconfig picks for a family name such as "sans"; empty with a reason if none.
    static std::string FindFontFile(const std::string& inFamily, std::string* outError);

    // Reads a TrueType/OpenType file; false with a reason when it is missing or not a font.
    bool LoadFile(const std::string& inPath, std::string* outError);
    bool IsLoaded() const { return !mData.empty(); }
    const std::string& Path() const { return mPath; }

    // The atlas for a pixel size (rounded, limited to 4..128), baked on first use.
    // Covers printable ASCII, Latin-1, Latin Extended-A and common punctuation. Null if no font is loaded.
    const BakedFont* Get(float inPixelSize);

    // Extra advance between two glyphs at a baked size, in pixels.
    float Kerning(const BakedFont& inFont, char32_t inLeft, char32_t inRight) const;

private:
    struct FontInfoHolder;
    std::string mPath;
    std::vector<uint8_t> mData;
    std::unique_ptr<FontInfoHolder> mInfo;
    std::map<int, std::unique_ptr<BakedFont>> mBaked;
    uint32_t mNextSerial = 1;
};

} // namespace eng
