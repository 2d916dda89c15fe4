// The frame loop and object lifetimes (see the engine rules in the architecture notes).
#include "platform/engine/Engine.h"

#include "platform/base/Report.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace eng {

static Engine* sEngine = nullptr;

Engine::Engine(const EngineSettings& inSettings)
    : mSettings(inSettings), mScheduler(mClock), mRandom(uint32_t(inSettings.seed))
{
    assert(!sEngine && "only one engine at a time");
    sEngine = this;
    mLog.SetEcho(inSettings.logToStderr);
    if (!inSettings.logFile.empty())
        mLog.SetFile(inSettings.logFile);
    mScenes = std::make_unique<SceneManager>(*this);
    // Platform services report their runtime failures into this engine's log, each once per engine.
    base::ResetReportOnce();
    base::SetReportSink([this](const std::string& inLine) { mLog.Write(inLine); });
}

Engine::~Engine()
{
    mScheduler.Clear();
    for (auto& root : mRoots)
        NotifyDisableAndDestroy(*root);
    mBehaviours.clear();
    mRoots.clear();
    mScenes.reset();
    base::SetReportSink({});
    sEngine = nullptr;
}

Engine& Engine::Get()
{
    assert(sEngine && "no engine is running");
    return *sEngine;
}

Engine* Engine::TryGet() { return sEngine; }

void Engine::AddSubsystem(Subsystem* inSubsystem) { mSubsystems.push_back(inSubsystem); }

void Engine::RemoveSubsystem(Subsystem* inSubsystem)
{
    mSubsystems.erase(std::remove(mSubsystems.begin(), mSubsystems.end(), inSubsystem), mSubsystems.end());
}

void Engine::SetScreenSize(int inWidth, int inHeight)
{
    mSettings.screenWidth = inWidth;
    mSettings.screenHeight = inHeight;
}

void Engine::OpenURL(const std::string& inUrl)
{
    mOpenedUrls.push_back(inUrl);
    if (urlOpener)
        urlOpener(inUrl);
}

size_t Engine::BehaviourCount() const { return mBehaviours.size() - mBehaviourHoles; }

// ---- frame loop ----

template <class F>
void Engine::ForEachLiveBehaviour(F&& inF)
{
    // Hooks may create or destroy objects: walk a copy. Pointers stay valid until the end of the frame.
    // The copies are kept per nesting depth, so a frame allocates nothing once they have grown.
    if (mSnapshotDepth == mSnapshots.size())
        mSnapshots.emplace_back();
    std::vector<Behaviour*>& snapshot = mSnapshots[mSnapshotDepth++];
    snapshot.assign(mBehaviours.begin(), mBehaviours.end());
    for (Behaviour* b : snapshot)
        if (b && b->mStarted && b->IsActiveAndEnabled())
            inF(*b);
    snapshot.clear();
    --mSnapshotDepth;
}

void Engine::RunStarts()
{
    // Starts may enable or create further behaviours; those start at this same point.
    for (int guard = 0; guard < 64 && !mStartQueue.empty(); ++guard) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(mStartQueue);
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b)
                continue;
            b->mStartQueued = false;
            if (b->mStarted || !b->IsActiveAndEnabled())
                continue;
            b->mStarted = true;
            b->Start();
        }
    }
}

void Engine::RunFixedStep()
{
    mClock.inFixedStep = true;
    mClock.time = double(mFixedStepIndex + 1) * Clock::cFixedStep;
    mClock.frameTime = Clock::cFixedStep;
    for (Subsystem* s : mSubsystems)
        s->BeforeFixedStep();
    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    for (Subsystem* s : mSubsystems)
        s->FixedStep();
    ++mFixedStepIndex;
    ++mClock.fixedStepCount;
    mClock.inFixedStep = false;
}

