// What the UI hands the renderer: textured, tinted quads and text boxes, in pixels with the origin bottom-left.
#pragma once
#include "platform/render/gpu/RenderIds.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {

// A rectangle placed by its pivot: position is where the pivot sits, rotation turns the rect about it.
struct UiQuad {
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
    glm::vec2 pivot{0.5f}; // fractions of the size; (0.5, 0.5) is the centre
    float rotation = 0.0f; // degrees, counter-clockwise
    glm::vec4 color{1.0f};
    TextureId texture; // empty: plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u, v, width, height of the texture's part to show
    float fill = 1.0f; // horizontal fill, 0..1: only that fraction of the rect is drawn
    bool fillFromRight = false;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

// Text laid out inside a rect placed like a UiQuad (no rotation). Lines break at '\n', and at spaces when wrap is on.
struct UiText {
    std::string text; // UTF-8
    float pixelSize = 24.0f;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 position{0.0f};
    glm::vec2 size{200.0f, 50.0f};
    glm::vec2 pivot{0.5f};
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;
};

} // namespace eng
