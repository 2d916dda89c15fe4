// Component base: enabling and class look-up.
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

#include <cassert>

namespace eng {

Transform* Component::transform() const { return mOwner ? mOwner->transform() : nullptr; }

const ClassInfo& Component::GetClassInfo() const
{
    // typeid gives the most derived class here, so a subclass is not found under its base's entry.
    const ClassInfo* info = ClassRegistry::Find(std::type_index(typeid(*this)));
    assert(info && "component class is not reflected (ENG_REFLECT missing or not linked)");
    return *info;
}

void Component::SetEnabled(bool inEnabled)
{
    if (mEnabled == inEnabled)
        return;
    mEnabled = inEnabled;
    // Off a live object only the flag changes.
    if (mOwner && mOwner->IsLive())
        Engine::Get().RefreshComponent(*this);
}

// mEnableCalled, not mEnabled, decides: a component switched on but not yet given OnEnable is
// still inactive.
bool Component::IsActiveAndEnabled() const { return mEnableCalled && !mDestroyPending && mOwner && !mOwner->IsDestroyPending(); }

} // namespace eng
