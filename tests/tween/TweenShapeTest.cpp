// What tweens write: combined axes, overlapping tweens of one axis, punches, from-values and plain values.
#include "TweenFixture.h"

#include <algorithm>
#include <vector>

namespace {

using namespace tweentest;
using eng::Ease;
using eng::GameObject;
using eng::Vec3;

using TweenShape = TweenFixture;

TEST_F(TweenShape, TweensOfDifferentAxesCombine)
{
    GameObject* o = Make("o");
    o->transform()->localPosition = Vec3(1, 2, 3);
    tweener.MoveX(o, 10.0f, 1.0).SetEase(Ease::Linear);
    tweener.MoveLocalY(o, -4.0f, 0.5).SetDelay(0.25);
    RunTo(0.5);
    EXPECT_NEAR(o->transform()->localPosition.x, 5.5f, 1e-4f);
    EXPECT_NEAR(o->transform()->localPosition.z, 3.0f, 1e-6f);
    RunTo(1.0);
    EXPECT_EQ(o->transform()->localPosition, Vec3(10, -4, 3));
}

// Both tweens of one axis run; the later-started one writes last while it runs, then the earlier one resumes.
TEST_F(TweenShape, OnOneAxisTheLaterStartedTweenWinsWhileItRuns)
{
    GameObject* o = Make("o");
    bool firstDone = false;
    tweener.MoveLocalX(o, 10.0f, 2.0).SetEase(Ease::Linear).OnComplete([&] { firstDone = true; });
    tweener.MoveLocalX(o, -10.0f, 1.0).SetDelay(0.5).SetEase(Ease::Linear);
    auto x = [&] { return o->transform()->localPosition.x; };

    RunTo(0.5);
    EXPECT_NEAR(x(), 2.5f, 1e-4f) << "the second starts here, from the first one's value";
    RunTo(1.0);
    EXPECT_NEAR(x(), 2.5f + (-10.0f - 2.5f) * 0.5f, 1e-4f);
    RunTo(1.5);
    EXPECT_EQ(x(), -10.0f);
    Frames(1);
    EXPECT_NEAR(x(), 10.0f * (1.5f + 1.0f / 60.0f) / 2.0f, 1e-4f) << "the first one takes over again";
    RunTo(2.0);
    EXPECT_EQ(x(), 10.0f);
    EXPECT_TRUE(firstDone);
}

TEST_F(TweenShape, ALaterTweenMadeFirstStillWinsOnceItStarts)
{
    // Order of starting, not of making, decides who writes last.
    GameObject* o = Make("o");
    tweener.MoveLocalY(o, 100.0f, 2.0).SetDelay(1.0).SetEase(Ease::Linear);
    tweener.MoveLocalY(o, -100.0f, 4.0).SetEase(Ease::Linear);
    RunTo(1.5);
    float yAtOne = -100.0f * 1.0f / 4.0f;
    EXPECT_NEAR(o->transform()->localPosition.y, yAtOne + (100.0f - yAtOne) * 0.25f, 1e-3f);
}

TEST_F(TweenShape, PunchScaleGoesOutByTheAmountAndEndsExactlyAtRest)
{
    struct PunchCase {
        Vec3 rest;
        Vec3 amount;
        double time;
    };
    const PunchCase cases[] = {
        {Vec3(1, 1, 1), Vec3(0.25f, 0.25f, 0), 0.55},
        {Vec3(2, 0.5f, 3), Vec3(-0.5f, 1.0f, 0.1f), 1.0},
    };
    for (const PunchCase& c : cases) {
        GameObject* o = Make("Button");
        o->transform()->localScale = c.rest;
        tweener.PunchScale(o, c.amount, c.time);
        Vec3 furthest(0.0f);
        const int frames = int(std::lround(c.time * 60));
        for (int f = 1; f < frames; ++f) {
            Frames(1);
            Vec3 d = o->transform()->localScale - c.rest;
            for (int i = 0; i < 3; ++i)
                if (std::fabs(d[i]) > std::fabs(furthest[i]))
                    furthest[i] = d[i];
            ASSERT_TRUE(tweener.IsTweening(o)) << "frame " << f;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(furthest[i], c.amount[i], 0.03f * std::max(std::fabs(c.amount[i]), 0.01f)) << "axis " << i;
        Frames(1);
        EXPECT_EQ(o->transform()->localScale, c.rest);
        EXPECT_FALSE(tweener.IsTweening(o));
    }
}

TEST_F(TweenShape, PunchPushesFromTheScaleAtItsStart)
{
    GameObject* o = Make("Button");
    tweener.PunchScale(o, Vec3(1, 1, 1), 0.5).SetDelay(0.5);
    o->transform()->localScale = Vec3(2, 2, 2);
    RunTo(1.0);
    EXPECT_EQ(o->transform()->localScale, Vec3(2, 2, 2));
}

TEST_F(TweenShape, ScaleFromShowsTheStartDuringTheDelayAndGrowsToTheCurrentScale)
{
    GameObject* o = Make("Panel");
    o->transform()->localScale = Vec3(1, 1, 1);
    bool done = false;
    tweener.ScaleFrom(o, Vec3(0.0f), 0.5).SetDelay(0.25).OnComplete([&] { done = true; });
    EXPECT_EQ(o->transform()->localScale, Vec3(0.0f)) << "at once, before any frame";
    RunTo(0.25);
    EXPECT_EQ(o->transform()->localScale, Vec3(0.0f));
    Frames(1);
    EXPECT_GT(o->transform()->localScale.x, 0.0f);
    RunTo(0.75);
    EXPECT_EQ(o->transform()->localScale, Vec3(1, 1, 1));
    EXPECT_TRUE(done);
}

// A slide-in: jump one world axis away at once, glide back to where the panel rests.
TEST_F(TweenShape, SetFromOnOneWorldAxisJumpsAtOnceAndGlidesBack)
{
    GameObject* canvas = Make("Canvas");
    canvas->transform()->localPosition = Vec3(0, 100, 0);
    GameObject* panel = Make("Panel", canvas);
    panel->transform()->localPosition = Vec3(30, 100, 5); // world y 200
    const Vec3 rest = panel->transform()->position();

    tweener.MoveY(panel, rest.y, 1.0).SetFrom(rest.y + 1000.0f).SetDelay(0.5);
    EXPECT_FLOAT_EQ(panel->transform()->position().y, 1200.0f);
    EXPECT_FLOAT_EQ(panel->transform()->position().x, 30.0f);
    RunTo(0.5);
    EXPECT_FLOAT_EQ(panel->transform()->position().y, 1200.0f);
    RunTo(1.0);
    EXPECT_NEAR(panel->transform()->position().y, 1200.0f - 1000.0f * ExpoOut(0.5), 0.01f);
    RunTo(1.5);
    EXPECT_FLOAT_EQ(panel->transform()->position().y, 200.0f);
    EXPECT_EQ(panel->transform()->localPosition, Vec3(30, 100, 5));
}

TEST_F(TweenShape, ValueStepsFromStartToEndOnlyAfterTheDelay)
{
    struct Step {
        int frame;
        float value;
    };
    std::vector<Step> steps;
    int done = 0;
    tweener.Value(nullptr, 1.0f, 0.5f, 1.0,
               [&](float v) {
                   steps.push_back({FramesRun(), v});
               })
        .SetDelay(0.5)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++done; });
    RunTo(2.0);

    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().frame, 30);
    EXPECT_EQ(steps.front().value, 1.0f);
    EXPECT_EQ(steps.back().frame, 90);
    EXPECT_EQ(steps.back().value, 0.5f);
    EXPECT_EQ(steps.size(), 61u) << "one step every frame from the start to the end";
    for (const Step& s : steps)
        EXPECT_NEAR(s.value, 1.0f - 0.5f * float(s.frame - 30) / 60.0f, 1e-4f) << "frame " << s.frame;
    EXPECT_EQ(done, 1);
}

TEST_F(TweenShape, VectorValueSteps)
{
    Vec3 last(-1.0f);
    int calls = 0;
    tweener.Value(nullptr, Vec3(0, 10, -1), Vec3(1, 20, -2), 0.5, [&](const Vec3& v) {
        last = v;
        ++calls;
    });
    RunTo(0.25);
    EXPECT_NEAR(last.y, 10.0f + 10.0f * ExpoOut(0.5), 1e-3f);
    RunTo(0.5);
    EXPECT_EQ(last, Vec3(1, 20, -2));
    int callsAtEnd = calls;
    Frames(10);
    EXPECT_EQ(calls, callsAtEnd) << "no steps after the end";
}

} // namespace
