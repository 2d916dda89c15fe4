// The self-animating decorations: spin and swing, the three-axis spin and the pointer arrow.
#include "../core/CoreWorld.h"

#include "level/MoverRotator.h"
#include "level/PointerScript.h"
#include "level/StarRotation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using eng::Quat;
using eng::Vec3;

namespace {

// One frame at 60 a second. The expected angles and phases below are worked out from this step.
constexpr double cDt = 1.0 / 60.0;

// Rotations equal up to sign.
float RotationGap(const Quat& inA, const Quat& inB) { return 1.0f - std::fabs(glm::dot(inA, inB)); }

// Both resets run while the world exists: members are built before the constructor's body and
// destroyed after the destructor's. The store is declared before the world that is given it, so it
// also outlives it.
class DecorationsTest : public ::testing::Test {
protected:
    DecorationsTest() { ResetProcessState(); }
    ~DecorationsTest() override { ResetProcessState(); }

    eng::GameObject* Make(const std::string& inName, Vec3 inPos = Vec3(0.0f), Vec3 inEuler = Vec3(0.0f))
    {
        eng::GameObject* o = eng::GameObject::Create(inName);
        o->transform()->SetPosition(inPos);
        o->transform()->SetEulerAngles(inEuler);
        return o;
    }
    // Rounds to whole frames, since a quotient a hair under 60 would otherwise be cut to 59. The
    // time played can therefore differ from inSeconds by up to half a frame.
    void Seconds(double inSeconds) { world.Frames(int(std::lround(inSeconds / cDt)), cDt); }

    eng::MemoryStore store;
    World world{store};
};

} // namespace

TEST_F(DecorationsTest, MoverRotatorSpinsAboutItsOwnAxisAtTenTimesItsSpeed)
{
    struct Case {
        MoverRotator::rotDirection dir;
        Vec3 axis; // own axis
        float sense; // +1 positive, -1 negative, 0 no spin
    };
    using D = MoverRotator::rotDirection;
    // The last case casts a value outside the named directions and expects no turn at all.
    const Case cases[] = {{D::BackWard, Vec3(0, 0, 1), -1.0f}, {D::Forward, Vec3(0, 0, 1), 1.0f}, {D::Left, Vec3(1, 0, 0), -1.0f},
        {D::Right, Vec3(1, 0, 0), 1.0f}, {D::Up, Vec3(0, 1, 0), 1.0f}, {D(7), Vec3(0, 1, 0), 0.0f}};
    const Vec3 tilt(20.0f, 40.0f, 10.0f); // so that "own axis" differs from the world's
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.dir));
        eng::GameObject* o = Make("Spinner", Vec3(0.0f), tilt);
        auto* m = o->AddComponent<MoverRotator>();
        m->isRotate = true;
        // Ten times 3 is 30 degrees a second, so the one second measured below turns the object by
        // 30 degrees.
        m->rotateSpeed = 3.0f;
        m->RotationDir = c.dir;
        world.Frames(1, cDt); // starts and turns a first frame
        const Quat before = o->transform()->rotation();
        Seconds(1.0);
        // Multiplying on the right turns about the object's own axis. With before on the right
        // instead, the turn would be about the world's axis, and the tilt would make the results
        // differ.
        const Quat expected = before * eng::math::AngleAxis(30.0f * c.sense, c.axis);
        EXPECT_LT(RotationGap(o->transform()->rotation(), expected), 1e-5f);
        eng::Destroy(o);
    }
}

