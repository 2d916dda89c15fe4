// An object of the scene tree: name, tag, active flag, transform, components and children.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct ClassInfo;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    // Creates a live object at the top of the scene (or under inParent) and runs hooks as components are added.
    static GameObject* Create(const std::string& inName, Transform* inParent = nullptr);

    Transform* transform() const { return mTransform; }
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool inActive);
    bool IsDestroyPending() const { return mDestroyPending; }
    bool IsLive() const { return mLive; }

    template <class T> T* AddComponent()
    {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(const ClassInfo& inClass);

    template <class T> T* GetComponent() const
    {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyPending)
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mDestroyPending)
                out.push_back(t);
        return out;
    }
    // Depth first through this object and its children; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool inIncludeInactive = false) const
    {
        if (!inIncludeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& child : mChildren)
            if (T* t = child->GetComponentInChildren<T>(inIncludeInactive))
                return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->mParent)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }
    GameObject* Parent() const { return mParent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return mChildren; }
    // Names from the top-level object down, joined by "/".
    std::string Path() const;
    bool CompareTag(const std::string& inTag) const { return tag == inTag; }

    // Look-ups over the live scene; active objects only, scene order depth first.
    static GameObject* Find(const std::string& inNameOrPath);
    static GameObject* FindWithTag(const std::string& inTag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& inTag);

    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;
    friend class SceneBuilder;
    GameObject();
    void AttachComponent(std::unique_ptr<Component> inComponent);

    Transform* mTransform = nullptr;
    GameObject* mParent = nullptr;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<GameObject>> mChildren;
    bool mActiveSelf = true;
    bool mLive = false; // part of the running world (not a scene still being built)
    bool mPersistent = false; // survives scene loads (top-level objects only)
    bool mDestroyPending = false;
};

} // namespace eng
