// Layout of a UI element inside its parent's rect, Unity style: anchors, pivot, size delta and anchored
// position in canvas units. The owning transform's local rotation (about z) and scale apply about the pivot,
// and its local position (x, y) is an extra offset of the pivot, in the parent's units (what move tweens change).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Rect.h"

#include <array>

namespace eng {

// A 2D affine map: screen = m * local + t.
struct Affine2 {
    glm::mat2 m{1.0f};
    Vec2 t{0.0f};
    Vec2 Apply(const Vec2& inLocal) const { return m * inLocal + t; }
    Affine2 operator*(const Affine2& inInner) const { return {m * inInner.m, m * inInner.t + t}; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f}; // size minus the anchors' span
    Vec2 anchoredPosition{0.0f}; // pivot relative to the anchors' reference point

    // The rect in the element's own units, with the pivot at the origin (a canvas: its canvas rect).
    Rect rect() const;
    // Element units to screen pixels through every parent up to the canvas.
    Affine2 LocalToScreen(bool inWithRotation = true) const;
    // Bottom-left, top-left, top-right, bottom-right in world units; for a screen-space canvas those
    // are screen pixels (z = 0). Rotations included.
    void GetWorldCorners(std::array<Vec3, 4>& outCorners) const;
    // The rect on the screen in pixels, rotations ignored (what pointer hits are tested against).
    Rect ScreenRect() const;

    // The rect transform of the parent object, nullptr at the top of a UI tree.
    RectTransform* ParentRect() const;
};

} // namespace eng
