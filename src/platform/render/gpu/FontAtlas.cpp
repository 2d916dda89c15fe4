// A TrueType font found through fontconfig, rasterised per pixel size into glyph atlases (CPU side).
#include "platform/render/gpu/FontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace eng {

struct FontAtlas::FontInfoHolder {
    stbtt_fontinfo info{};
};

namespace {

constexpr int cMinBakeSize = 4;
constexpr int cMaxBakeSize = 128;
constexpr size_t cMaxFontFileBytes = 64u << 20;

// Typographic marks that Latin game text uses beyond Latin-1.
constexpr int cExtraCodePoints[] = {
    0x2013,
    0x2014,
    0x2018,
    0x2019,
    0x201A,
    0x201C,
    0x201D,
    0x201E,
    0x2022,
    0x2026,
    0x2039,
    0x203A,
    0x20AC,
    0x2122,
    0xFFFD,
};

} // namespace

const GlyphInfo* BakedFont::Find(char32_t inCodePoint) const
{
    auto it = glyphs.find(inCodePoint);
    return it != glyphs.end() ? &it->second : nullptr;
}

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

std::string FontAtlas::FindFontFile(const std::string& inFamily, std::string* outError)
{
    auto fail = [&](const std::string& inWhy) {
        if (outError != nullptr)
            *outError = "font \"" + inFamily + "\": " + inWhy;
        return std::string();
    };
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return fail("fontconfig could not load its configuration");
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(inFamily.c_str()));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            path = reinterpret_cast<const char*>(file);
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    if (path.empty())
        return fail("fontconfig found no matching font");
    return path;
}

bool FontAtlas::LoadFile(const std::string& inPath, std::string* outError)
{
    auto fail = [&](const std::string& inWhy) {
        if (outError != nullptr)
            *outError = "font file \"" + inPath + "\": " + inWhy;
        return false;
    };
    std::ifstream file(inPath, std::ios::binary | std::ios::ate);
    if (!file)
        return fail("cannot open it");
    std::streamoff size = file.tellg();
    if (size <= 0 || size_t(size) > cMaxFontFileBytes)
        return fail("empty or too large to be a font");
    std::vector<uint8_t> data(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), size))
        return fail("cannot read it");

    auto info = std::make_unique<FontInfoHolder>();
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info->info, data.data(), offset) == 0)
        return fail("not a TrueType or OpenType font");

    // stbtt_fontinfo points into the bytes, so they move in together.
    mData = std::move(data);
    info->info.data = mData.data();
    mInfo = std::move(info);
    mPath = inPath;
    mBaked.clear();
    return true;
}

const BakedFont* FontAtlas::Get(float inPixelSize)
{
    if (!IsLoaded())
        return nullptr;
    int size = std::clamp(int(std::lround(std::isfinite(inPixelSize) ? inPixelSize : 0.0f)), cMinBakeSize, cMaxBakeSize);
    auto it = mBaked.find(size);
    if (it != mBaked.end())
        return it->second.get();

    auto baked = std::make_unique<BakedFont>();
    baked->pixelSize = size;
    const stbtt_fontinfo& info = mInfo->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, float(size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    baked->ascent = float(ascent) * scale;
    baked->descent = float(-descent) * scale;
    baked->lineHeight = float(ascent - descent + lineGap) * scale;

    std::vector<int> codePoints;
    for (int c = 32; c <= 126; ++c)
        codePoints.push_back(c);
    for (int c = 160; c <= 383; ++c)
        codePoints.push_back(c);
    for (int c : cExtraCodePoints)
        codePoints.push_back(c);
    std::vector<stbtt_packedchar> packed(codePoints.size());

    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(float(size)); // size is the em, as in CSS and the usual UI tools
    range.array_of_unicode_codepoints = codePoints.data();
    range.num_chars = int(codePoints.size());
    range.chardata_for_range = packed.data();

    // Grow the atlas until every glyph fits; 2048² holds the largest size.
    bool ok = false;
    for (int side = 256; side <= 4096 && !ok; side *= 2) {
        baked->width = side;
        baked->height = side;
        baked->coverage.assign(size_t(side) * size_t(side), 0);
        stbtt_pack_context pack;
        if (stbtt_PackBegin(&pack, baked->coverage.data(), side, side, 0, 1, nullptr) == 0)
            break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        ok = stbtt_PackFontRanges(&pack, mData.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!ok)
        return nullptr;

    const float invW = 1.0f / float(baked->width);
    const float invH = 1.0f / float(baked->height);
    for (size_t i = 0; i < codePoints.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // Code points the font lacks pack as its missing-glyph box; leave them out so text falls back to U+FFFD or "?".
        if (codePoints[i] != 32 && stbtt_FindGlyphIndex(&info, codePoints[i]) == 0)
            continue;
        GlyphInfo g;
        g.min = {p.xoff, -p.yoff2};
        g.max = {p.xoff2, -p.yoff};
        g.uvMin = {float(p.x0) * invW, float(p.y0) * invH};
        g.uvMax = {float(p.x1) * invW, float(p.y1) * invH};
        g.advance = p.xadvance;
        baked->glyphs.emplace(char32_t(codePoints[i]), g);
    }
    baked->serial = mNextSerial++;
    const BakedFont* result = baked.get();
    mBaked.emplace(size, std::move(baked));
    return result;
}

float FontAtlas::Kerning(const BakedFont& inFont, char32_t inLeft, char32_t inRight) const
{
    if (!IsLoaded())
        return 0.0f;
    const stbtt_fontinfo& info = mInfo->info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, float(inFont.pixelSize));
    return float(stbtt_GetCodepointKernAdvance(&info, int(inLeft), int(inRight))) * scale;
}

} // namespace eng
