// One small world for behaviour tests: a fresh engine with only the services a test asks for, stepped by
// exact frames or fixed steps, with scripted pointer and key input and the debug log at hand.
#pragma once

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class InputSystem;
class PhysicsSystem;
class Tweener;
class Store;
} // namespace eng

struct TestWorldSettings {
    eng::EngineSettings engine = Quiet(); // assets folder, seed, screen size
    bool input = false;
    bool physics = false;
    bool tweens = false;
    eng::Store* store = nullptr; // not owned; outlives the world when a test plays a second launch

    static eng::EngineSettings Quiet()
    {
        eng::EngineSettings s;
        s.logToStderr = false;
        return s;
    }
};

class TestWorld {
public:
    static constexpr double cFrame = 1.0 / 60.0;

    explicit TestWorld(const TestWorldSettings& inSettings = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    eng::Engine& Engine() { return *mEngine; }
    // The opted-in services; asking for one that was not opted in fails the test.
    eng::InputSystem& Input();
    eng::PhysicsSystem& Physics();
    eng::Tweener& Tweens();
    // A caller-owned service joins the frame loop after the opted-in ones (a render probe, a sound mixer).
    void AddService(eng::Subsystem& ioService);
    // Runs before every frame (a backend polled by the app outside the engine, such as the ads pump).
    std::function<void()> beforeFrame;

    // Advances inCount frames of inFrameTime unscaled seconds.
    void Frames(int inCount = 1, double inFrameTime = cFrame);
    // Advances exactly inCount fixed steps, one frame of one step each (at time scale 1).
    void FixedSteps(int inCount = 1);
    // Frames until the unscaled clock reaches inTime.
    void RunUntil(double inTime, double inFrameTime = cFrame);
    // Frames until inDone holds after a frame; false if it never did within inMaxFrames.
    bool FramesUntil(const std::function<bool()>& inDone, int inMaxFrames, double inFrameTime = cFrame);
    double Now() const { return mEngine->GetClock().unscaledTime; }

    // Scripted input, delivered with the next frame (needs input).
    void PointerDown(float inX, float inY, int inFinger = 0);
    void PointerMove(float inX, float inY, int inFinger = 0);
    void PointerUp(float inX, float inY, int inFinger = 0);
    void KeyDown(eng::Key inKey);
    void KeyUp(eng::Key inKey);

    const std::vector<std::string>& Log() const { return mEngine->GetLog().Lines(); }
    int CountLine(const std::string& inExactLine) const;
    int CountContaining(const std::string& inPart) const;

private:
    void Push(const eng::InputEvent& inEvent);

    // Services are made before the engine and go after it, so objects never outlive what they call.
    std::unique_ptr<eng::InputSystem> mInput;
    std::unique_ptr<eng::PhysicsSystem> mPhysics;
    std::unique_ptr<eng::Tweener> mTweens;
    std::unique_ptr<eng::Engine> mEngine;
};

// A fresh, empty folder in the temp dir for the running test, named after inPrefix, the process and the test,
// with inSubfolders made in it (by default what an assets folder holds).
std::filesystem::path FreshTestFolder(
    const std::string& inPrefix, std::initializer_list<const char*> inSubfolders = {"scenes", "prefabs"});
