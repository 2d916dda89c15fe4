// A small running game for behaviour tests: one engine with a settings store, the test ad backend and tweens,
// after the process-wide game state has been put back to a fresh start.
#pragma once

#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Subsystem.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweener.h"

#include "TestWorld.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a fresh process would hold: globals, state registry, SDK flag, direct-scene option.
void ResetProcessState();

// The game's own assets folder in the source tree.
std::filesystem::path GameAssets();

// Runs a callback in a behaviour's Update, to make requests from inside a frame as game code does.
class FrameAction : public eng::Behaviour {
public:
    std::function<void()> onUpdate;
    void Update() override
    {
        if (onUpdate)
            onUpdate();
    }
};

class World {
public:
    // The store outlives the world, so a second World on the same store is the next launch.
    explicit World(eng::Store& ioStore, const std::filesystem::path& inAssets = GameAssets());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    eng::Engine& Engine() { return *mEngine; }
    eng::Ads& Ads() { return *mAds; }

    void Frames(int inFrames = 1, double inFrameTime = 1.0 / 60.0);
    // Frames until the unscaled clock reaches inTime.
    void RunUntil(double inTime, double inFrameTime = 1.0 / 60.0);
    // Frames until inDone holds after a frame; false if it never did within inMaxFrames.
    bool FramesUntil(const std::function<bool()>& inDone, int inMaxFrames, double inFrameTime = 1.0 / 60.0);
    double Now() const { return mEngine->GetClock().unscaledTime; }
    std::string Scene() const;

    const std::vector<std::string>& Log() const { return mEngine->GetLog().Lines(); }
    int CountLine(const std::string& inExactLine) const;
    int CountContaining(const std::string& inPart) const;
    std::vector<std::string> RecordedAdCalls() const; // "call detail" per SDK record

    // A top-level object "GameManager" carrying the profile (created with its scene, as the prefab is).
    GameManager* MakeProfile(const std::string& inName = "GameManager");

    // Called in each frame's render phase: what the player would see of that frame.
    std::function<void()> onRender;

    // Lines the ad backend wrote about itself, kept apart from the game's debug log.
    std::vector<std::string> adsLog;

private:
    class RenderHook : public eng::Subsystem {
    public:
        explicit RenderHook(World& inWorld)
            : mWorld(inWorld)
        {
        }
        void Render() override
        {
            if (mWorld.onRender)
                mWorld.onRender();
        }

    private:
        World& mWorld;
    };

    std::unique_ptr<eng::Ads> mAds;
    RenderHook mRenderHook{*this};
    std::unique_ptr<TestWorld> mWorld;
    eng::Engine* mEngine = nullptr;
};
