// Easing curves: exact end points, the default curve's formula, shape of the punch.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::ApplyEase;
using eng::Ease;

struct EaseCase {
    Ease ease;
    const char* name;
};

const EaseCase cMonotonicEases[] = {
    {Ease::Linear, "Linear"},
    {Ease::QuadIn, "QuadIn"},
    {Ease::QuadOut, "QuadOut"},
    {Ease::QuadInOut, "QuadInOut"},
    {Ease::SineInOut, "SineInOut"},
    {Ease::ExpoIn, "ExpoIn"},
    {Ease::ExpoOut, "ExpoOut"},
    {Ease::ExpoInOut, "ExpoInOut"},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndNeverTurnsBack)
{
    for (const EaseCase& c : cMonotonicEases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 1.0f), 1.0f);
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            float v = ApplyEase(c.ease, float(i) / 1000.0f);
            EXPECT_GE(v, previous) << "at " << i;
            EXPECT_LE(v, 1.0f) << "at " << i;
            previous = v;
        }
    }
}

TEST(Ease, ProgressOutsideTheRangeIsClamped)
{
    for (const EaseCase& c : cMonotonicEases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplyEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, 7.0f), 1.0f);
        EXPECT_EQ(ApplyEase(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(Ease, ExponentialOutFollowsOneMinusTwoToTheMinusTenT)
{
    EXPECT_EQ(eng::cDefaultEase, Ease::ExpoOut);
    for (float t : {0.01f, 0.1f, 0.25f, 0.5f, 0.9f, 0.999f})
        EXPECT_NEAR(ApplyEase(Ease::ExpoOut, t), 1.0f - std::exp2(-10.0f * t), 1e-6f) << "t = " << t;
}

TEST(Ease, SymmetricCurvesPassTheMiddleAtHalfway)
{
    for (Ease e : {Ease::Linear, Ease::QuadInOut, Ease::SineInOut, Ease::ExpoInOut})
        EXPECT_NEAR(ApplyEase(e, 0.5f), 0.5f, 1e-6f);
}

TEST(Ease, PunchGoesOutToTheFullAmountOnceAndRingsDownToRest)
{
    float peak = -1.0f, peakAt = 0.0f, trough = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
        float t = float(i) / 1000.0f;
        float v = ApplyEase(Ease::Punch, t);
        if (v > peak) {
            peak = v;
            peakAt = t;
        }
        trough = std::min(trough, v);
    }
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
    EXPECT_LT(peakAt, 0.15f) << "the push out is quick";
    EXPECT_LT(trough, -0.1f) << "it springs back past rest";
    EXPECT_GT(trough, -0.3f);
    EXPECT_LT(std::fabs(ApplyEase(Ease::Punch, 0.9f)), 0.01f) << "almost still near the end";
    EXPECT_EQ(ApplyEase(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(Ease::Punch, 1.0f), 0.0f);
}

} // namespace
