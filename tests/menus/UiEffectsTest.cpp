// The panels' entrance effects: where a panel is when it is switched on, during the delay and at the end,
// for every slide direction, the growth with and without an animation to pause, and both fades.
#include "MenuFixture.h"

#include "menus/FadeEffectHandler.h"
#include "menus/MoveEffectHandler.h"
#include "menus/ScaleEffectHandler.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace {
// Switches panels on and samples their slide, growth or fade at fixed offsets from that moment.
// SwitchOn returns the time of the switch, and RunTo then advances the world to an absolute time
// in frames of cFrame. With a delay of 0.25 s and a motion of 0.5 s, an offset of 0.2 falls inside
// the delay, 0.5 is halfway through the motion and 0.8 is past its end at 0.75. A frame of 1/64 s
// is an exact binary fraction, so adding up frames brings in no rounding error.
constexpr double cFrame = 1.0 / 64.0;
}

class UiEffectsTest : public MenuTest {
protected:
    // The growth test needs its panels to be off in this scene: a panel that was already on would
    // not write "In Enable" when switched on.
    void SetUp() override { Start("EffectsFixture"); }
    // Switches the panel on and returns the time it happened.
    double SwitchOn(const std::string& inPath)
    {
        Object(inPath)->SetActive(true);
        return Now();
    }
    void RunTo(double inTime) { world->RunUntil(inTime, cFrame); }
};

TEST_F(UiEffectsTest, SlideStartsOneDistanceAwayOnItsAxisAndEndsAtRest)
{
    // The panel rests at world (30, 200): local (30, 100) under a holder 100 up. Delay 0.25 s, slide 0.5 s.
    struct Row {
        eMOVE_MODE mode;
        eng::Vec3 start; // world position from the switch on to the end of the delay
    };
    // The mode names the side the panel comes from, 1000 units from its rest at (30, 200): Up
    // starts at 200 + 1000 = 1200, Down at 200 - 1000 = -800, Left at 30 - 1000 = -970 and Right
    // at 1030.
    const Row rows[] = {
        {eMOVE_MODE::Up, {30, 1200, 0}},
        {eMOVE_MODE::Down, {30, -800, 0}},
        {eMOVE_MODE::Left, {-970, 200, 0}},
        {eMOVE_MODE::Right, {1030, 200, 0}},
    };
    eng::GameObject* panel = Object("/Holder/MovePanel");
    auto* move = panel->GetComponent<MoveEffectHandler>();
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        // The mode is changed while the panel is off, because the start position is worked out
        // when it is switched on.
        panel->SetActive(false);
        move->_moveMode = r.mode;
        const double on = SwitchOn("/Holder/MovePanel");
        EXPECT_EQ(panel->transform()->position(), r.start) << "jumps there at once";
        RunTo(on + 0.2);
        EXPECT_EQ(panel->transform()->position(), r.start) << "and waits there during the delay";
        RunTo(on + 0.5);
        const eng::Vec3 mid = panel->transform()->position();
        // Only asks that the panel has left its start and not yet arrived, so the test does not
        // depend on the shape of the motion.
        EXPECT_NE(mid, r.start);
        EXPECT_NE(mid, eng::Vec3(30, 200, 0));
        RunTo(on + 0.8);
        EXPECT_EQ(panel->transform()->position(), eng::Vec3(30, 200, 0));
        // The same place seen from the holder, which adds 100 to y.
        EXPECT_EQ(panel->transform()->localPosition, eng::Vec3(30, 100, 0));
    }
    EXPECT_EQ(move->_InitialPosition, eng::Vec3(30, 100, 0)) << "captured on the first switch on";
}

TEST_F(UiEffectsTest, SlideSwitchedOffHalfwayRestartsFromTheFullDistanceToTheFirstRestPosition)
{
    eng::GameObject* panel = Object("/Holder/MovePanel");
    const double first = SwitchOn("/Holder/MovePanel");
    // 0.45 s is 0.2 s into the slide, so the panel is switched off between its start and its rest.
    RunTo(first + 0.45);
    panel->SetActive(false);
    panel->transform()->localPosition = eng::Vec3(400, -50, 0); // moved while off
    const double again = SwitchOn("/Holder/MovePanel");
    // The start is again 200 + 1000, measured from the rest position captured the first time.
    // Neither the interrupted slide nor the move to (400, -50) has any effect on it.
    EXPECT_EQ(panel->transform()->position(), eng::Vec3(30, 1200, 0));
    RunTo(again + 0.8);
    EXPECT_EQ(panel->transform()->localPosition, eng::Vec3(30, 100, 0));
}

// A captured position of zero counts as not captured yet. So a panel resting at the origin takes
// its rest position afresh at the next switch on, unlike the panel in the test above.
TEST_F(UiEffectsTest, RestPositionAtTheOriginIsCapturedAnewEachTime)
{
    eng::GameObject* panel = Object("/Holder/MovePanel");
    auto* move = panel->GetComponent<MoveEffectHandler>();
    panel->transform()->localPosition = eng::Vec3(0.0f);
    const double first = SwitchOn("/Holder/MovePanel");
    RunTo(first + 0.8);
    EXPECT_EQ(panel->transform()->localPosition, eng::Vec3(0.0f));
    panel->SetActive(false);
    panel->transform()->localPosition = eng::Vec3(5, 6, 0);
    const double again = SwitchOn("/Holder/MovePanel");
    RunTo(again + 0.8);
    // The move made while the panel was off is accepted here, because the earlier capture was
    // zero.
    EXPECT_EQ(move->_InitialPosition, eng::Vec3(5, 6, 0));
    EXPECT_EQ(panel->transform()->localPosition, eng::Vec3(5, 6, 0));
}

