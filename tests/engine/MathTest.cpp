// Rotation conventions and interpolation helpers: Euler order and read-back range, aiming, angle
// interpolation the short way round, and clamped blends.
#include "EngineFixture.h"

#include <cmath>
#include <random>

using eng::Quat;
using eng::Vec3;
namespace math = eng::math;

namespace {

// ---- Euler angles ----

struct TurnCase {
    // Angles in degrees about x, y and z, in that order of components.
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

class EulerTurns : public ::testing::TestWithParam<TurnCase> { };

TEST_P(EulerTurns, FollowTheWorldAxesAndTheZThenXThenYOrder)
{
    // The rotation is applied to a vector, so the test doesn't depend on how the quaternion is
    // stored. The tolerance is needed because the sine and cosine of right angles are not exact in
    // float.
    EXPECT_TRUE(Near(math::FromEuler(GetParam().euler) * GetParam().input, GetParam().expected, 1e-5f));
}

// The mixed cases are chosen so that another order gives another result. With {90, 90, 0}, x first
// turns (0, 0, 1) to (0, -1, 0) and y leaves it there, whereas y first would end at (1, 0, 0).
// With {90, 0, 90}, z turns (1, 0, 0) to (0, 1, 0) and x takes that to (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(Math, EulerTurns,
    ::testing::Values(TurnCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, // heading 90 faces +x
        TurnCase{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}}, TurnCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        TurnCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // positive pitch looks down
        TurnCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}}, TurnCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // x before y
        TurnCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}, // z before x
        TurnCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}}, // z before y
        TurnCase{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}}, TurnCase{{0, 450, 0}, {0, 0, 1}, {1, 0, 0}}));

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> { };

TEST_P(EulerRoundTrip, ReadsBackTheSameAnglesInZeroTo360)
{
    Vec3 in = GetParam();
    Vec3 out = math::ToEuler(math::FromEuler(in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f) << i;
        EXPECT_LT(out[i], 360.0f) << i;
        // fmod keeps the sign of its input, so 360 is added before the second fmod: -90 becomes
        // 270, 360 becomes 0 and 450 becomes 90.
        float expected = std::fmod(std::fmod(in[i], 360.0f) + 360.0f, 360.0f);
        float diff = std::fabs(out[i] - expected);
        // Compares around the circle: 359.9999 read back for an expected 0 differs by 0.0001, not
        // by 359.9999.
        EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f) << "axis " << i << ": " << out[i] << " for " << in[i];
    }
}

// The x angles stay less than 90 degrees from level, counting 271 as -89. Beyond that the same
// rotation has a second set of angles, as x = 100 equals x = 80 with y and z turned by 180, and
// the read-back need not return the one put in.
INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTrip,
    ::testing::Values(Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(0, 90, 0), Vec3(0, 270, 0), Vec3(0, -90, 0), Vec3(0, 360, 0),
        Vec3(0, 450, 0), Vec3(350, 10, 5), Vec3(45, 180, 90), Vec3(300, 359, 1), Vec3(-30, -45, -60), Vec3(89, 0, 0),
        Vec3(271, 12, 0), Vec3(0, 359.99f, 0), Vec3(0, 0.001f, 0)));

TEST(Math, EulerAnglesStayInRangeAndRebuildTheRotationForAnyRotation)
{
    // A fixed seed repeats the same rotations in each run, so a reported index can be traced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        Quat q = glm::normalize(Quat(d(rng), d(rng), d(rng), d(rng)));
        Vec3 e = math::ToEuler(q);
        for (int k = 0; k < 3; ++k) {
            // ASSERT ends the test at the first bad rotation instead of reporting up to 2000 of
            // them.
            ASSERT_GE(e[k], 0.0f) << i;
            ASSERT_LT(e[k], 360.0f) << i;
        }
        ASSERT_TRUE(SameRotation(math::FromEuler(e), q, 1e-4f)) << i;
    }
}

TEST(Math, StraightUpOrDownStillRebuildsTheRotation)
{
    // With x at 90 or -90 the y and z turns share one axis, so many pairs describe the same
    // rotation. The test therefore compares the rebuilt rotations and not the angles.
    for (Vec3 e : {Vec3(90, 30, 0), Vec3(90, 0, 30), Vec3(270, 45, 20), Vec3(-90, 10, 10)}) {
        Vec3 back = math::ToEuler(math::FromEuler(e));
        EXPECT_TRUE(SameRotation(math::FromEuler(back), math::FromEuler(e), 1e-4f)) << e.x << " " << e.y << " " << e.z;
    }
}

// ---- aiming ----

