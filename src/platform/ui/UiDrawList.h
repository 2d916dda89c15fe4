// What the UI hands the renderer each frame: plain rects and text runs in drawable pixels (origin bottom-left),
// in the order they are drawn. Pictures are named; the renderer looks them up.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <variant>
#include <vector>

namespace eng {

class GameObject;

// A rect placed by its pivot: position is where the pivot sits, rotation turns the rect about it.
struct UiDrawQuad {
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};
    float rotation = 0.0f; // degrees, counter-clockwise
    Vec4 color{1.0f}; // already shaded when its button is held
    std::string sprite; // picture name; empty: plain colour
    float fill = 1.0f; // horizontal fill, 0..1
    const GameObject* source = nullptr; // what it shows, to name in messages
};

// Text laid out in a rect placed like a quad; with no rect it is sized to the text itself, centred at position.
struct UiDrawText {
    std::string text; // UTF-8
    float pixelSize = 32.0f;
    Vec4 color{1.0f};
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};
    int alignment = 0; // -1 left, 0 centre, 1 right
    bool fitToText = false; // no rect: the renderer measures the text and does not wrap it
};

using UiDrawItem = std::variant<UiDrawQuad, UiDrawText>;
using UiDrawList = std::vector<UiDrawItem>;

} // namespace eng