void Engine::Frame(double inUnscaledFrameTime)
{
    double dt = std::max(0.0, inUnscaledFrameTime);
    ++mClock.frameCount;
    mClock.unscaledFrameTime = dt;
    mClock.unscaledTime += dt;
    double scaled = std::min(dt, Clock::cMaxFrameTime) * mClock.timeScale;
    mClock.frameGameTime += scaled;
    mClock.time = mClock.frameGameTime;
    mClock.frameTime = scaled;

    RunStarts();

    // Fixed steps of game time; a tiny tolerance keeps 0.02 multiples from slipping a frame.
    while (double(mFixedStepIndex + 1) * Clock::cFixedStep <= mClock.frameGameTime + 1e-9)
        RunFixedStep();
    mClock.time = mClock.frameGameTime;
    mClock.frameTime = scaled;

    for (Subsystem* s : mSubsystems)
        s->BeforeUpdate();

    RunStarts();
    ForEachLiveBehaviour([](Behaviour& b) { b.Update(); });
    mScheduler.RunDue();
    ForEachLiveBehaviour([](Behaviour& b) { b.LateUpdate(); });

    for (Subsystem* s : mSubsystems)
        s->AfterLateUpdate(dt);
    for (Subsystem* s : mSubsystems)
        s->Render();

    RunDestroyQueue();
    mScenes->EndOfFrame();
    for (Subsystem* s : mSubsystems)
        s->EndOfFrame();

    if (mBehaviourHoles > 0) {
        size_t w = 0;
        for (Behaviour* b : mBehaviours)
            if (b) {
                b->mListIndex = int(w);
                mBehaviours[w++] = b;
            }
        mBehaviours.resize(w);
        mBehaviourHoles = 0;
    }
}

void Engine::SetApplicationPaused(bool inPaused)
{
    if (mAppPaused == inPaused)
        return;
    mAppPaused = inPaused;
    std::vector<Behaviour*> snapshot;
    for (Behaviour* b : mBehaviours)
        if (b)
            snapshot.push_back(b);
    for (Behaviour* b : snapshot)
        if (b->IsActiveAndEnabled())
            b->OnApplicationPause(inPaused);
}

// ---- objects ----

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

// ---- copying ----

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

// ---- look-ups ----

static bool Visit(GameObject& inObject, const std::function<bool(GameObject&)>& inVisitor, bool inIncludeInactive)
{
    if (inObject.IsDestroyPending() || !inObject.IsLive())
        return true;
    if (!inIncludeInactive && !inObject.activeSelf())
        return true;
    if (!inVisitor(inObject))
        return false;
    std::vector<GameObject*> children;
    for (auto& c : inObject.Children())
        children.push_back(c.get());
    for (GameObject* c : children)
        if (!Visit(*c, inVisitor, inIncludeInactive))
            return false;
    return true;
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& inVisitor, bool inIncludeInactive) const
{
    std::vector<GameObject*> roots;
    for (auto& r : mRoots)
        roots.push_back(r.get());
    for (GameObject* r : roots)
        if (!Visit(*r, inVisitor, inIncludeInactive))
            return;
}

GameObject* Engine::FindObject(const std::string& inNameOrPath) const
{
    GameObject* found = nullptr;
    if (inNameOrPath.find('/') != std::string::npos) {
        std::string path = inNameOrPath[0] == '/' ? inNameOrPath.substr(1) : inNameOrPath;
        ForEachObject([&](GameObject& o) {
            if (o.Path() == path) {
                found = &o;
                return false;
            }
            return true;
        });
        return found;
    }
    ForEachObject([&](GameObject& o) {
        if (o.name == inNameOrPath) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

// ---- random ----

namespace Random {
int Range(int inMin, int inMaxExclusive)
{
    if (inMaxExclusive <= inMin)
        return inMin;
    std::uniform_int_distribution<int> d(inMin, inMaxExclusive - 1);
    return d(Engine::Get().Random());
}
float Range(float inMin, float inMax)
{
    if (inMax <= inMin)
        return inMin;
    std::uniform_real_distribution<float> d(inMin, inMax);
    return d(Engine::Get().Random());
}
float value() { return Range(0.0f, 1.0f); }
} // namespace Random

// ---- clock facade ----

namespace Time {
float time() { return float(Engine::Get().GetClock().time); }
float deltaTime() { return float(Engine::Get().GetClock().frameTime); }
float fixedDeltaTime() { return float(Clock::cFixedStep); }
float unscaledTime() { return float(Engine::Get().GetClock().unscaledTime); }
float unscaledDeltaTime() { return float(Engine::Get().GetClock().unscaledFrameTime); }
float timeScale() { return float(Engine::Get().GetClock().timeScale); }
void SetTimeScale(float inScale) { Engine::Get().GetClock().timeScale = std::max(0.0f, inScale); }
// Inside a step the step counts as reached (its time), as the game time there does.
float fixedTime()
{
    const Clock& c = Engine::Get().GetClock();
    return float(c.inFixedStep ? c.time : double(c.fixedStepCount) * Clock::cFixedStep);
}
uint64_t frameCount() { return Engine::Get().GetClock().frameCount; }
} // namespace Time

} // namespace eng