// With moveSpeed 1 the phase grows by 2 a second. It reaches pi after pi / 2 seconds, where the
// object is at its start, and 2 pi after pi seconds, back at the end point.
TEST_F(DecorationsTest, MoverRotatorSwingsFromTheEndPointToItsStartAndBack)
{
    eng::GameObject* end = Make("End", Vec3(10.0f, 0.0f, 0.0f));
    eng::GameObject* o = Make("Buoy", Vec3(0.0f, 1.0f, 0.0f));
    auto* m = o->AddComponent<MoverRotator>();
    m->isMovable = true;
    m->moveSpeed = 1.0f;
    m->endPos = end->transform();

    world.Frames(1, cDt);
    EXPECT_NEAR(glm::distance(o->transform()->position(), end->transform()->position()), 0.0f, 0.01f)
        << "first frame: at the end";
    // The start is taken from where the object stood before its first frame, which has already
    // moved it to the end point.
    EXPECT_EQ(m->startPos, Vec3(0.0f, 1.0f, 0.0f));
    // One frame has been played, so it is taken off: 94.25 - 1 = 93.25 rounds to 93 frames. That
    // stops about 0.004 s short of the turning point, which the tolerance of 0.01 covers.
    Seconds(3.14159 / 2.0 - cDt);
    EXPECT_NEAR(glm::distance(o->transform()->position(), Vec3(0.0f, 1.0f, 0.0f)), 0.0f, 0.01f)
        << "at the start after pi / 2 moveSpeed";
    Seconds(3.14159 / 2.0);
    EXPECT_NEAR(o->transform()->position().x, 10.0f, 0.01f) << "back at the end after pi / moveSpeed";

    // A moving end point is followed.
    end->transform()->SetPosition(Vec3(10.0f, 5.0f, 0.0f));
    // The end point's position is read again as the object swings, not stored once like startPos.
    world.Frames(1, cDt);
    EXPECT_NEAR(o->transform()->position().y, 5.0f, 0.05f);

    // Switched off it freezes; switched on it goes on from the same phase.
    m->set_enabled(false);
    const Vec3 frozen = o->transform()->position();
    // Despite its name, startTime holds the running phase of the swing.
    const float phase = m->startTime;
    Seconds(1.0);
    EXPECT_EQ(o->transform()->position(), frozen);
    EXPECT_EQ(m->startTime, phase);
    m->set_enabled(true);
    world.Frames(1, cDt);
    // One frame adds 2 / 60 to the phase. Had the second spent switched off counted too, the phase
    // would be 2 further on.
    EXPECT_NEAR(m->startTime, phase + 2.0f * float(cDt), 1e-5f);
}

TEST_F(DecorationsTest, MoverRotatorWithoutSwingSpeedStaysAtTheEndPoint)
{
    eng::GameObject* end = Make("End", Vec3(0.0f, 0.0f, 7.0f));
    eng::GameObject* o = Make("Buoy");
    auto* m = o->AddComponent<MoverRotator>();
    m->isMovable = true;
    // moveSpeed keeps its default. A swing whose phase stands still rests at its first position,
    // which is the end point and not the place where the object was made.
    m->endPos = end->transform();
    Seconds(2.0);
    EXPECT_NEAR(glm::distance(o->transform()->position(), Vec3(0.0f, 0.0f, 7.0f)), 0.0f, 1e-5f);
}

TEST_F(DecorationsTest, StarRotationTurnsAboutItsOwnAxesZThenXThenY)
{
    eng::GameObject* o = Make("Star", Vec3(0.0f), Vec3(0.0f, 0.0f, 30.0f));
    auto* star = o->AddComponent<StarRotation>();
    // The other two rates keep their defaults, so the star turns about y alone, 90 degrees a
    // second.
    star->y_rot = 90;
    world.Frames(1, cDt);
    const Quat start = o->transform()->rotation();
    Seconds(1.0);
    EXPECT_LT(RotationGap(o->transform()->rotation(), start * eng::math::AngleAxis(90.0f, Vec3(0, 1, 0))), 1e-5f);
    Seconds(3.0);
    // After 4 * 90 = 360 degrees the quaternion has become the negative of start, which is the
    // same rotation. RotationGap ignores the sign, so the gap is still about 0.
    EXPECT_LT(RotationGap(o->transform()->rotation(), start), 1e-5f) << "one full turn every 4 seconds";

    // One frame of all three rates, in their order.
    star->x_rot = 60;
    star->y_rot = 120;
    star->z_rot = 240;
    const Quat before = o->transform()->rotation();
    world.Frames(1, cDt);
    const float f = float(cDt);
    // Read from left to right, each factor turns about the axes left by the one before it. In one
    // frame the angles are 240 / 60 = 4 degrees about z, then 1 about x, then 2 about y.
    const Quat expected = before * eng::math::AngleAxis(240.0f * f, Vec3(0, 0, 1))
        * eng::math::AngleAxis(60.0f * f, Vec3(1, 0, 0)) * eng::math::AngleAxis(120.0f * f, Vec3(0, 1, 0));
    EXPECT_LT(RotationGap(o->transform()->rotation(), expected), 1e-6f);
}

