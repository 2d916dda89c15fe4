// The UI's look on screen: walks every canvas in scene order, places its images and texts in drawable pixels
// and shades buttons a finger holds, producing the frame's draw list for the renderer.
#pragma once

#include "platform/ui/UiDrawList.h"

namespace eng {

class Engine;
class GameObject;
class PadNavigator;
class PointerDispatcher;

class UiPresenter {
public:
    // Buttons held by a finger of inPointers draw darker; without a dispatcher there is no pressed look.
    explicit UiPresenter(const PointerDispatcher* inPointers = nullptr)
        : mPointers(inPointers)
    {
    }
    void SetPointerDispatcher(const PointerDispatcher* inPointers) { mPointers = inPointers; }
    // Whose keyboard and gamepad focus to ring, drawn over everything; none: no ring.
    void SetFocus(const PadNavigator* inFocus) { mFocus = inFocus; }

    // Replaces outList with the draws of the engine's scene: under each active canvas, depth first, an
    // object's image before its text; then the focus ring, if one shows.
    void Collect(const Engine& inEngine, UiDrawList& outList) const;

    static constexpr float cPressedShade = 0.75f; // colour factor of a held button
    static constexpr Vec4 cRingColor{1.0f, 0.82f, 0.15f, 1.0f};

private:
    struct Walk;
    void Visit(const GameObject& inObject, bool inUnderCanvas, Walk& ioWalk) const;
    void Describe(const GameObject& inObject, Walk& ioWalk) const;

    void RingFocus(UiDrawList& ioList) const;

    const PointerDispatcher* mPointers = nullptr;
    const PadNavigator* mFocus = nullptr;
};

} // namespace eng
