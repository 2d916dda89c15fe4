// Sharks swimming toward their targets with their swim animation, and dock characters put into the
// animation states their flags name once per enabling.
#include "../core/CoreWorld.h"

#include "level/CharacterAnimSelector.h"
#include "level/Enemy_Shark_Attack.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Vec3;

namespace {

// Steps a bare world at a fixed frame time to check two level components. Sharks are built from a
// heading, a position and an optional target, then run for counted frames so that the distance and
// the turn can be worked out by hand. Characters are filled through reflection while inactive, and
// enabling them copies flags that the next frame hands to the Animator. Both fixtures share one
// world per test, and the pose fixture extends the shark one to reuse it.
constexpr double cDt = 1.0 / 60.0;

class SwimTest : public ::testing::Test {
protected:
    // Process-wide state is reset on both sides of a test, so neither an earlier suite nor this
    // one leaks into the next.
    SwimTest() { ResetProcessState(); }
    ~SwimTest() override { ResetProcessState(); }

    // The heading is in degrees about the vertical axis: 0 faces +z, 90 faces +x. The Animator is
    // added before the shark component so that it is already there to be found, and the target may
    // be null.
    Enemy_Shark_Attack* Shark(Vec3 inPos, float inHeading, eng::Transform* inTarget)
    {
        eng::GameObject* o = eng::GameObject::Create("Shark");
        o->tag = "shark";
        o->transform()->SetPosition(inPos);
        o->transform()->SetEulerAngles(Vec3(0.0f, inHeading, 0.0f));
        o->AddComponent<eng::Animator>();
        auto* s = o->AddComponent<Enemy_Shark_Attack>();
        s->target = inTarget;
        return s;
    }
    eng::Transform* Point(Vec3 inPos)
    {
        eng::GameObject* o = eng::GameObject::Create("Target");
        o->transform()->SetPosition(inPos);
        return o->transform();
    }
    // Heading of the shark minus the heading toward its target, the short way round.
    static float TurnLeft(const Enemy_Shark_Attack& inShark)
    {
        const Vec3 f = inShark.transform()->forward();
        const Vec3 d = inShark.target->position() - inShark.transform()->position();
        // atan2(x, z) gives a heading with 0 along +z. A shark facing +z with its target along +x
        // yields 0 - 90 = -90, and DeltaAngle keeps the result from jumping by 360 where headings
        // wrap.
        return eng::math::DeltaAngle(std::atan2(d.x, d.z) * eng::cRad2Deg, std::atan2(f.x, f.z) * eng::cRad2Deg);
    }

    // The world is built on the store, so the store must be declared first; members are destroyed
    // in reverse order, so it also outlives the world.
    eng::MemoryStore store;
    World world{store};
};

} // namespace

TEST_F(SwimTest, SpeedsAreDrawnFromTheSeededGeneratorWithinTheirRanges)
{
    // Seeds the generator, makes 100 sharks and returns their 200 speeds in creation order, so two
    // results can be compared value by value.
    auto draw = [&](unsigned inSeed) {
        world.Engine().Random().seed(inSeed);
        std::vector<Enemy_Shark_Attack*> sharks;
        for (int i = 0; i < 100; ++i)
            sharks.push_back(Shark(Vec3(0.0f), 0.0f, nullptr));
        world.Frames(1, cDt);
        std::vector<float> out;
        for (auto* s : sharks) {
            EXPECT_GE(s->moveSpeed, 1.0f);
            EXPECT_LE(s->moveSpeed, 5.0f);
            EXPECT_GE(s->rotationSpeed, -1.0f);
            EXPECT_LE(s->rotationSpeed, 1.0f);
            out.push_back(s->moveSpeed);
            out.push_back(s->rotationSpeed);
            eng::Destroy(s->gameObject());
        }
        // One more frame lets the destroyed sharks go before the next batch is made in the same
        // world.
        world.Frames(1, cDt);
        return out;
    };
    const auto a = draw(8), b = draw(8), c = draw(9);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Move speeds are at least 1, so the smallest of all the values must be a turn rate.
    EXPECT_LT(*std::min_element(a.begin(), a.end()), -0.8f) << "turn rates below zero occur";
}

TEST_F(SwimTest, ASharkThatDoesNotTurnSwimsStraightOnAtItsSpeed)
{
    // A negative rate has to behave like zero: the shark neither turns toward the target nor away
    // from it. The target lies along +z while the shark faces +x, so any turn would show.
    for (float rate : {0.0f, -0.7f}) {
        SCOPED_TRACE(rate);
        Enemy_Shark_Attack* s = Shark(Vec3(0.0f), 90.0f, Point(Vec3(0.0f, 0.0f, 100.0f)));
        // The first frame passes before the speeds are set by hand, so the random draw cannot
        // overwrite them.
        world.Frames(1, cDt);
        s->rotationSpeed = rate;
        s->moveSpeed = 3.0f;
        const Vec3 start = s->transform()->position();
        const eng::Quat heading = s->transform()->rotation();
        world.Frames(60, cDt);
        // 60 frames of 1/60 s at speed 3 make 3 units along the starting heading.
        EXPECT_NEAR(glm::distance(s->transform()->position(), start + heading * Vec3(0.0f, 0.0f, 3.0f)), 0.0f, 1e-3f);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_LT(1.0f - std::fabs(glm::dot(s->transform()->rotation(), heading)), 1e-6f);
        EXPECT_TRUE(s->gameObject()->GetComponent<eng::Animator>()->GetBool("isSwim1"));
    }
}

