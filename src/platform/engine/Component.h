// Base of the parts that hang on an object. Lifecycle hooks are virtual; the engine calls them.
#pragma once

#include "platform/engine/Object.h"

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class Transform;
class Engine;
struct ClassInfo;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return mOwner; }
    Transform* transform() const;
    const ClassInfo& GetClassInfo() const;

    // Components that can be switched off (behaviours, colliders, images) honour this flag.
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool inEnabled);
    // Active in hierarchy, enabled, in the live world and not scheduled for destruction.
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return mDestroyPending; }

    // Lifecycle hooks (see the engine rules). Default: nothing.
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void OnDisable() { }
    virtual void OnDestroy() { }

    // Extra state the automation dump shows (texts, fills, visibility).
    virtual void DumpState(nlohmann::json& ioOut) const { }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;

    GameObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnableCalled = false; // OnEnable ran and OnDisable has not
    bool mDestroyPending = false;
};

} // namespace eng
