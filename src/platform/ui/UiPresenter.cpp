// The UI's look on screen: canvases walked in scene order into rects and text runs.
#include "platform/ui/UiPresenter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadNavigator.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int cMaxFingers = 10;

// Where a UI element sits on the screen, in drawable pixels.
struct UiPlacement {
    Vec2 position{0.0f}; // of the pivot
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};
    float rotation = 0.0f; // degrees, counter-clockwise
    float scale = 1.0f; // pixels per canvas unit (text sizes)
    bool hasRect = false;
};

UiPlacement PlaceUi(const GameObject& inObject)
{
    UiPlacement out;
    if (const RectTransform* rt = inObject.GetComponent<RectTransform>()) {
        Rect r = rt->rect();
        Affine2 m = rt->LocalToScreen(true);
        Vec2 xAxis = m.m[0], yAxis = m.m[1];
        out.position = m.Apply(r.min + r.size * rt->pivot);
        out.size = r.size * Vec2(glm::length(xAxis), glm::length(yAxis));
        out.pivot = rt->pivot;
        out.rotation = glm::degrees(std::atan2(xAxis.y, xAxis.x));
        out.scale = glm::length(yAxis);
        out.hasRect = true;
        return out;
    }
    // No rect transform: the object's local position offsets it from the middle of its parent's rect.
    const GameObject* parent = inObject.Parent();
    Vec2 center(0.0f);
    float scale = 1.0f;
    if (const RectTransform* prt = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr) {
        Affine2 pm = prt->LocalToScreen(true);
        center = pm.Apply(prt->rect().center());
        scale = glm::length(pm.m[1]);
    } else if (const Canvas* canvas = inObject.GetComponentInParent<Canvas>()) {
        scale = canvas->ScaleFactor();
        center = canvas->CanvasRect().center() * scale;
    }
    const Vec3 local = inObject.transform()->localPosition;
    out.position = center + Vec2(local.x, local.y) * scale;
    out.scale = scale;
    return out;
}

} // namespace

struct UiPresenter::Walk {
    UiDrawList& list;
    std::vector<const GameObject*> pressed;
};

void UiPresenter::Collect(const Engine& inEngine, UiDrawList& outList) const
{
    outList.clear();
    Walk walk{outList, {}};
    if (mPointers != nullptr)
        for (int finger = 0; finger < cMaxFingers; ++finger)
            if (const GameObject* held = mPointers->Pressed(finger))
                walk.pressed.push_back(held);
    for (const auto& root : inEngine.Roots())
        Visit(*root, false, walk);
    RingFocus(outList);
}

void UiPresenter::RingFocus(UiDrawList& ioList) const
{
    const std::optional<Rect> ring = mFocus != nullptr ? mFocus->Ring() : std::nullopt;
    if (!ring)
        return;
    const float w = PadNavigator::cRingWidth;
    const Vec2 lo = ring->min, size = ring->size;
    const std::pair<Vec2, Vec2> sides[] = {
        {lo, Vec2(size.x, w)}, // bottom
        {Vec2(lo.x, lo.y + size.y - w), Vec2(size.x, w)}, // top
        {lo, Vec2(w, size.y)}, // left
        {Vec2(lo.x + size.x - w, lo.y), Vec2(w, size.y)}, // right
    };
    for (const auto& [at, extent] : sides) {
        UiDrawQuad quad;
        quad.position = at;
        quad.size = extent;
        quad.pivot = Vec2(0.0f);
        quad.color = cRingColor;
        ioList.emplace_back(std::move(quad));
    }
}

void UiPresenter::Visit(const GameObject& inObject, bool inUnderCanvas, Walk& ioWalk) const
{
    if (!inObject.activeSelf() || inObject.IsDestroyPending())
        return;
    if (!inUnderCanvas)
        for (const auto& component : inObject.Components())
            if (!component->IsDestroyPending() && component->IsEnabled()
                && dynamic_cast<const Canvas*>(component.get()) != nullptr)
                inUnderCanvas = true;
    if (inUnderCanvas)
        Describe(inObject, ioWalk);
    for (const auto& child : inObject.Children())
        Visit(*child, inUnderCanvas, ioWalk);
}

void UiPresenter::Describe(const GameObject& inObject, Walk& ioWalk) const
{
    const Image* image = inObject.GetComponent<Image>();
    const Text* text = inObject.GetComponent<Text>();
    const bool showImage = image != nullptr && image->IsEnabled();
    const bool showText = text != nullptr && text->IsEnabled();
    if (!showImage && !showText)
        return;
    const UiPlacement place = PlaceUi(inObject);
    if (showImage && place.hasRect) {
        UiDrawQuad quad;
        quad.position = place.position;
        quad.size = place.size;
        quad.pivot = place.pivot;
        quad.rotation = place.rotation;
        quad.color = image->color;
        quad.fill = image->fillAmount();
        quad.sprite = image->sprite;
        quad.source = &inObject;
        const Button* button = inObject.GetComponent<Button>();
        if (button != nullptr && button->interactable
            && std::find(ioWalk.pressed.begin(), ioWalk.pressed.end(), &inObject) != ioWalk.pressed.end())
            quad.color = Vec4(Vec3(quad.color) * cPressedShade, quad.color.a);
        ioWalk.list.emplace_back(std::move(quad));
    }
    if (showText && !text->text.empty()) {
        UiDrawText run;
        run.text = text->text;
        run.pixelSize = std::max(1.0f, text->fontSize * place.scale);
        run.color = text->color;
        run.position = place.position;
        run.pivot = place.pivot;
        run.alignment = text->alignment;
        run.size = place.size;
        run.fitToText = !place.hasRect;
        ioWalk.list.emplace_back(std::move(run));
    }
}

} // namespace eng