TEST_F(SwimTest, ATurnRateOfOneClosesTheFrameTimesShareOfTheTurn)
{
    // A far target, so the direction toward it hardly changes while the shark swims.
    Enemy_Shark_Attack* s = Shark(Vec3(0.0f), 0.0f, Point(Vec3(10000.0f, 0.0f, 0.0f)));
    world.Frames(1, cDt);
    s->rotationSpeed = 1.0f;
    s->moveSpeed = 1.0f;
    // The first frame ran with a randomly drawn turn rate, so the heading is put back to +z to
    // start from a known 90 degrees.
    s->transform()->SetEulerAngles(Vec3(0.0f));
    const float before = TurnLeft(*s);
    ASSERT_NEAR(before, -90.0f, 0.01f);
    world.Frames(1, cDt);
    // One frame removes 1/60 of the remaining angle: -90 * 59/60 = -88.5.
    EXPECT_NEAR(TurnLeft(*s), before * (1.0f - float(cDt)), 0.01f) << "about 1.7 % of the turn at 60 frames a second";
    world.Frames(600, cDt);
    // The angle shrinks by a factor each frame and is never turned at a fixed speed. After 600
    // more frames, (59/60)^600 leaves about 0.00004 of it, far below the 0.1 degree limit.
    EXPECT_LT(std::fabs(TurnLeft(*s)), 0.1f);
}

TEST_F(SwimTest, SharksClimbAndDiveTowardTheirTarget)
{
    // The target is as far up as it is ahead, so the shark has to pitch 45 degrees from level to
    // face it.
    Enemy_Shark_Attack* s = Shark(Vec3(0.0f), 0.0f, Point(Vec3(0.0f, 30.0f, 30.0f)));
    world.Frames(1, cDt);
    s->rotationSpeed = 1.0f;
    s->moveSpeed = 2.0f;
    // Two seconds at speed 2 give a path of 4 units, enough for the climb to pass 0.5 even though
    // the pitch builds up gradually.
    world.Frames(120, cDt);
    EXPECT_GT(s->transform()->position().y, 0.5f) << "no depth control: it swims along its own forward";
}

TEST_F(SwimTest, CopiesOfASharkEachUseTheirOwnAnimator)
{
    Enemy_Shark_Attack* s = Shark(Vec3(0.0f), 0.0f, nullptr);
    // The copy is made before any frame has run, and its references are checked at once. If they
    // still pointed at the original, the copy would move and animate the wrong shark.
    eng::GameObject* copy = eng::Instantiate(*s->gameObject());
    auto* c = copy->GetComponent<Enemy_Shark_Attack>();
    EXPECT_EQ(c->_animator.Get(), copy->GetComponent<eng::Animator>());
    EXPECT_EQ(c->myTransform.Get(), copy->transform());
    world.Frames(1, cDt);
    EXPECT_TRUE(copy->GetComponent<eng::Animator>()->GetBool("isSwim1"));
}

namespace {

// Ties a character's field name to the Animator bool it drives. Both are spelled out because one
// cannot be derived from the other: sitOnRoad drives SittingOnRoad.
struct FlagParam {
    const char* flag;
    const char* parameter;
};
const FlagParam cFlagParams[] = {
    {"walkWithGun", "WithGun"},
    {"climbingRope", "ClimbingRope"},
    {"dancing", "Dancing"},
    {"sitting", "Sitting"},
    {"psycoRun", "PsycoRun"},
    {"talkingOnPhone", "TalkingOnPhone"},
    {"girlTalking", "GirlTalking"},
    {"tellingSecret", "TellingSecret"},
    {"sitOnRoad", "SittingOnRoad"},
    {"yelling", "Yelling"},
    {"hanging", "Hanging"},
    {"run", "Run"},
    {"walk", "Walk"},
    {"dead", "Dead"},
    {"idle", "Idle"},
    {"crouch", "Crouch"},
    {"shoot", "Shoot"},
    {"slowRun", "SlowRun"},
    {"NormalWalk", "NormalWalk"},
};

// Adds characters to the shark fixture's world. A flag has two fields, the state itself and a
// saved copy whose name has a "t" in front, such as run and trun.
class PoseTest : public SwimTest {
protected:
    // A character as a scene file gives it: its flags set by name, inactive until the test enables it.
    CharacterAnimSelector* Character(const nlohmann::json& inFields, bool inAnimator = true)
    {
        eng::GameObject* o = eng::GameObject::Create("Character");
        // Deactivated before the component is added, so that enabling happens only after the flags
        // below are written.
        o->SetActive(false);
        if (inAnimator)
            o->AddComponent<eng::Animator>();
        auto* c = o->AddComponent<CharacterAnimSelector>();
        const eng::ClassInfo* info = eng::ClassRegistry::Find("CharacterAnimSelector");
        for (auto it = inFields.begin(); it != inFields.end(); ++it) {
            // Fields are found by name, so a misspelled key fails the test here and is then
            // skipped instead of being read through a null pointer.
            const eng::FieldInfo* f = info->FindField(it.key());
            EXPECT_NE(f, nullptr) << it.key();
            eng::FieldContext ctx;
            if (f) {
                EXPECT_TRUE(f->read(*c, it.value(), ctx)) << it.key();
            }
        }
        return c;
    }
    // Needs a character that was made with an Animator.
    static bool Param(CharacterAnimSelector* inC, const char* inName)
    {
        return inC->gameObject()->GetComponent<eng::Animator>()->GetBool(inName);
    }
};

} // namespace

