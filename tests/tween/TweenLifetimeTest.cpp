// How tweens end: completion callbacks that start or cancel tweens, cancelling, destroyed objects, stale handles.
#include "TweenFixture.h"

#include <string>
#include <vector>

namespace {

using namespace tweentest;
using eng::Ease;
using eng::GameObject;
using eng::Tween;
using eng::Vec3;

using TweenLifetime = TweenFixture;

TEST_F(TweenLifetime, IsTweeningCoversTheDelayAndEndsWithTheTween)
{
    GameObject* o = Make("o");
    GameObject* other = Make("other");
    bool tweeningInOwnCompletion = true;
    tweener.ScaleTo(o, Vec3(2.0f), 0.5).SetDelay(1.0).OnComplete([&] { tweeningInOwnCompletion = tweener.IsTweening(o); });
    EXPECT_TRUE(tweener.IsTweening(o));
    EXPECT_FALSE(tweener.IsTweening(other));
    RunTo(0.9);
    EXPECT_TRUE(tweener.IsTweening(o)) << "still in its delay";
    RunTo(1.4);
    EXPECT_TRUE(tweener.IsTweening(o));
    RunTo(1.5);
    EXPECT_FALSE(tweener.IsTweening(o));
    EXPECT_FALSE(tweeningInOwnCompletion);
    EXPECT_FALSE(tweener.IsTweening(nullptr));
}

TEST_F(TweenLifetime, CancelByObjectRemovesAllItsTweensWithoutCompletingThem)
{
    GameObject* o = Make("o");
    GameObject* other = Make("other");
    int completions = 0;
    auto count = [&] { ++completions; };
    tweener.MoveLocalX(o, 10.0f, 1.0).OnComplete(count);
    tweener.ScaleTo(o, Vec3(3.0f), 1.0).SetDelay(2.0).OnComplete(count); // still waiting
    int steps = 0;
    tweener.Value(o, 0.0f, 1.0f, 1.0, [&](float) { ++steps; }).OnComplete(count);
    tweener.MoveLocalX(other, 10.0f, 1.0).OnComplete(count);

    RunTo(0.5);
    const float xAtCancel = o->transform()->localPosition.x;
    const int stepsAtCancel = steps;
    tweener.Cancel(o);
    EXPECT_FALSE(tweener.IsTweening(o));
    RunTo(4.0);
    EXPECT_EQ(o->transform()->localPosition.x, xAtCancel) << "left where it was, not snapped to the end";
    EXPECT_EQ(o->transform()->localScale, Vec3(1.0f));
    EXPECT_EQ(steps, stepsAtCancel);
    EXPECT_EQ(completions, 1) << "only the other object's tween completes";
    EXPECT_EQ(other->transform()->localPosition.x, 10.0f);
}

TEST_F(TweenLifetime, CancelByIdRemovesOnlyThatTween)
{
    GameObject* o = Make("o");
    bool xDone = false, yDone = false;
    Tween x = tweener.MoveLocalX(o, 10.0f, 1.0).OnComplete([&] { xDone = true; });
    tweener.MoveLocalY(o, 10.0f, 1.0).OnComplete([&] { yDone = true; });
    RunTo(0.5);
    tweener.Cancel(x.Id());
    EXPECT_FALSE(x.IsActive());
    EXPECT_TRUE(tweener.IsTweening(o));
    RunTo(1.0);
    EXPECT_LT(o->transform()->localPosition.x, 10.0f);
    EXPECT_EQ(o->transform()->localPosition.y, 10.0f);
    EXPECT_FALSE(xDone);
    EXPECT_TRUE(yDone);
}

TEST_F(TweenLifetime, AHandleOfAFinishedTweenChangesNothing)
{
    GameObject* o = Make("o");
    int done = 0;
    Tween t = tweener.MoveLocalX(o, 1.0f, 0.1).OnComplete([&] { ++done; });
    EXPECT_TRUE(t.IsActive());
    RunTo(0.5);
    EXPECT_FALSE(t.IsActive());
    Tween later = tweener.MoveLocalX(o, 5.0f, 0.5);
    t.SetDelay(10.0).SetFrom(-3.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    t.Cancel();
    EXPECT_NE(t.Id(), later.Id()) << "ids are never reused";
    EXPECT_TRUE(later.IsActive());
    EXPECT_EQ(o->transform()->localPosition.x, 1.0f);
    RunTo(1.0);
    EXPECT_EQ(o->transform()->localPosition.x, 5.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifetime, ACompletionMayStartTheNextTween)
{
    GameObject* o = Make("o");
    std::vector<std::string> events;
    tweener.MoveLocalX(o, 10.0f, 1.0).OnComplete([&] {
        events.push_back("first");
        tweener.MoveLocalX(o, 0.0f, 1.0).SetEase(Ease::Linear).OnComplete([&] { events.push_back("second"); });
    });
    RunTo(1.0);
    EXPECT_EQ(o->transform()->localPosition.x, 10.0f);
    EXPECT_TRUE(tweener.IsTweening(o));
    RunTo(1.5);
    EXPECT_NEAR(o->transform()->localPosition.x, 5.0f, 1e-4f) << "its time counts from the completion";
    RunTo(2.0);
    EXPECT_EQ(o->transform()->localPosition.x, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenLifetime, ACompletionMayCancelTweensBeforeAndAfterItInTheSamePass)
{
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    bool bDone = false, cDone = false;
    Tween tb = tweener.MoveLocalX(b, 10.0f, 2.0).OnComplete([&] { bDone = true; });
    tweener.MoveLocalX(a, 1.0f, 1.0).OnComplete([&] {
        tweener.Cancel(b);
        tweener.Cancel(c);
        tweener.Cancel(a); // its own object, already finishing
    });
    tweener.MoveLocalX(c, 10.0f, 2.0).OnComplete([&] { cDone = true; });
    RunTo(1.0);
    const float bAt = b->transform()->localPosition.x;
    const float cAt = c->transform()->localPosition.x;
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(tweener.ActiveCount(), 0u);
    RunTo(3.0);
    EXPECT_EQ(a->transform()->localPosition.x, 1.0f);
    EXPECT_EQ(b->transform()->localPosition.x, bAt);
    EXPECT_EQ(c->transform()->localPosition.x, cAt);
    EXPECT_FALSE(bDone);
    EXPECT_FALSE(cDone);
}

TEST_F(TweenLifetime, AStepCallbackMayCancelItsOwnTweenAndStartMany)
{
    GameObject* o = Make("o");
    int steps = 0;
    bool done = false;
    Tween self;
    self = tweener
               .Value(o, 0.0f, 1.0f, 1.0,
                   [&](float v) {
                       ++steps;
                       if (v > 0.5f) {
                           self.Cancel();
                           // Enough new tweens that the tweener's own lists must grow while the pass runs.
                           for (int i = 0; i < 200; ++i)
                               tweener.MoveLocalY(o, float(i), 0.5);
                       }
                   })
               .SetEase(Ease::Linear)
               .OnComplete([&] { done = true; });
    RunTo(0.6);
    EXPECT_EQ(steps, 31) << "frames 1 to 31; the step that passed halfway was the last";
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(tweener.ActiveCount(), 200u);
    RunTo(2.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(steps, 31);
    EXPECT_EQ(o->transform()->localPosition.y, 199.0f) << "the last started writes last";
}

TEST_F(TweenLifetime, CancelledOnItsLastStepItDoesNotComplete)
{
    bool done = false;
    Tween self;
    self = tweener
               .Value(nullptr, 0.0f, 1.0f, 0.5,
                   [&](float v) {
                       if (v == 1.0f)
                           self.Cancel();
                   })
               .OnComplete([&] { done = true; });
    RunTo(1.0);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, TweensOfADestroyedObjectAreDroppedSilently)
{
    GameObject* parent = Make("parent");
    GameObject* child = Make("child", parent);
    GameObject* keeper = Make("keeper");
    int completions = 0, steps = 0;
    auto count = [&] { ++completions; };
    tweener.MoveLocalX(parent, 5.0f, 1.0).OnComplete(count);
    tweener.ScaleTo(child, Vec3(2.0f), 1.0).SetDelay(0.5).OnComplete(count);
    tweener.Value(child, 0.0f, 1.0f, 1.0, [&](float) { ++steps; }).OnComplete(count);
    tweener.MoveLocalX(keeper, 5.0f, 1.0).OnComplete(count);

    RunTo(0.25);
    eng::Destroy(parent);
    Frames(1); // removed at the end of this frame
    const int stepsAtRemoval = steps;
    EXPECT_FALSE(tweener.IsTweening(parent)) << "the pointer is dead; only compared, never read";
    RunTo(2.0);
    EXPECT_EQ(steps, stepsAtRemoval);
    EXPECT_EQ(completions, 1) << "only the keeper's tween completes";
    EXPECT_EQ(tweener.ActiveCount(), 0u);
    EXPECT_EQ(keeper->transform()->localPosition.x, 5.0f);
}

TEST_F(TweenLifetime, NoObjectIsReportedAndGivesAnEmptyHandle)
{
    engine.GetLog().Clear();
    Tween t = tweener.MoveY(nullptr, 1.0f, 1.0).SetDelay(0.5).OnComplete([] { FAIL() << "never completes"; });
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.Id().IsNull());
    ASSERT_EQ(engine.GetLog().Lines().size(), 1u);
    EXPECT_NE(engine.GetLog().Lines()[0].find("MoveY"), std::string::npos);
    tweener.Cancel(nullptr);
    tweener.Cancel(t.Id());
    RunTo(2.0);
    EXPECT_EQ(tweener.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, GetReturnsTheTweenerThatWasMade)
{
    EXPECT_EQ(&eng::Tweener::Get(), &tweener);
    EXPECT_EQ(eng::Tweener::TryGet(), &tweener);
}

} // namespace
