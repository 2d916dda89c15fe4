// The engine instance: owns the live objects, runs the frame loop, and holds clock, scheduler, scenes and log.
// This folder is bg_engine: the frame loop (Engine.cpp), object lifetime (ObjectLifetime.cpp), copying
// (Instantiate.cpp), look-ups (Lookup.cpp), objects, components and behaviours with their hooks, transforms,
// the clock (Clock.h, Time.h), delayed calls and coroutines (Scheduler.h), random numbers (Random.h), scenes
// (SceneManager.h, built by SceneBuilder.h from JSON read by JsonFile.h), reflection (Reflection.h) and the log.
// Services join the loop as Subsystems (Subsystem.h); the shared primitives are in platform/base.
#pragma once

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Subsystem.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class Store;
class SceneManager;
struct ClassInfo;

struct EngineSettings {
    std::filesystem::path assetsRoot; // holds scenes/ and prefabs/
    bool logToStderr = true;
    std::filesystem::path logFile; // empty: no file
    uint64_t seed = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
};

class Engine {
public:
    explicit Engine(const EngineSettings& inSettings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get(); // asserts that an engine exists
    static Engine* TryGet();

    // One frame of the loop with the given real frame time.
    void Frame(double inUnscaledFrameTime);
    void AddSubsystem(Subsystem* inSubsystem); // not owned; called in the order added
    void RemoveSubsystem(Subsystem* inSubsystem);

    Clock& GetClock() { return mClock; }
    Scheduler& GetScheduler() { return mScheduler; }
    SceneManager& GetScenes() { return *mScenes; }
    Log& GetLog() { return mLog; }
    const EngineSettings& Settings() const { return mSettings; }
    std::mt19937& Random() { return mRandom; }

    void SetStore(Store* inStore) { mStore = inStore; } // not owned
    Store* GetStore() const { return mStore; }

    // Screen and device.
    int ScreenWidth() const { return mSettings.screenWidth; }
    int ScreenHeight() const { return mSettings.screenHeight; }
    void SetScreenSize(int inWidth, int inHeight);
    bool screenNeverSleeps = false;
    void OpenURL(const std::string& inUrl);
    const std::vector<std::string>& OpenedUrls() const { return mOpenedUrls; }
    std::function<void(const std::string&)> urlOpener; // set by the app; empty: only recorded
    void Quit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

    // App pause and resume (window focus, minimising, scripted): OnApplicationPause on every live behaviour.
    void SetApplicationPaused(bool inPaused);
    bool ApplicationPaused() const { return mAppPaused; }

    // Objects.
    GameObject* CreateObject(const std::string& inName, Transform* inParent, bool inLive = true);
    void Destroy(Object* inTarget, double inDelay = 0.0);
    void DontDestroyOnLoad(GameObject* inObject);
    GameObject* Instantiate(const GameObject& inOriginal, Transform* inParent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return mRoots; }
    // Visits live objects depth first in scene order; return false from the visitor to stop.
    void ForEachObject(const std::function<bool(GameObject&)>& inVisitor, bool inIncludeInactive = false) const;
    GameObject* FindObject(const std::string& inNameOrPath) const;

    // Frame phases, public for tests that drive single steps.
    void RunStarts();
    void RunFixedStep();

    // Scene plumbing used by the scene manager.
    void AdoptScene(std::vector<std::unique_ptr<GameObject>> inRoots);
    void DestroySceneObjects();
    std::unique_ptr<GameObject> NewDetachedObject(const std::string& inName);
    void AddRoot(std::unique_ptr<GameObject> inObject) { mRoots.push_back(std::move(inObject)); }

    // Hook plumbing used by objects and components.
    void OnComponentAttached(Component& inComponent);
    void RefreshActivation(GameObject& inObject);
    void RefreshComponent(Component& inComponent);
    void AddChild(GameObject& inParent, std::unique_ptr<GameObject> inChild, size_t inIndex);
    std::unique_ptr<GameObject> DetachObject(GameObject& inObject);

    uint64_t FrameCount() const { return mClock.frameCount; }
    size_t BehaviourCount() const;

private:
    void RunDestroyQueue();
    void DestroyNow(GameObject& inObject);
    void DestroyComponentNow(Component& inComponent);
    void NotifyDisableAndDestroy(GameObject& inObject);
    void RegisterBehaviours(GameObject& inObject);
    void UnregisterBehaviour(Behaviour& inBehaviour);
    template <class F> void ForEachLiveBehaviour(F&& inF);

    EngineSettings mSettings;
    Clock mClock;
    Scheduler mScheduler;
    Log mLog;
    std::unique_ptr<SceneManager> mScenes;
    Store* mStore = nullptr;
    std::mt19937 mRandom;

    std::vector<std::unique_ptr<GameObject>> mRoots;
    std::vector<Behaviour*> mBehaviours; // registration order; null holes until the end of the frame
    size_t mBehaviourHoles = 0;
    std::deque<std::vector<Behaviour*>> mSnapshots; // reused copies for safe iteration (deque: growing keeps outer ones valid)
    size_t mSnapshotDepth = 0;
    std::vector<Ref<Behaviour>> mStartQueue;
    std::vector<Handle> mDestroyQueue;
    std::vector<std::pair<double, Handle>> mDelayedDestroys;
    std::vector<Subsystem*> mSubsystems;
    std::vector<std::string> mOpenedUrls;
    bool mQuitRequested = false;
    bool mAppPaused = false;
    uint64_t mFixedStepIndex = 0; // fixed steps completed
};

// Unity-like free functions for game code.
inline void Destroy(Object* inTarget, double inDelay = 0.0) { Engine::Get().Destroy(inTarget, inDelay); }
inline void DontDestroyOnLoad(GameObject* inObject) { Engine::Get().DontDestroyOnLoad(inObject); }
inline GameObject* Instantiate(const GameObject& inOriginal, Transform* inParent = nullptr)
{
    return Engine::Get().Instantiate(inOriginal, inParent);
}

template <class T> T* FindObjectOfType()
{
    T* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject& o) {
        for (auto& c : o.Components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

template <class T> std::vector<T*> FindObjectsOfType()
{
    std::vector<T*> out;
    Engine::Get().ForEachObject([&](GameObject& o) {
        for (auto& c : o.Components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending())
                out.push_back(t);
        return true;
    });
    return out;
}

} // namespace eng
