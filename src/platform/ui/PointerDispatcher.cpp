// Hit tests in draw order and delivery of press, drag and release to the pressed element.
#include "platform/ui/PointerDispatcher.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng {

PointerDispatcher::PointerDispatcher(InputSystem& ioInput)
    : mInput(ioInput)
{
    mInput.AddPointerListener(this);
}

PointerDispatcher::~PointerDispatcher() { mInput.RemovePointerListener(this); }

std::vector<GameObject*> PointerDispatcher::RaycastAll(const Vec2& inScreen)
{
    std::vector<GameObject*> hits;
    Engine* e = Engine::TryGet();
    if (!e)
        return hits;
    // Scene order depth first is draw order; later objects are drawn on top.
    e->ForEachObject([&](GameObject& o) {
        Image* img = o.GetComponent<Image>();
        if (!img || !img->raycastTarget || !img->IsActiveAndEnabled())
            return true;
        RectTransform* rt = o.GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(inScreen))
            hits.push_back(&o);
        return true;
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

static bool TakesPointer(const GameObject& inObject)
{
    for (auto& c : inObject.Components())
        if (c->IsActiveAndEnabled() && (dynamic_cast<PointerHandler*>(c.get()) || dynamic_cast<Button*>(c.get())))
            return true;
    return false;
}

GameObject* PointerDispatcher::HandlerObject(GameObject* inHit)
{
    for (GameObject* o = inHit; o; o = o->Parent())
        if (TakesPointer(*o))
            return o;
    return nullptr;
}

GameObject* PointerDispatcher::Pressed(int inPointerId) const
{
    auto it = mPresses.find(inPointerId);
    GameObject* o = it == mPresses.end() ? nullptr : it->second.target.Get();
    return o && !o->IsDestroyPending() ? o : nullptr;
}

// Handlers may destroy the element or add components: collect them first, skip the ones switched off.
template <class F> static void ForEachHandler(GameObject& inTarget, F&& inCall)
{
    std::vector<Ref<Component>> handlers;
    for (auto& c : inTarget.Components())
        if (dynamic_cast<PointerHandler*>(c.get()))
            handlers.push_back(Ref<Component>(c.get()));
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (c && c->IsActiveAndEnabled())
            inCall(*dynamic_cast<PointerHandler*>(c));
    }
}

void PointerDispatcher::OnPointerEvent(const InputEvent& inEvent)
{
    using T = InputEvent::Type;
    switch (inEvent.type) {
    case T::PointerDown:
        Down(inEvent);
        break;
    case T::PointerMove:
        Drag(inEvent);
        break;
    case T::PointerUp:
        Up(inEvent, false);
        break;
    case T::PointerCancel:
        Up(inEvent, true);
        break;
    default:
        break;
    }
}

void PointerDispatcher::Down(const InputEvent& inEvent)
{
    mPresses.erase(inEvent.fingerId);
    std::vector<GameObject*> hits = RaycastAll(inEvent.position);
    if (hits.empty())
        return;
    // The topmost graphic catches the finger even when it has no handler: what lies under it is covered.
    GameObject* target = HandlerObject(hits.front());
    if (!target)
        return;
    Press p;
    p.target = target;
    p.graphic = hits.front();
    p.data.pointerId = inEvent.fingerId;
    p.data.position = inEvent.position;
    p.data.pressPosition = inEvent.position;
    mPresses[inEvent.fingerId] = p;
    ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDown(p.data); });
}

void PointerDispatcher::Drag(const InputEvent& inEvent)
{
    auto it = mPresses.find(inEvent.fingerId);
    if (it == mPresses.end())
        return;
    it->second.data.delta = inEvent.position - it->second.data.position;
    it->second.data.position = inEvent.position;
    PointerEventData data = it->second.data;
    if (GameObject* target = Pressed(inEvent.fingerId))
        ForEachHandler(*target, [&](PointerHandler& h) { h.OnDrag(data); });
}

void PointerDispatcher::Up(const InputEvent& inEvent, bool inCanceled)
{
    auto it = mPresses.find(inEvent.fingerId);
    if (it == mPresses.end())
        return;
    Press p = it->second;
    mPresses.erase(it);
    p.data.delta = inEvent.position - p.data.position;
    p.data.position = inEvent.position;
    GameObject* target = p.target.Get();
    if (!target || target->IsDestroyPending())
        return;
    ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
    if (inCanceled || target->IsDestroyPending())
        return;
    Button* button = target->GetComponent<Button>();
    if (!button)
        return;
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt && p.graphic)
        rt = p.graphic->GetComponent<RectTransform>();
    if (rt && rt->ScreenRect().Contains(inEvent.position))
        button->Press();
}

} // namespace eng
