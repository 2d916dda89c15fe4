// Lays UTF-8 text out into glyph quads inside a rect: line breaks, word wrap, alignment.
#include "platform/render/gpu/TextLayout.h"

#include "platform/render/gpu/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Turns a string into positioned glyph quads, or just into its size. Both entry points fetch a
// baked font, decode the text to code points and have BreakLines split them into Line ranges,
// whose widths are at the baked size. LayoutText then aligns the block and each line in the rect
// and walks the pen along the glyphs, while MeasureText takes the widest line and the line count.
// Measuring and drawing share the same fallback glyphs and kerning, so their widths agree for
// unwrapped text.
struct Line {
    size_t begin = 0; // into the code points
    size_t end = 0;
    float width = 0.0f;
};

// Tries the glyph itself, then the replacement character, then a question mark; null when the font
// has none of them, and callers then skip the code point.
const GlyphInfo* FindOrFallback(const BakedFont& inFont, char32_t inCp)
{
    if (const GlyphInfo* g = inFont.Find(inCp))
        return g;
    if (const GlyphInfo* g = inFont.Find(0xFFFD))
        return g;
    return inFont.Find(U'?');
}

// Width of code points [begin, end) at the baked size.
float RunWidth(FontAtlas& ioFont, const BakedFont& inFont, const std::vector<char32_t>& inCps, size_t inBegin, size_t inEnd)
{
    float width = 0.0f;
    for (size_t i = inBegin; i < inEnd; ++i) {
        const GlyphInfo* g = FindOrFallback(inFont, inCps[i]);
        if (g == nullptr)
            continue;
        width += g->advance;
        // Kerning counts only between neighbours inside the range, so a line's width has none
        // towards the space or line break that ends it.
        if (i + 1 < inEnd)
            width += ioFont.Kerning(inFont, inCps[i], inCps[i + 1]);
    }
    return width;
}

// Greedy word wrap: a line breaks at the last space that keeps it within the width; a single word longer
// than the width stays whole on its own line.
std::vector<Line> BreakLines(
    FontAtlas& ioFont, const BakedFont& inFont, const std::vector<char32_t>& inCps, float inMaxWidth, bool inWrap)
{
    std::vector<Line> lines;
    size_t start = 0;
    // The test includes the end, so empty text gives one empty line and "a\n" gives two.
    while (start <= inCps.size()) {
        size_t stop = start;
        while (stop < inCps.size() && inCps[stop] != U'\n')
            ++stop;
        size_t lineStart = start;
        while (inWrap && lineStart < stop && RunWidth(ioFont, inFont, inCps, lineStart, stop) > inMaxWidth) {
            size_t breakAt = stop;
            bool found = false;
            // Searches back from the end for the longest fit. With glyphs 10 wide, no kerning and
            // a width of 50, "aa bb cc" breaks at index 5 and leaves "cc" for the next round.
            // Stopping above lineStart + 1 keeps a leading space from being the break.
            for (size_t i = stop; i > lineStart + 1; --i) {
                if (inCps[i - 1] == U' ' && RunWidth(ioFont, inFont, inCps, lineStart, i - 1) <= inMaxWidth) {
                    breakAt = i - 1;
                    found = true;
                    break;
                }
            }
            if (!found) {
                // No space fits: break after the first word instead.
                size_t i = lineStart;
                while (i < stop && inCps[i] != U' ')
                    ++i;
                // No space is left, so the rest goes out whole through the push after the loop.
                if (i >= stop)
                    break;
                breakAt = i;
            }
            lines.push_back({lineStart, breakAt, RunWidth(ioFont, inFont, inCps, lineStart, breakAt)});
            // Steps over the space at the break, which belongs to neither line; this also moves
            // lineStart on every round, so the loop ends.
            lineStart = breakAt + 1;
        }
        lines.push_back({lineStart, stop, RunWidth(ioFont, inFont, inCps, lineStart, stop)});
        start = stop + 1;
    }
    return lines;
}

} // namespace

// Appends to outQuads without clearing it. The font is returned even when there is nothing to lay
// out, and null only when the atlas gives none.
const BakedFont* LayoutText(FontAtlas& ioFont, const UiText& inText, std::vector<GlyphQuad>& outQuads)
{
    const BakedFont* font = ioFont.Get(inText.pixelSize);
    if (font == nullptr || inText.text.empty() || !(inText.pixelSize > 0.0f))
        return font;
    // A font baked at 32 and asked for at 24 gives 0.75. Line widths are at the baked size, so the
    // rect's width is divided by the scale before wrapping.
    const float scale = inText.pixelSize / float(font->pixelSize);
    const std::vector<char32_t> cps = DecodeUtf8(inText.text);
    const std::vector<Line> lines = BreakLines(ioFont, *font, cps, inText.size.x / scale, inText.wrap);

    const glm::vec2 rectMin = inText.position - inText.pivot * inText.size;
    const float lineHeight = font->lineHeight * scale;
    const float blockHeight = lineHeight * float(lines.size());
    // Y runs up, so top is the upper edge of the block. For a rect from 100 to 160 and a block 20
    // high it is 160 for top, 140 for middle and 120 for bottom alignment.
    float top = rectMin.y + inText.size.y;
    if (inText.alignV == TextAlignV::Middle)
        top = rectMin.y + 0.5f * (inText.size.y + blockHeight);
    else if (inText.alignV == TextAlignV::Bottom)
        top = rectMin.y + blockHeight;

    // Baselines and pens land on whole pixels so glyphs stay crisp.
    float baseline = std::round(top - font->ascent * scale);
    for (const Line& line : lines) {
        float width = line.width * scale;
        float pen = rectMin.x;
        if (inText.alignH == TextAlignH::Center)
            pen = rectMin.x + 0.5f * (inText.size.x - width);
        else if (inText.alignH == TextAlignH::Right)
            pen = rectMin.x + inText.size.x - width;
        pen = std::round(pen);
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphInfo* g = FindOrFallback(*font, cps[i]);
            if (g == nullptr)
                continue;
            // Glyphs without area, such as a space, give no quad but still move the pen.
            if (g->max.x > g->min.x && g->max.y > g->min.y) {
                GlyphQuad q;
                q.min = {pen + g->min.x * scale, baseline + g->min.y * scale};
                q.max = {pen + g->max.x * scale, baseline + g->max.y * scale};
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                outQuads.push_back(q);
            }
            pen += g->advance * scale;
            if (i + 1 < line.end)
                pen += ioFont.Kerning(*font, cps[i], cps[i + 1]) * scale;
        }
        // A rounded step keeps later baselines on whole pixels too: a line height of 19.4 moves
        // down by 19.
        baseline -= std::round(lineHeight);
    }
    return font;
}

// Wrapping is off, so the zero width passed to BreakLines is not used and only line breaks split
// the text. Empty text measures zero wide and one line high.
glm::vec2 MeasureText(FontAtlas& ioFont, const std::string& inText, float inPixelSize)
{
    const BakedFont* font = ioFont.Get(inPixelSize);
    if (font == nullptr || !(inPixelSize > 0.0f))
        return glm::vec2(0.0f);
    const float scale = inPixelSize / float(font->pixelSize);
    const std::vector<char32_t> cps = DecodeUtf8(inText);
    const std::vector<Line> lines = BreakLines(ioFont, *font, cps, 0.0f, false);
    float widest = 0.0f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    return {widest * scale, font->lineHeight * scale * float(lines.size())};
}

} // namespace eng