TEST_F(DecorationsTest, PointerFacesItsFirstTargetUntilItIsRemoved)
{
    eng::GameObject* a = Make("SpotA", Vec3(0.0f, 0.0f, 20.0f));
    eng::GameObject* b = Make("SpotB", Vec3(20.0f, 0.0f, 0.0f));
    eng::GameObject* arrow = Make("Arrow", Vec3(0.0f, 0.0f, 0.0f));
    auto* pointer = arrow->AddComponent<PointerScript>();
    // The order of the list matters: the arrow faces the first entry, so b has no effect until a
    // is removed.
    pointer->_pos = {a->transform(), b->transform()};
    auto facing = [&] { return arrow->transform()->forward(); };

    world.Frames(1, cDt);
    EXPECT_EQ(PointerScript::instance.Get(), pointer);
    EXPECT_NEAR(glm::distance(facing(), Vec3(0, 0, 1)), 0.0f, 1e-5f);

    pointer->RemovePos(Make("Elsewhere")->transform()); // not a target: nothing
    EXPECT_EQ(pointer->_pos.size(), 2u);
    pointer->RemovePos(a->transform());
    EXPECT_NEAR(glm::distance(facing(), Vec3(0, 0, 1)), 0.0f, 1e-5f) << "turns on the next frame";
    world.Frames(1, cDt);
    EXPECT_NEAR(glm::distance(facing(), Vec3(1, 0, 0)), 0.0f, 1e-5f);

    // Scene events remove by name.
    std::string error;
    // The argument arrives as text, and the call has to find the listed transform whose object has
    // that name. The assert stops the test with the error text if the call cannot be made.
    ASSERT_TRUE(eng::CallMethod(*pointer, "RemovePos", "SpotB", &error)) << error;
    EXPECT_TRUE(pointer->_pos.empty());
    world.Frames(1, cDt);
    EXPECT_NEAR(glm::distance(facing(), Vec3(1, 0, 0)), 0.0f, 1e-5f) << "no target left: it keeps its last facing";
    // RemovePos was called three times, but the call with a transform outside the list logs
    // nothing.
    EXPECT_EQ(world.CountContaining("RemovePos"), 2);
}

TEST_F(DecorationsTest, PointerPassesOverATargetThatIsGone)
{
    eng::GameObject* a = Make("SpotA", Vec3(0.0f, 0.0f, 20.0f));
    eng::GameObject* b = Make("SpotB", Vec3(-20.0f, 0.0f, 0.0f));
    eng::GameObject* arrow = Make("Arrow");
    auto* pointer = arrow->AddComponent<PointerScript>();
    // Spot a is destroyed without RemovePos, so the pointer itself has to cope with an entry whose
    // object is gone and go on to b.
    pointer->_pos = {a->transform(), b->transform()};
    world.Frames(1, cDt);
    eng::Destroy(a);
    // Two frames leave room for the destruction to take effect and for the arrow to turn
    // afterwards.
    world.Frames(2, cDt);
    EXPECT_NEAR(glm::distance(arrow->transform()->forward(), Vec3(-1, 0, 0)), 0.0f, 1e-5f);
}
