// Focus movement by screen position, and presses by key through the pointer path.
#include "platform/ui/PadNavigator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

Vec2 Centre(const GameObject& inObject) { return inObject.GetComponent<RectTransform>()->ScreenRect().center(); }

// The element a finger at the centre of inObject would press (what covers it, or itself).
bool TopmostAtCentre(GameObject& inObject)
{
    std::vector<GameObject*> hits = PointerDispatcher::RaycastAll(Centre(inObject));
    return !hits.empty() && PointerDispatcher::HandlerObject(hits.front()) == &inObject;
}

bool IsDragControl(const GameObject& inObject)
{
    if (inObject.GetComponent<Button>() != nullptr)
        return false;
    for (auto& c : inObject.Components())
        if (const auto* h = dynamic_cast<const PointerHandler*>(c.get());
            h != nullptr && c->IsActiveAndEnabled() && h->TakesArrows())
            return true;
    return false;
}

GameObject* FindReachable(const std::string& inName)
{
    for (GameObject* o : PadNavigator::Reachable())
        if (o->name == inName)
            return o;
    return nullptr;
}

} // namespace

PadNavigator::PadNavigator(InputSystem& ioInput)
    : mInput(ioInput)
{
    mInput.AddPointerListener(this);
}

PadNavigator::~PadNavigator() { mInput.RemovePointerListener(this); }

void PadNavigator::BindKey(Key inKey, const std::string& inButton)
{
    mBindings.push_back({inKey, inButton, cFirstFinger + 1 + int(mBindings.size()), std::nullopt});
}

std::vector<GameObject*> PadNavigator::Reachable()
{
    std::vector<GameObject*> out;
    Engine* engine = Engine::TryGet();
    if (engine == nullptr)
        return out;
    std::vector<GameObject*> buttons;
    engine->ForEachObject([&](GameObject& o) {
        const Button* b = o.GetComponent<Button>();
        if (b != nullptr && b->interactable && b->IsActiveAndEnabled() && o.GetComponent<RectTransform>() != nullptr)
            buttons.push_back(&o);
        return true;
    });
    // Linear in the objects per button: only run on a key press or to check the focus.
    for (GameObject* o : buttons)
        if (TopmostAtCentre(*o))
            out.push_back(o);
    return out;
}

bool PadNavigator::Driving()
{
    Engine* engine = Engine::TryGet();
    if (engine == nullptr)
        return false;
    std::vector<GameObject*> controls;
    engine->ForEachObject([&](GameObject& o) {
        if (o.GetComponent<RectTransform>() != nullptr && IsDragControl(o))
            controls.push_back(&o);
        return true;
    });
    for (GameObject* o : controls)
        if (TopmostAtCentre(*o))
            return true;
    return false;
}

void PadNavigator::OnPointerEvent(const InputEvent& inEvent)
{
    if (inEvent.type == InputEvent::Type::PointerDown && inEvent.fingerId < cFirstFinger)
        mShown = false;
}

bool PadNavigator::FocusReachable() const
{
    GameObject* o = mFocus.Get();
    if (o == nullptr || !o->activeInHierarchy() || o->IsDestroyPending())
        return false;
    const Button* b = o->GetComponent<Button>();
    return b != nullptr && b->interactable && b->IsActiveAndEnabled() && o->GetComponent<RectTransform>() != nullptr
        && TopmostAtCentre(*o);
}

GameObject* PadNavigator::Focused() const { return mShown && FocusReachable() ? mFocus.Get() : nullptr; }

std::optional<Rect> PadNavigator::Ring() const
{
    GameObject* o = Focused();
    if (o == nullptr)
        return std::nullopt;
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    r.min -= Vec2(cRingMargin);
    r.size += Vec2(2.0f * cRingMargin);
    return r;
}

void PadNavigator::BeforeUpdate()
{
    for (Binding& b : mBindings) {
        if (mInput.GetKeyDown(b.key))
            Hold(b, true);
        if (mInput.GetKeyUp(b.key))
            Hold(b, false);
    }
    if (mInput.GetKeyDown(Key::Enter))
        Confirm(true);
    if (mInput.GetKeyUp(Key::Enter))
        Confirm(false);
    const std::pair<Key, Vec2> arrows[] = {
        {Key::Up, Vec2(0.0f, 1.0f)},
        {Key::Down, Vec2(0.0f, -1.0f)},
        {Key::Left, Vec2(-1.0f, 0.0f)},
        {Key::Right, Vec2(1.0f, 0.0f)},
    };
    for (const auto& [key, direction] : arrows)
        if (mInput.GetKeyDown(key))
            Move(direction);
}

void PadNavigator::Move(Vec2 inDirection)
{
    if (Driving())
        return; // the arrows steer and work the throttle
    if (!mShown || !FocusReachable()) {
        ShowFirst(); // the first arrow shows where the focus is
        return;
    }
    // The nearest button ahead, with sideways distance counting double, so a row is followed before a jump.
    const Vec2 from = Centre(*mFocus.Get());
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* o : Reachable()) {
        if (o == mFocus.Get())
            continue;
        const Vec2 v = Centre(*o) - from;
        const float ahead = glm::dot(v, inDirection);
        if (ahead <= 1.0f)
            continue;
        const float score = ahead + 2.0f * std::fabs(v.x * inDirection.y - v.y * inDirection.x);
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    if (best != nullptr)
        mFocus = best;
}

void PadNavigator::Confirm(bool inDown)
{
    if (!inDown) {
        if (mConfirmAt)
            PressAt(cFirstFinger, false, *mConfirmAt);
        mConfirmAt.reset();
        return;
    }
    if (GameObject* o = Focused()) {
        mConfirmAt = Centre(*o);
        PressAt(cFirstFinger, true, *mConfirmAt);
        return;
    }
    if (!Driving())
        ShowFirst(); // nothing focused yet: show the focus before pressing anything
}

void PadNavigator::ShowFirst()
{
    std::vector<GameObject*> reachable = Reachable();
    mFocus = reachable.empty() ? nullptr : reachable.front();
    mShown = !reachable.empty();
}

void PadNavigator::Hold(Binding& ioBinding, bool inDown)
{
    if (!inDown) {
        if (ioBinding.at)
            PressAt(ioBinding.finger, false, *ioBinding.at);
        ioBinding.at.reset();
        return;
    }
    if (GameObject* o = FindReachable(ioBinding.button)) {
        ioBinding.at = Centre(*o);
        PressAt(ioBinding.finger, true, *ioBinding.at);
    }
}

void PadNavigator::PressAt(int inFinger, bool inDown, Vec2 inAt)
{
    mInput.Push(InputEvent::Pointer(inDown ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, inFinger, inAt));
}

} // namespace eng
