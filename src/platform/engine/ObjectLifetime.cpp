// Object lifetime: creation, attaching, activation, behaviour registration, destruction at the end of the
// frame, objects that survive scene loads, and adopting a loaded scene.
#include "platform/engine/Engine.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace eng {

std::unique_ptr<GameObject> Engine::NewDetachedObject(const std::string& inName)
{
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->name = inName;
    obj->AttachComponent(std::make_unique<Transform>());
    return obj;
}

GameObject* Engine::CreateObject(const std::string& inName, Transform* inParent, bool inLive)
{
    auto obj = NewDetachedObject(inName);
    GameObject* raw = obj.get();
    raw->mLive = inLive;
    if (inParent) {
        GameObject& p = *inParent->gameObject();
        AddChild(p, std::move(obj), p.mChildren.size());
        raw->mLive = p.mLive;
    } else {
        mRoots.push_back(std::move(obj));
    }
    if (raw->mLive)
        RefreshActivation(*raw);
    return raw;
}

void Engine::AddChild(GameObject& inParent, std::unique_ptr<GameObject> inChild, size_t inIndex)
{
    inChild->mParent = &inParent;
    inIndex = std::min(inIndex, inParent.mChildren.size());
    inParent.mChildren.insert(inParent.mChildren.begin() + std::ptrdiff_t(inIndex), std::move(inChild));
}

std::unique_ptr<GameObject> Engine::DetachObject(GameObject& inObject)
{
    auto& list = inObject.mParent ? inObject.mParent->mChildren : mRoots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &inObject) {
            std::unique_ptr<GameObject> out = std::move(*it);
            list.erase(it);
            out->mParent = nullptr;
            return out;
        }
    }
    assert(false && "object not found under its parent");
    return nullptr;
}

void Engine::OnComponentAttached(Component& inComponent)
{
    GameObject* o = inComponent.mOwner;
    if (!o->mLive)
        return;
    if (auto* b = dynamic_cast<Behaviour*>(&inComponent); b && b->mListIndex < 0) {
        b->mListIndex = int(mBehaviours.size());
        mBehaviours.push_back(b);
    }
    RefreshComponent(inComponent);
}

void Engine::RefreshComponent(Component& inComponent)
{
    GameObject* o = inComponent.mOwner;
    auto active = [&] { return o->mLive && !o->mDestroyPending && !inComponent.mDestroyPending && o->activeInHierarchy(); };
    if (active() && !inComponent.mAwoken) {
        inComponent.mAwoken = true;
        inComponent.Awake();
    }
    bool want = active() && inComponent.mEnabled;
    if (want && !inComponent.mEnableCalled) {
        inComponent.mEnableCalled = true;
        inComponent.OnEnable();
        if (auto* b = dynamic_cast<Behaviour*>(&inComponent); b && !b->mStarted && !b->mStartQueued) {
            b->mStartQueued = true;
            mStartQueue.push_back(Ref<Behaviour>(b));
        }
    } else if (!want && inComponent.mEnableCalled) {
        inComponent.mEnableCalled = false;
        inComponent.OnDisable();
        if (auto* b = dynamic_cast<Behaviour*>(&inComponent))
            mScheduler.StopAll(*b);
    }
}

void Engine::RefreshActivation(GameObject& inObject)
{
    if (!inObject.mLive)
        return;
    // Hooks may add components or children: walk copies.
    std::vector<Component*> comps;
    for (auto& c : inObject.mComponents)
        comps.push_back(c.get());
    for (Component* c : comps)
        RefreshComponent(*c);
    std::vector<GameObject*> children;
    for (auto& c : inObject.mChildren)
        children.push_back(c.get());
    for (GameObject* c : children)
        RefreshActivation(*c);
}

void Engine::RegisterBehaviours(GameObject& inObject)
{
    inObject.mLive = true;
    for (auto& c : inObject.mComponents)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->mListIndex < 0) {
            b->mListIndex = int(mBehaviours.size());
            mBehaviours.push_back(b);
        }
    for (auto& child : inObject.mChildren)
        RegisterBehaviours(*child);
}

void Engine::UnregisterBehaviour(Behaviour& inBehaviour)
{
    if (inBehaviour.mListIndex >= 0) {
        mBehaviours[size_t(inBehaviour.mListIndex)] = nullptr;
        inBehaviour.mListIndex = -1;
        ++mBehaviourHoles;
    }
}