TEST_F(PoseTest, EachFlagDrivesItsOwnParameter)
{
    // For "run" the character gets trun = true and run = false; after one frame Run must be true
    // and the other 18 parameters false.
    for (const FlagParam& fp : cFlagParams) {
        SCOPED_TRACE(fp.flag);
        // Restoring mode: the saved copy is what shows.
        CharacterAnimSelector* c = Character({{std::string("t") + fp.flag, true}, {fp.flag, false}});
        c->gameObject()->SetActive(true);
        world.Frames(1, cDt);
        // The table entry is recognised by its address, so both loops must bind references into
        // the same table, not copies.
        for (const FlagParam& other : cFlagParams)
            EXPECT_EQ(Param(c, other.parameter), &other == &fp) << other.parameter;
        eng::Destroy(c->gameObject());
    }
}

TEST_F(PoseTest, EnablingRestoresTheSavedStatesOrSavesTheCurrentOnes)
{
    struct Case {
        const char* name;
        nlohmann::json fields;
        bool run, dancing; // shown after enabling
    };
    // The current flags say run and the saved ones say dancing, so the pose that shows tells which
    // side was copied over the other.
    const Case cases[] = {
        {"both modes off: the saved copies", {{"run", true}, {"tdancing", true}}, false, true},
        {"moving on the station: the current flags", {{"isCharacterMoveOnStation", true}, {"run", true}, {"tdancing", true}},
            true, false},
        {"animation enabled: the current flags", {{"isCharaterAnimationEnable", true}, {"run", true}, {"tdancing", true}}, true,
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterAnimSelector* ch = Character(c.fields);
        ch->gameObject()->SetActive(true);
        // Enabling settles the flags at once but only marks the change; the next frame passes them
        // to the Animator and clears the mark.
        EXPECT_TRUE(ch->_changeState);
        EXPECT_FALSE(Param(ch, "Run")) << "nothing reaches the controller before the next frame";
        world.Frames(1, cDt);
        EXPECT_FALSE(ch->_changeState);
        EXPECT_EQ(Param(ch, "Run"), c.run);
        EXPECT_EQ(Param(ch, "Dancing"), c.dancing);
        EXPECT_EQ(ch->run, c.run);
        EXPECT_EQ(ch->trun, c.run) << "state and saved copy agree after enabling";
        EXPECT_EQ(ch->tdancing, c.dancing);
        eng::Destroy(ch->gameObject());
    }
}

TEST_F(PoseTest, LaterChangesWaitForTheNextEnabling)
{
    CharacterAnimSelector* c = Character({{"isCharaterAnimationEnable", true}, {"idle", true}});
    c->gameObject()->SetActive(true);
    world.Frames(1, cDt);
    // The mark was cleared by the frame above, so changing flags on an enabled character does not
    // reach the Animator, however many frames run.
    c->idle = false;
    c->walk = true;
    world.Frames(10, cDt);
    EXPECT_TRUE(Param(c, "Idle"));
    EXPECT_FALSE(Param(c, "Walk"));
    // Turning the object off and on counts as a new enabling. In this mode it takes the current
    // flags, so walk replaces idle.
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    world.Frames(1, cDt);
    EXPECT_FALSE(Param(c, "Idle"));
    EXPECT_TRUE(Param(c, "Walk"));
}

TEST_F(PoseTest, ACharacterWithoutAnAnimatorGetsNothingSet)
{
    CharacterAnimSelector* c = Character({{"tidle", true}}, false);
    c->gameObject()->SetActive(true);
    world.Frames(2, cDt);
    // The mark is cleared even with no Animator to set, and tidle is still restored into idle.
    EXPECT_FALSE(c->_changeState);
    EXPECT_TRUE(c->idle);
}
