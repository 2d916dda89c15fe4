// Behaviour scheduling helpers, forwarded to the engine's scheduler.
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace eng {

void Behaviour::Invoke(const std::string& inMethod, double inSeconds)
{
    Engine::Get().GetScheduler().Invoke(*this, inMethod, inSeconds);
}
void Behaviour::CancelInvoke(const std::string& inMethod) { Engine::Get().GetScheduler().CancelInvoke(*this, &inMethod); }
void Behaviour::CancelInvoke() { Engine::Get().GetScheduler().CancelInvoke(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& inMethod) const { return Engine::Get().GetScheduler().IsInvoking(*this, inMethod); }
// Coroutine can only be moved, as its destructor destroys the frame it holds.
void Behaviour::StartCoroutine(Coroutine inCoroutine) { Engine::Get().GetScheduler().Start(*this, std::move(inCoroutine)); }
void Behaviour::StopAllCoroutines() { Engine::Get().GetScheduler().StopAll(*this); }

ENG_REFLECT(Component, eng::Object)
{
    // Writing goes through SetEnabled, so a changed value on a live object also refreshes the
    // component instead of only flipping the flag.
    r.Property<bool>(
        "enabled", [](const Component& c) { return c.IsEnabled(); }, [](Component& c, const bool& v) { c.SetEnabled(v); });
}

ENG_REFLECT(Behaviour, eng::Component) { }

// No properties of its own, but GetClassInfo looks up the exact type and asserts when it finds no
// entry.
ENG_REFLECT(Transform, eng::Component) { }

} // namespace eng
