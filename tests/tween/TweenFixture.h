// A small world for tween tests: an engine with a tweener, stepped in 1/60 s frames.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/tween/Tweener.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tweentest {

constexpr double cFrame = TestWorld::cFrame;

inline TestWorldSettings WithTweens()
{
    TestWorldSettings s;
    s.tweens = true;
    return s;
}

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() = default;

    // Frames since the start; a time in seconds is always a whole number of frames here.
    int FramesRun() const { return int(engine.FrameCount()); }
    void Frames(int inCount) { world.Frames(inCount, cFrame); }
    // Runs frames until the unscaled clock reads inSeconds.
    void RunTo(double inSeconds)
    {
        int target = int(std::lround(inSeconds * 60.0));
        ASSERT_GE(target, FramesRun()) << "time runs forward only";
        Frames(target - FramesRun());
    }
    eng::GameObject* Make(const char* inName, eng::GameObject* inParent = nullptr)
    {
        return eng::GameObject::Create(inName, inParent ? inParent->transform() : nullptr);
    }

    // The world's tweener outlives its engine, so objects torn down with the engine may still cancel tweens.
    TestWorld world{WithTweens()};
    eng::Tweener& tweener = world.Tweens();
    eng::Engine& engine = world.Engine();
};

// Fraction of the way along an exponential ease-out at progress t.
inline float ExpoOut(double inT) { return float(1.0 - std::exp2(-10.0 * inT)); }

} // namespace tweentest