TEST_F(UiEffectsTest, GrowthIsInvisibleDuringTheDelayAndPausesThePanelsAnimationUntilFull)
{
    struct Row {
        const char* path;
        bool hasAnimator;
    };
    for (Row r : {Row{"/Holder/GrowPanel", true}, Row{"/Holder/PlainGrowPanel", false}}) {
        SCOPED_TRACE(r.path);
        eng::GameObject* panel = Object(r.path);
        // Null for the plain panel, which is why the animation checks below are guarded.
        eng::Animator* anim = panel->GetComponent<eng::Animator>();
        // Both panels write the same line, so the count is compared with its value just before the
        // switch.
        const int linesBefore = world->CountLine("In Enable");
        const double on = SwitchOn(r.path);
        EXPECT_EQ(world->CountLine("In Enable"), linesBefore + 1);
        EXPECT_EQ(panel->transform()->localScale, eng::Vec3(0.0f));
        RunTo(on + 0.2);
        EXPECT_EQ(panel->transform()->localScale, eng::Vec3(0.0f)) << "during the delay";
        if (anim)
            EXPECT_FALSE(anim->enabled());
        RunTo(on + 0.5);
        EXPECT_GT(panel->transform()->localScale.x, 0.0f);
        EXPECT_LT(panel->transform()->localScale.x, 1.0f);
        if (anim)
            EXPECT_FALSE(anim->enabled()) << "still growing";
        RunTo(on + 0.8);
        EXPECT_EQ(panel->transform()->localScale, eng::Vec3(1.0f));
        if (anim)
            EXPECT_TRUE(anim->enabled()) << "resumed at the end";
        // Makes sure the fixture scene is as the row says; otherwise the guarded checks could be
        // skipped unnoticed.
        EXPECT_EQ(anim != nullptr, r.hasAnimator);
    }
}

TEST_F(UiEffectsTest, GrowthSwitchedOffAndOnStartsAgainFromNothing)
{
    eng::GameObject* panel = Object("/Holder/PlainGrowPanel");
    const double first = SwitchOn("/Holder/PlainGrowPanel");
    RunTo(first + 0.5);
    panel->SetActive(false);
    const double again = SwitchOn("/Holder/PlainGrowPanel");
    // The panel was partly grown when it was switched off, and the new run must not continue from
    // that size.
    EXPECT_EQ(panel->transform()->localScale, eng::Vec3(0.0f));
    RunTo(again + 0.8);
    EXPECT_EQ(panel->transform()->localScale, eng::Vec3(1.0f));
}

TEST_F(UiEffectsTest, FadeStartsAtTheModesOpacityAndGoesLinearlyToItsAmount)
{
    struct Row {
        eFADE_MODE mode;
        float amount;
        float start;
        float half; // opacity halfway through the fade
    };
    // The third column is the opacity at the switch on and the fourth the midpoint between it and
    // the amount: from 0 to 0.5 gives 0.25, from 1 to 0 gives 0.5.
    const Row rows[] = {
        {eFADE_MODE::FadeIn, 0.5f, 0.0f, 0.25f},
        {eFADE_MODE::fadeOut, 0.0f, 1.0f, 0.5f},
        {eFADE_MODE::FadeIn, 1.0f, 0.0f, 0.5f},
    };
    eng::GameObject* panel = Object("/Holder/FadePanel");
    auto* fade = panel->GetComponent<FadeEffectHandler>();
    auto* image = panel->GetComponent<eng::Image>();
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        panel->SetActive(false);
        // Mode and amount are set while the panel is off, so that the next switch on starts with
        // them.
        fade->_fademode = r.mode;
        fade->fadeAmount = r.amount;
        const double on = SwitchOn("/Holder/FadePanel");
        EXPECT_FLOAT_EQ(image->color.a, r.start);
        RunTo(on + 0.2);
        EXPECT_FLOAT_EQ(image->color.a, r.start) << "during the delay";
        RunTo(on + 0.5);
        EXPECT_NEAR(image->color.a, r.half, 0.02f);
        RunTo(on + 0.8);
        EXPECT_FLOAT_EQ(image->color.a, r.amount);
        // Only the opacity changes.
        EXPECT_FLOAT_EQ(image->color.r, 0.2f);
        EXPECT_FLOAT_EQ(image->color.g, 0.4f);
        EXPECT_FLOAT_EQ(image->color.b, 0.6f);
    }
}

TEST_F(UiEffectsTest, FadeOperationsCalledByThemselves)
{
    eng::GameObject* panel = Object("/Holder/FadePanel");
    auto* fade = panel->GetComponent<FadeEffectHandler>();
    auto* image = panel->GetComponent<eng::Image>();
    fade->_fademode = eFADE_MODE::fadeOut;
    // Puts the image at the mode's starting opacity without switching the panel on; for fadeOut
    // that is 1.
    fade->SetToDefaultValue();
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // The argument is the opacity itself and not the progress of the fade: a fade out from 1 that
    // had gone 0.3 of its way would still be at 0.7 or more.
    fade->OnUpdateProcess(0.3f);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);
}
