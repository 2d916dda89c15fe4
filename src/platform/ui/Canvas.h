// A screen-space overlay: the root of UI layout. Its rect is the whole screen in canvas units, which are
// screen pixels divided by a scale factor that scales with the screen size: between matching the
// reference width (0) and the reference height (1), geometrically, as with 0.5 at 1280x720.
// This folder is bg_ui: canvases, rect layout, images, texts, buttons, pointer dispatch, the throttle, and the
// presenter (UiPresenter.h) that turns the canvases into the renderer's draw list each frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

namespace eng {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f; // 0: width decides, 1: height decides
    // Instead of the match: the canvas grows past the reference in one direction and never shrinks below it in
    // either (the smaller of the two ratios decides), so a layout that fits the reference fits every screen.
    bool expand = false;

    // Pixels per canvas unit: 2^lerp(log2(W / refW), log2(H / refH), match), or min(W / refW, H / refH) when
    // expanding. 1 at the reference size.
    float ScaleFactor() const;
    // The canvas rect in canvas units, origin at the screen's bottom-left.
    Rect CanvasRect() const;
    // The screen in pixels (the engine's screen size; 1280x720 without an engine).
    static Vec2 ScreenSize();
};

} // namespace eng