void Engine::Destroy(Object* inTarget, double inDelay)
{
    if (!inTarget)
        return;
    if (inDelay > 0.0) {
        // A delayed destruction is a scheduled call on the engine's own list.
        Handle h = inTarget->GetHandle();
        double due = mClock.time + inDelay;
        mDelayedDestroys.push_back({due, h});
        return;
    }
    if (auto* o = dynamic_cast<GameObject*>(inTarget)) {
        std::function<void(GameObject&)> mark = [&](GameObject& g) {
            g.mDestroyPending = true;
            for (auto& c : g.mChildren)
                mark(*c);
        };
        mark(*o);
    } else if (auto* c = dynamic_cast<Component*>(inTarget)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroy: a transform cannot be destroyed; destroy its object instead");
            return;
        }
        c->mDestroyPending = true;
    }
    mDestroyQueue.push_back(inTarget->GetHandle());
}

void Engine::NotifyDisableAndDestroy(GameObject& inObject)
{
    std::vector<Component*> comps;
    for (auto& c : inObject.mComponents)
        comps.push_back(c.get());
    for (Component* c : comps)
        if (c->mEnableCalled) {
            c->mEnableCalled = false;
            c->OnDisable();
        }
    for (Component* c : comps) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            mScheduler.StopAll(*b);
            UnregisterBehaviour(*b);
        }
        if (c->mAwoken) {
            c->mAwoken = false;
            c->OnDestroy();
        }
    }
    std::vector<GameObject*> children;
    for (auto& c : inObject.mChildren)
        children.push_back(c.get());
    for (GameObject* c : children)
        NotifyDisableAndDestroy(*c);
}

void Engine::DestroyNow(GameObject& inObject)
{
    NotifyDisableAndDestroy(inObject);
    std::unique_ptr<GameObject> owned = DetachObject(inObject);
    owned.reset();
}

void Engine::DestroyComponentNow(Component& inComponent)
{
    if (inComponent.mEnableCalled) {
        inComponent.mEnableCalled = false;
        inComponent.OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&inComponent)) {
        mScheduler.StopAll(*b);
        UnregisterBehaviour(*b);
    }
    if (inComponent.mAwoken) {
        inComponent.mAwoken = false;
        inComponent.OnDestroy();
    }
    auto& list = inComponent.mOwner->mComponents;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &inComponent) {
            list.erase(it);
            break;
        }
}

void Engine::RunDestroyQueue()
{
    for (auto it = mDelayedDestroys.begin(); it != mDelayedDestroys.end();) {
        if (mClock.time >= it->first) {
            if (Object* o = HandleTable::Resolve(it->second))
                Destroy(o, 0.0);
            it = mDelayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy hooks may destroy more; keep going until the queue is empty.
    for (int guard = 0; guard < 64 && !mDestroyQueue.empty(); ++guard) {
        std::vector<Handle> queue;
        queue.swap(mDestroyQueue);
        for (Handle h : queue) {
            Object* o = HandleTable::Resolve(h);
            if (!o)
                continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void Engine::DontDestroyOnLoad(GameObject* inObject)
{
    if (!inObject)
        return;
    GameObject* root = inObject;
    while (root->mParent)
        root = root->mParent;
    root->mPersistent = true;
}

void Engine::DestroySceneObjects()
{
    std::vector<GameObject*> doomed;
    for (auto& r : mRoots)
        if (!r->mPersistent)
            doomed.push_back(r.get());
    for (GameObject* g : doomed) {
        std::function<void(GameObject&)> mark = [&](GameObject& o) {
            o.mDestroyPending = true;
            for (auto& c : o.mChildren)
                mark(*c);
        };
        mark(*g);
    }
    for (GameObject* g : doomed)
        DestroyNow(*g);
}

void Engine::AdoptScene(std::vector<std::unique_ptr<GameObject>> inRoots)
{
    std::vector<GameObject*> added;
    for (auto& r : inRoots) {
        added.push_back(r.get());
        RegisterBehaviours(*r);
        mRoots.push_back(std::move(r));
    }
    for (GameObject* g : added)
        RefreshActivation(*g);
    for (Subsystem* s : mSubsystems)
        s->SceneChanged();
}

} // namespace eng
