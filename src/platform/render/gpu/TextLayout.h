// Lays UTF-8 text out into glyph quads inside a rect: line breaks, word wrap, alignment.
#pragma once
#include "platform/render/gpu/FontAtlas.h"
#include "platform/render/gpu/UiPrimitives.h"

#include <string>
#include <vector>

namespace eng {

struct GlyphQuad {
    glm::vec2 min{0.0f}; // pixels, y up
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

// Quads for the text, using the atlas of the text's pixel size (scaled when above the largest baked size).
// Returns the atlas used, or null when no font is loaded.
const BakedFont* LayoutText(FontAtlas& ioFont, const UiText& inText, std::vector<GlyphQuad>& outQuads);

// Width of the widest line and the height of all lines, with no wrapping; zero when no font is loaded.
glm::vec2 MeasureText(FontAtlas& ioFont, const std::string& inText, float inPixelSize);

} // namespace eng
