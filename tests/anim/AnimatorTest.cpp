// The animator on a small rig: parameters, which state plays, how parts move with game time, pause,
// disabling, cross-fades, copies and bad names.
#include "TestWorld.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using eng::Vec3;

constexpr double cFrame = 1.0 / 60.0;

// A rig with a tail that swings while "Swim" is set, an arm that waves while "Wave" is set (winning
// over "Swim"), and a body that bobs when nothing is set.
void AddTestRig(float inBlendSeconds)
{
    eng::AnimLibrary::AddClip({"rig.idle", {{"", eng::AnimProperty::Position, Vec3(0.0f), Vec3(0, 0.1f, 0), 0.5f, 0.0f}}});
    eng::AnimLibrary::AddClip({"rig.swim", {{"Tail", eng::AnimProperty::Rotation, Vec3(0.0f), Vec3(0, 30, 0), 2.0f, 0.0f}}});
    eng::AnimLibrary::AddClip(
        {"rig.wave", {{"Body/Arm", eng::AnimProperty::Rotation, Vec3(0, 0, 90), Vec3(0, 0, 20), 1.0f, 0.25f}}});
    eng::AnimControllerDesc c;
    c.name = "Rig";
    c.parameters = {"Swim", "Wave"};
    c.states = {{"Wave", "rig.wave", "Wave"}, {"Swim", "rig.swim", "Swim"}, {"Idle", "rig.idle", ""}};
    c.rest = {{"Tail", Vec3(0, 0, -1), Vec3(0.0f)}};
    c.blendSeconds = inBlendSeconds;
    eng::AnimLibrary::AddController(c);
}

float Yaw(const eng::Transform* inT)
{
    float y = eng::math::ToEuler(inT->localRotation).y;
    return y > 180.0f ? y - 360.0f : y;
}
float Roll(const eng::Transform* inT)
{
    float z = eng::math::ToEuler(inT->localRotation).z;
    return z > 180.0f ? z - 360.0f : z;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest()
    {
        AddTestRig(0.0f);
        root = eng::GameObject::Create("Creature");
        tail = eng::GameObject::Create("Tail", root->transform())->transform();
        tail->localPosition = Vec3(0, 0, -1);
        body = eng::GameObject::Create("Body", root->transform())->transform();
        arm = eng::GameObject::Create("Arm", body)->transform();
        arm->localPosition = Vec3(0.4f, 0, 0);
        animator = root->AddComponent<eng::Animator>();
        animator->controller = "Rig";
    }

    void Frames(int inCount) { world.Frames(inCount, cFrame); }

    TestWorld world;
    eng::GameObject* root = nullptr;
    eng::Transform* tail = nullptr;
    eng::Transform* body = nullptr;
    eng::Transform* arm = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersStartFalseAndKeepWhatIsSet)
{
    EXPECT_TRUE(animator->HasParameter("Swim"));
    EXPECT_FALSE(animator->GetBool("Swim"));
    EXPECT_FALSE(animator->GetBool("NeverSet"));
    animator->SetBool("Swim", true);
    EXPECT_TRUE(animator->GetBool("Swim"));
    animator->SetBool("Swim", false);
    EXPECT_FALSE(animator->GetBool("Swim"));

    // The dump names the state and the parameters that are on.
    animator->SetBool("Wave", true);
    Frames(1);
    nlohmann::json dump;
    animator->DumpState(dump);
    EXPECT_EQ(dump["animation"]["state"], "Wave");
    EXPECT_EQ(dump["animation"]["on"], nlohmann::json::array({"Wave"}));

    // A name the controller does not declare is kept and reported once, however often it is set.
    animator->SetBool("Swimm", true);
    animator->SetBool("Swimm", true);
    EXPECT_TRUE(animator->GetBool("Swimm"));
    EXPECT_FALSE(animator->HasParameter("Swimm"));
    EXPECT_EQ(world.CountContaining("has no parameter \"Swimm\""), 1);
}

TEST_F(AnimatorTest, TheFirstTrueStateInPriorityOrderPlaysElseTheFallback)
{
    struct Case {
        bool swim, wave;
        const char* state;
    };
    const Case cases[] = {
        {false, false, "Idle"},
        {true, false, "Swim"},
        {false, true, "Wave"},
        {true, true, "Wave"},
        {false, false, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        animator->SetBool("Swim", c.swim);
        animator->SetBool("Wave", c.wave);
        Frames(1);
        EXPECT_EQ(animator->CurrentState(), c.state);
    }
}

TEST_F(AnimatorTest, PartsFollowTheirClipWithGameTime)
{
    animator->SetBool("Swim", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentState(), "Swim");
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.0);
    for (int step = 0; step < 4; ++step) {
        Frames(4);
        const double t = animator->StateTime();
        EXPECT_NEAR(t, (4.0 * (step + 1)) * cFrame, 1e-6);
        SCOPED_TRACE(t);
        EXPECT_NEAR(Yaw(tail), 30.0 * std::sin(2.0 * M_PI * 2.0 * t), 0.05);
        EXPECT_EQ(tail->localPosition, Vec3(0, 0, -1)) << "a rotation channel leaves the position alone";
    }
    EXPECT_EQ(arm->localRotation, eng::Quat(1, 0, 0, 0)) << "parts the clip does not name stay at rest";

    // A bias holds the pose away from rest; the phase shifts where the swing starts.
    animator->SetBool("Wave", true);
    Frames(1);
    EXPECT_NEAR(Roll(arm), 90.0f + 20.0f, 0.05) << "a quarter cycle in: the top of the swing";
    EXPECT_EQ(arm->localPosition, Vec3(0.4f, 0, 0));
}

