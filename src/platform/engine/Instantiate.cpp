// Copying an object: its subtree with components and field values; references inside the copy point at
// the copies.
#include "platform/engine/Engine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace eng {

static std::unique_ptr<GameObject> CloneTree(Engine& ioEngine, const GameObject& inSource, RemapTable& ioMap,
    std::vector<std::pair<const Component*, Component*>>& ioPairs);

GameObject* Engine::Instantiate(const GameObject& inOriginal, Transform* inParent)
{
    RemapTable map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<GameObject> copy = CloneTree(*this, inOriginal, map, pairs);
    for (auto& [src, dst] : pairs)
        for (const FieldInfo* f : src->GetClassInfo().AllFields())
            f->copy(*src, *dst, map);
    GameObject* raw = copy.get();
    Transform* t = raw->transform();
    if (inParent) {
        GameObject& p = *inParent->gameObject();
        AddChild(p, std::move(copy), p.mChildren.size());
    } else {
        t->localPosition = inOriginal.transform()->position();
        t->localRotation = inOriginal.transform()->rotation();
        mRoots.push_back(std::move(copy));
    }
    bool live = !inParent || inParent->gameObject()->mLive;
    if (live) {
        RegisterBehaviours(*raw);
        RefreshActivation(*raw);
    }
    return raw;
}

static std::unique_ptr<GameObject> CloneTree(Engine& ioEngine, const GameObject& inSource, RemapTable& ioMap,
    std::vector<std::pair<const Component*, Component*>>& ioPairs)
{
    std::unique_ptr<GameObject> dst = ioEngine.NewDetachedObject(inSource.name);
    dst->tag = inSource.tag;
    dst->SetActive(inSource.activeSelf()); // not live yet: no hooks
    Transform* st = inSource.transform();
    Transform* dt = dst->transform();
    dt->localPosition = st->localPosition;
    dt->localRotation = st->localRotation;
    dt->localScale = st->localScale;
    ioMap[&inSource] = dst.get();
    ioMap[st] = dt;
    for (auto& c : inSource.Components()) {
        if (c.get() == st || c->IsDestroyPending())
            continue;
        const ClassInfo& info = c->GetClassInfo();
        if (!info.create) {
            Debug::LogError("Instantiate: component " + info.name + " of " + inSource.Path() + " cannot be copied");
            continue;
        }
        Component* copy = dst->AddComponent(info);
        copy->SetEnabled(c->IsEnabled());
        ioMap[c.get()] = copy;
        ioPairs.emplace_back(c.get(), copy);
    }
    for (auto& child : inSource.Children()) {
        if (child->IsDestroyPending())
            continue;
        std::unique_ptr<GameObject> cc = CloneTree(ioEngine, *child, ioMap, ioPairs);
        ioEngine.AddChild(*dst, std::move(cc), dst->Children().size());
    }
    return dst;
}

} // namespace eng