TEST(Math, LookRotationPointsPlusZAlongTheForward)
{
    struct Case {
        Vec3 forward;
        Vec3 euler;
    };
    // Two directions are not of unit length, so the length must not matter. {0, -1, 1} points 45
    // degrees down, which is a pitch of +45.
    const Case cases[] = {{{0, 0, 1}, {0, 0, 0}}, {{1, 0, 0}, {0, 90, 0}}, {{0, 0, -1}, {0, 180, 0}}, {{-3, 0, 0}, {0, 270, 0}},
        {{0, -1, 1}, {45, 0, 0}}};
    for (const Case& c : cases) {
        Quat q = math::LookRotation(c.forward);
        EXPECT_TRUE(Near(q * Vec3(0, 0, 1), glm::normalize(c.forward), 1e-5f));
        // The direction alone would allow any roll about it, and this check together with the
        // angles below pins the roll down.
        EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f) << "up leans toward +y";
        EXPECT_TRUE(Near(math::ToEuler(q), c.euler, 1e-3f)) << c.forward.x << " " << c.forward.y << " " << c.forward.z;
    }
    EXPECT_TRUE(SameRotation(math::LookRotation({0, 0, 0}), math::Identity())) << "a zero forward gives identity";
    // Forward and up are parallel here, so they leave the sideways axis undefined. The length
    // check also catches NaN, which fails the comparison.
    Quat up = math::LookRotation({0, 1, 0});
    EXPECT_TRUE(Near(up * Vec3(0, 0, 1), {0, 1, 0}, 1e-5f)) << "forward along up still points there";
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
}

// ---- angles ----

struct AngleCase {
    // Start, end, blend factor and expected angle. The expected angle counts modulo 360.
    float a, b, t, lerped;
};

class AngleLerp : public ::testing::TestWithParam<AngleCase> { };

TEST_P(AngleLerp, GoesTheShorterWayAndClampsT)
{
    const AngleCase& c = GetParam();
    float got = math::LerpAngle(c.a, c.b, c.t);
    // The result may lie outside 0 to 360, so whole turns are removed first and the rest is
    // compared around the circle. From 10 to 350 with t = 2, both 350 and -10 pass.
    float diff = std::fmod(std::fabs(got - c.lerped), 360.0f);
    EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f) << got;
}

// From 10 to 350 the short way is -20, so t = 0.25 gives 5 and t = 0.5 gives 0. A difference of
// 720 is no turn at all, and a half turn from 0 goes upwards through 90.
INSTANTIATE_TEST_SUITE_P(Math, AngleLerp,
    ::testing::Values(AngleCase{10, 350, 0.5f, 0}, AngleCase{350, 10, 0.5f, 0}, AngleCase{10, 350, 0.25f, 5},
        AngleCase{0, 90, 0.5f, 45}, AngleCase{0, 180, 0.5f, 90}, AngleCase{170, -170, 0.5f, 180}, AngleCase{10, 350, 2.0f, 350},
        AngleCase{10, 350, -1.0f, 10}, AngleCase{0, 720, 0.5f, 0}, AngleCase{30, 30, 0.7f, 30}));

TEST(Math, DeltaAngleIsBroughtIntoMinus180To180)
{
    struct Case {
        float from, to, delta;
    };
    // The upper end belongs to the range and the lower one doesn't: half turns give +180 in both
    // directions, as from 0 to 180 and from 180 to 0. One degree more, from 0 to 181, gives -179.
    // The comparison doesn't wrap, so the sign counts.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {180, 0, 180}, {0, 540, 180}, {0, -190, 170}, {720, 0, 0},
        {0, 181, -179}, {90, -90, 180}, {-45, 45, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(math::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(Math, BlendsClampTToZeroOne)
{
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, -0.5f), 0.0f);
    EXPECT_TRUE(Near(math::Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3}));
    EXPECT_TRUE(Near(math::Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), {2, 4, 6}));
    EXPECT_TRUE(Near(math::Lerp(Vec3(1), Vec3(2, 4, 6), -3.0f), Vec3(1)));

    Quat a = math::Identity(), b = math::FromEuler({0, 90, 0});
    // Compared as rotations, because a quaternion and its negative stand for the same one.
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 0.5f), math::FromEuler({0, 45, 0})));
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(math::Slerp(a, b, -1.0f), a));
    EXPECT_NEAR(glm::length(math::Slerp(a, b, 0.3f)), 1.0f, 1e-5f);
}

TEST(Math, SmallHelpers)
{
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    // The step is larger than the distance left, so the result stops at the target. The next case
    // shows that the step is given as positive even when moving down.
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(math::MoveTowards(5.0f, -5.0f, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(math::Repeat(370.0f, 360.0f), 10.0f);
    // Unlike fmod, which would return -10, the result stays in the range from 0 up to the length.
    EXPECT_FLOAT_EQ(math::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(math::Angle(eng::Vec2(1, 0), eng::Vec2(-1, 0)), 180.0f, 1e-3f);
    // A zero vector has no direction, and the result is 0 instead of a NaN from dividing by its
    // length.
    EXPECT_FLOAT_EQ(math::Angle(Vec3(0), Vec3(1, 0, 0)), 0.0f);
}

} // namespace