TEST_F(AnimatorTest, PauseFreezesAndDisablingStopsTheMotion)
{
    animator->SetBool("Swim", true);
    Frames(7);
    const float moving = Yaw(tail);
    ASSERT_GT(std::abs(moving), 1.0f);

    eng::Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(Yaw(tail), moving) << "time scale 0 holds the pose";
    eng::Time::SetTimeScale(1.0f);

    animator->SetEnabled(false);
    const double heldAt = animator->StateTime();
    Frames(20);
    EXPECT_FLOAT_EQ(Yaw(tail), moving) << "a disabled animator leaves the parts where they are";
    EXPECT_DOUBLE_EQ(animator->StateTime(), heldAt);

    animator->SetEnabled(true);
    Frames(3);
    EXPECT_NEAR(animator->StateTime(), heldAt + 3 * cFrame, 1e-6) << "it goes on from where it stopped";
    EXPECT_NEAR(Yaw(tail), 30.0 * std::sin(2.0 * M_PI * 2.0 * animator->StateTime()), 0.05);
}

TEST_F(AnimatorTest, AChangeCrossFadesAndPartsTheNewClipDropsReturnToRest)
{
    AddTestRig(0.5f); // replaces the rig; this animator binds it on its first frame
    animator->SetBool("Wave", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentState(), "Wave");
    EXPECT_NEAR(Roll(arm), 110.0f, 0.05) << "the first state shows at once";

    animator->SetBool("Wave", false);
    Frames(1); // the change: Idle starts from the arm's wave pose
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(Roll(arm), 110.0f, 0.05);
    Frames(15); // a quarter second: half way to rest
    EXPECT_NEAR(Roll(arm), 55.0f, 1.0f);
    Frames(15);
    EXPECT_NEAR(Roll(arm), 0.0f, 1e-3f) << "the fade ends at rest";
    const eng::Quat restAgain = arm->localRotation;
    Frames(10);
    EXPECT_EQ(arm->localRotation, restAgain) << "a part back at rest is left alone";
    EXPECT_NEAR(root->transform()->localPosition.y, 0.1 * std::sin(2.0 * M_PI * 0.5 * animator->StateTime()), 1e-4);
}

TEST_F(AnimatorTest, FlagsSetInTheFirstFramesShowAtOnceAndLaterOnesFade)
{
    AddTestRig(0.5f);
    Frames(2); // the fallback plays
    ASSERT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("Wave", true); // as a scene's character sets its flags on its first frames
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Wave");
    EXPECT_NEAR(Roll(arm), 110.0f, 0.05) << "no fade from a pose barely shown";

    animator->SetBool("Wave", false);
    Frames(16);
    EXPECT_NEAR(Roll(arm), 55.0f, 1.0f) << "the next change fades";
}

TEST_F(AnimatorTest, ACopyMadeMidSwingSwingsAroundTheControllersRestPose)
{
    animator->SetBool("Swim", true);
    Frames(5);
    ASSERT_GT(std::abs(Yaw(tail)), 5.0f);
    eng::GameObject* copy = eng::Instantiate(*root);
    auto* copied = copy->GetComponent<eng::Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->controller, "Rig");
    copied->SetBool("Swim", true);
    Frames(1);
    eng::Transform* copyTail = copy->transform()->Find("Tail");
    EXPECT_NEAR(Yaw(copyTail), 0.0f, 1e-3f) << "its clip starts at zero around the rest pose, not the copied swing";
    Frames(6);
    EXPECT_NEAR(Yaw(copyTail), 30.0 * std::sin(2.0 * M_PI * 2.0 * copied->StateTime()), 0.05);
}

TEST_F(AnimatorTest, UnknownControllersAndMissingPartsAreReportedOnceAndNothingBreaks)
{
    eng::GameObject* stray = eng::GameObject::Create("Stray");
    auto* a = stray->AddComponent<eng::Animator>();
    a->controller = "NoSuchController";
    a->SetBool("Swim", true);
    eng::GameObject* other = eng::GameObject::Create("Other");
    other->AddComponent<eng::Animator>()->controller = "NoSuchController";
    Frames(3);
    EXPECT_EQ(a->CurrentState(), "");
    EXPECT_TRUE(a->GetBool("Swim"));
    EXPECT_EQ(world.CountContaining("no animation controller named \"NoSuchController\""), 1);

    // A model without a tail swims without one.
    eng::GameObject* stub = eng::GameObject::Create("Stub");
    auto* s = stub->AddComponent<eng::Animator>();
    s->controller = "Rig";
    s->SetBool("Swim", true);
    Frames(3);
    EXPECT_EQ(s->CurrentState(), "Swim");
    EXPECT_EQ(world.CountContaining("moves \"Tail\", which the object does not have"), 1);

    // A part destroyed while it plays is skipped.
    animator->SetBool("Swim", true);
    Frames(2);
    eng::Destroy(tail->gameObject());
    Frames(3);
    EXPECT_EQ(animator->CurrentState(), "Swim");
}

} // namespace
