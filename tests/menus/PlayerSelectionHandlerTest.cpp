// The boat-selection screen: what it shows on entry and after each change of boat, the arrows at both ends,
// the padlock's blink, buying, the click delay, the coin total and the ways out of the screen.
#include "PlayerSelectionFixture.h"

#include "core/GlobalVariables.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

namespace {

class PlayerSelectionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSelectionProcessState(); }
    static int Index() { return GlobalVariables::i_CurrentTrainSelected; }
    eng::MemoryStore store;
};

using W = SelectionWorld;

} // namespace

TEST_F(PlayerSelectionHandlerTest, EntryShowsBoatZeroWhateverWasChosenBefore)
{
    // Left over in a global, so only the screen's own entry code can bring it back to 0.
    GlobalVariables::i_CurrentTrainSelected = 5; // an earlier visit
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
    SelectionWorld world(store);
    world.Profile(1234);
    SelectionScreen s = world.Open();

    // No frame has run yet: these values were set while Open enabled the controller.
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::TrainSelection);
    EXPECT_TRUE(W::Shown(s.play));
    EXPECT_FALSE(W::Shown(s.buy));
    EXPECT_FALSE(W::Shown(s.left));
    EXPECT_TRUE(W::Shown(s.right));
    EXPECT_FALSE(W::Shown(s.lock));
    EXPECT_EQ(s.coins->text, "1234");
    EXPECT_EQ(s.cost->text, "0");
    EXPECT_EQ(s.name->text, "Ship 0");
    EXPECT_EQ(world.W().CountLine("i_currentTrainselected: 0"), 1);
    EXPECT_EQ(world.W().CountLine("CAMERA ON SELECTED TRAIN"), 0) << "the camera is aimed on a later frame";

    world.W().Frames(2);
    EXPECT_EQ(world.W().CountLine("CAMERA ON SELECTED TRAIN"), 1);
    EXPECT_EQ(s.camera->_Target.Get(), s.boats[0]->TrainFrontViewCameraPos.Get());
    EXPECT_EQ(s.camera->target.Get(), s.boats[0]->TrainEngineTarget.Get());
    // The padlock is hidden at first in any case, because of its blink. Waiting 0.3 s gets past
    // that 0.1 s, so only ownership can still be keeping it hidden.
    world.W().RunUntil(world.W().Now() + 0.3);
    EXPECT_FALSE(W::Shown(s.lock)) << "boat 0 is owned";
}

TEST_F(PlayerSelectionHandlerTest, ArrowsStepOneBoatAndStopAtBothEnds)
{
    struct Case {
        const char* what;
        int rightPresses; // quick presses before the arrow under test
        const char* arrow;
        int expectIndex;
        bool leftShown, rightShown;
    };
    // Eight boats give indices 0 to 7. Six presses and one more reach 7, where the right arrow
    // disappears; the last row presses right at 7 and must stay there instead of wrapping to 0.
    const Case cases[] = {
        {"left at the first boat", 0, "BTN_LEFT_ARROW", 0, false, true},
        {"right from the first boat", 0, "BTN_RIGHT_ARROW", 1, true, true},
        {"left from the middle", 4, "BTN_LEFT_ARROW", 3, true, true},
        {"right to the last boat", 6, "BTN_RIGHT_ARROW", 7, true, false},
        {"right at the last boat", 7, "BTN_RIGHT_ARROW", 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        // Replaced while no world is using it: the previous case's world was destroyed at the end
        // of its loop pass.
        store = eng::MemoryStore();
        SelectionWorld world(store);
        world.Profile(100);
        SelectionScreen s = world.Open();
        for (int k = 0; k < c.rightPresses; ++k)
            world.Click("BTN_RIGHT_ARROW");
        world.Settle();
        // An assertion that stops the test, since the expectations below make sense only from this
        // starting boat.
        ASSERT_EQ(Index(), c.rightPresses) << "quick presses each move one boat";
        // The presses that led here have logged aims and refreshes too, so the counts are taken
        // now and the arrow under test must add exactly one to each.
        const int aims = world.W().CountLine("CAMERA ON SELECTED TRAIN");
        const int refreshes = world.W().CountContaining("i_currentTrainselected: ");

        world.Click(c.arrow);
        world.Settle();
        EXPECT_EQ(Index(), c.expectIndex);
        EXPECT_EQ(W::Shown(s.left), c.leftShown);
        EXPECT_EQ(W::Shown(s.right), c.rightShown);
        EXPECT_EQ(world.W().CountContaining("i_currentTrainselected: "), refreshes + 1) << "refreshed also at an end";
        EXPECT_EQ(world.W().CountLine("CAMERA ON SELECTED TRAIN"), aims + 1) << "re-aimed also at an end";
        EXPECT_EQ(s.camera->_Target.Get(), s.boats[size_t(c.expectIndex)]->TrainFrontViewCameraPos.Get());
        EXPECT_EQ(s.name->text, "Ship " + std::to_string(c.expectIndex));
        EXPECT_EQ(s.cost->text, std::to_string(W::cPrices[size_t(c.expectIndex)])) << "the price shows for every boat";
    }
}

TEST_F(PlayerSelectionHandlerTest, LeavingABoatUndoesTheDragOfItsAnchorOnly)
{
    SelectionWorld world(store);
    world.Profile(100);
    SelectionScreen s = world.Open();
    world.W().Frames(2);
    eng::Transform* first = s.boats[0]->TrainFrontViewCameraPos.Get();
    eng::Transform* second = s.boats[1]->TrainFrontViewCameraPos.Get();
    const eng::Vec3 home = first->localPosition;
    // Changes the anchor directly, from (1, 2, -9) to (2.5, 1, -9), which is within what a drag
    // may reach, so no pointer input is needed.
    first->localPosition = home + eng::Vec3(1.5f, -1.0f, 0.0f); // dragged while shown

    world.Click("BTN_RIGHT_ARROW");
    world.Settle();
    EXPECT_EQ(first->localPosition, home) << "the boat left behind gets its anchor back";

    // Boat 1 is the shown boat now, and its anchor goes from x 1 to x -1. The home position saved
    // from boat 0 serves for it as well, since Open places each anchor at the same local position.
    second->localPosition += eng::Vec3(-2.0f, 0.0f, 0.0f);
    const eng::Vec3 dragged = second->localPosition;
    world.Click("BTN_RIGHT_ARROW"); // boat 2 now: boats 1 and 3 are restored
    world.Settle();
    EXPECT_NE(dragged, second->localPosition);
    EXPECT_EQ(second->localPosition, home);

    // The shown boat's own anchor is never put back by a refresh.
    eng::Transform* third = s.boats[2]->TrainFrontViewCameraPos.Get();
    third->localPosition += eng::Vec3(0.5f, 0.0f, 0.0f);
    const eng::Vec3 shownDrag = third->localPosition;
    // Both presses are queued with no frame between them, so their waits end together and the
    // index goes from 2 to 1 and back to 2.
    world.Click("BTN_LEFT_ARROW");
    world.Click("BTN_RIGHT_ARROW");
    world.Settle();
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(third->localPosition, shownDrag) << "back on boat 2, its drag was kept while boat 1 was shown";
}

TEST_F(PlayerSelectionHandlerTest, PadlockBlinksOffForATenthOfASecondOnEveryRefresh)
{
    SelectionWorld world(store);
    GameManager* gm = world.Profile(5000);
    SelectionScreen s = world.Open();
    TestWorld& w = world.W();

    world.Click("BTN_RIGHT_ARROW");
    // Stops on the very frame in which the boat changes, because the blink is timed from there.
    // Settle would run on for about 0.05 s and use up half of it.
    ASSERT_TRUE(w.FramesUntil([] { return Index() == 1; }, 60));
    const double refreshed = w.Now();
    EXPECT_FALSE(W::Shown(s.lock)) << "hidden at once";
    EXPECT_FALSE(W::Shown(s.play));
    EXPECT_TRUE(W::Shown(s.buy));
    // 0.08 and 0.12 lie on either side of the 0.1 s blink, with 0.02 s to spare for the length of
    // a frame.
    w.RunUntil(refreshed + 0.08);
    EXPECT_FALSE(W::Shown(s.lock));
    w.RunUntil(refreshed + 0.12);
    EXPECT_TRUE(W::Shown(s.lock)) << "boat 1 is not owned";

    // Another refresh blinks it again.
    s.handler->ResetData();
    // ResetData refreshes at once, without the wait of a button press, so the padlock is already
    // hidden here.
    EXPECT_FALSE(W::Shown(s.lock));
    w.RunUntil(w.Now() + 0.12);
    EXPECT_TRUE(W::Shown(s.lock));

    // A boat bought during the blink: the padlock does not come back.
    s.handler->ResetData();
    // Pays 1000 of the 5000 coins for boat 1 while the padlock is hidden. Running on for 0.2 s
    // passes the end of the blink that was under way, which must not bring the padlock back for a
    // boat that is now owned.
    gm->RequestToBuyTrain(1000, 1, GAME_STATE::PLAYER_SELECTION);
    w.RunUntil(w.Now() + 0.2);
    EXPECT_FALSE(W::Shown(s.lock));
    EXPECT_TRUE(W::Shown(s.play));
    EXPECT_FALSE(W::Shown(s.buy));
}

TEST_F(PlayerSelectionHandlerTest, BuyingPaysTheShownBoatsPriceOrSlidesInTheNotEnoughCoinsPanel)
{
    struct Case {
        const char* what;
        int coins;
        int presses;
        int expectCoins;
        const char* expectTrains;
        bool bought;
    };
    // The shown boat is number 1, priced at 1000. A balance equal to the price is enough and
    // leaves 0, while 999 buys nothing and stays whole. With 5000 coins the second press finds the
    // boat already owned, so 4000 remain, not 3000.
    const Case cases[] = {
        {"exactly the price", 1000, 1, 0, "1#1#0#0#0#0#0#0", true},
        {"one coin short", 999, 1, 999, "1#0#0#0#0#0#0#0", false},
        {"two quick presses pay once", 5000, 2, 4000, "1#1#0#0#0#0#0#0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        store = eng::MemoryStore();
        SelectionWorld world(store);
        GameManager* gm = world.Profile(c.coins);
        SelectionScreen s = world.Open();
        TestWorld& w = world.W();
        world.Click("BTN_RIGHT_ARROW");
        world.Settle();
        // Kept for the cases that succeed, where the panel must not have moved at all.
        const float necBefore = s.nec->transform()->position().y;

        for (int k = 0; k < c.presses; ++k)
            world.Click("BTN_BUY");
        world.Settle();
        // Both quick presses reach the purchase code, so the single payment does not come from a
        // press being dropped.
        EXPECT_EQ(w.CountLine("BTN_BUY :1"), c.presses);
        EXPECT_EQ(gm->totalCoins, c.expectCoins);
        EXPECT_EQ(store.GetInt("totalCoins"), c.expectCoins);
        EXPECT_EQ(store.GetString("TRAINS"), c.expectTrains);
        EXPECT_EQ(W::Shown(s.play), c.bought);
        EXPECT_EQ(W::Shown(s.buy), !c.bought);
        // Settle ended about 0.05 s after the press took effect, so this makes 0.2 s and the 0.1 s
        // blink is over. The 2.0 s added further down bring it to the 2.2 s at which the panel is
        // measured.
        w.RunUntil(w.Now() + 0.15);
        EXPECT_EQ(W::Shown(s.lock), !c.bought) << "the padlock after its blink";
        EXPECT_EQ(s.coins->text, std::to_string(c.expectCoins));

        // The panel comes down to 200 about 2.2 s after a refused purchase, and never moves otherwise.
        w.RunUntil(w.Now() + 2.0);
        const float necDuring = s.nec->transform()->position().y;
        if (c.bought)
            EXPECT_FLOAT_EQ(necDuring, necBefore);
        else
            EXPECT_NEAR(necDuring, 200.0f, 1.0f);
    }
}

TEST_F(PlayerSelectionHandlerTest, AButtonActsAQuarterSecondAfterItsPress)
{
    SelectionWorld world(store);
    world.Profile(100);
    world.Open();
    TestWorld& w = world.W();
    const double pressed = w.Now();
    world.Click("BTN_RIGHT_ARROW");
    // 0.23 and 0.27 enclose the 0.25 s wait, so acting too early and acting too late both fail.
    w.RunUntil(pressed + 0.23);
    EXPECT_EQ(Index(), 0) << "still waiting";
    w.RunUntil(pressed + 0.27);
    EXPECT_EQ(Index(), 1);

    // Two presses within the wait are two moves.
    world.Click("BTN_RIGHT_ARROW");
    // The second press comes while the first is still waiting. Reaching 3 from 1 shows that it
    // neither replaces the first nor restarts its wait.
    w.Frames(2);
    world.Click("BTN_RIGHT_ARROW");
    world.Settle();
    EXPECT_EQ(Index(), 3);
}

TEST_F(PlayerSelectionHandlerTest, CoinTotalFollowsTheProfileWithinOnePhysicsStepAndIsStoredOnlyOnChange)
{
    SelectionWorld world(store);
    GameManager* gm = world.Profile(1234);
    SelectionScreen s = world.Open();
    TestWorld& w = world.W();
    // The first physics step brings tempTotalCoins level with the profile. The write count is
    // taken after it, so that step cannot disturb the comparison.
    w.FixedSteps(1);
    EXPECT_EQ(s.handler->tempTotalCoins, 1234);
    const uint64_t writes = store.WriteCount();
    w.FixedSteps(20);
    EXPECT_EQ(store.WriteCount(), writes) << "nothing written while the total stands";

    // Only the field changes here, and nothing tells the screen. Its next physics step has to
    // notice that 1734 differs from the 1234 it remembers, then update the text and the store.
    gm->totalCoins += 500; // a reward from anywhere
    w.FixedSteps(1);
    EXPECT_EQ(s.coins->text, "1734");
    EXPECT_EQ(store.GetInt("totalCoins"), 1734);
    // Exactly one more write, and still one after 20 further steps: the remembered total was
    // brought up to date as well.
    EXPECT_EQ(store.WriteCount(), writes + 1);
    w.FixedSteps(20);
    EXPECT_EQ(store.WriteCount(), writes + 1);
}

TEST_F(PlayerSelectionHandlerTest, WaysOutOfTheScreen)
{
    struct Case {
        const char* what;
        const char* click; // nullptr: the back key
        bool backNavigation;
        const char* expectScene;
        const char* expectNext;
        int expectMenuIndex;
    };
    // 7 is the value set before each case, so expecting 7 means the menu index was left alone. An
    // empty scene name with "GameUI" means nothing was loaded and the next scene kept its reset
    // value. For play the two names differ, because the loading screen is active while level
    // selection is the one to be loaded.
    const Case cases[] = {
        {"play: the loading screen, then level selection", "BTN_PLAY", true, "Loading", "LevelSelection", 7},
        {"back: the menu directly", "BTN_BACK", true, "Menu", "Menu", 0},
        {"coins plus: the menu, its second page", "TEX_COINS_PLUS", true, "Menu", "Menu", 2},
        {"the back key", nullptr, true, "Menu", "Menu", 0},
        {"the back key while back navigation is off", nullptr, false, "", "GameUI", 7},
        {"a name that differs only in case", "btn_back", true, "", "GameUI", 7},
        {"an empty name", "", true, "", "GameUI", 7},
        {"a name of no button", "BTN_FREE_CASH", true, "", "GameUI", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSelectionProcessState();
        store = eng::MemoryStore();
        // Has to follow the reset, which would overwrite it.
        GlobalVariables::iMenuEnableIndex = 7;
        GlobalVariables::isBackNavigation = c.backNavigation;
        SelectionWorld world(store);
        world.Profile(100);
        world.Open();
        TestWorld& w = world.W();
        w.Frames(2);
        // Tests the pointer and not the text: the row with the empty name is not null, so it goes
        // through Click and does not press the back key.
        if (c.click) {
            world.Click(c.click);
        } else {
            w.KeyDown(eng::Key::Escape);
            // Holds the key down over two frames, so that the screen can see it pressed before it
            // is released.
            w.Frames(2);
            w.KeyUp(eng::Key::Escape);
        }
        world.Settle();
        EXPECT_EQ(world.Scene(), c.expectScene);
        EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, c.expectNext);
        EXPECT_EQ(GlobalVariables::iMenuEnableIndex, c.expectMenuIndex);
    }
}

TEST_F(PlayerSelectionHandlerTest, SceneDataShorterThanTheBoatsIsReportedAndNothingIsReadPastItsEnd)
{
    SelectionWorld world(store);
    GameManager* gm = world.Profile(50000, "1#0#0");
    SelectionScreen s = world.Open();
    // Shortened only after Open, so entry still ran with full lists. Prices and names now end at
    // boat 2, as does the ownership string of three entries.
    s.handler->TrainCost.resize(3);
    s.handler->ShipNames.resize(3);
    for (int k = 0; k < 4; ++k)
        world.Click("BTN_RIGHT_ARROW");
    world.Settle();
    // The arrows still reach boat 4 although the lists stop at 2. The name was last written on
    // boat 2, and boats 3 and 4 leave it untouched.
    ASSERT_EQ(Index(), 4);
    EXPECT_EQ(s.name->text, "Ship 2") << "left as it was";
    EXPECT_FALSE(W::Shown(s.play)) << "a boat past the ownership list is not owned";
    EXPECT_GE(world.W().CountContaining("has no entry for boat 4"), 1);

    // 50000 coins would pay for any boat in the price list, so a refusal here can only come from
    // the missing entry.
    world.Click("BTN_BUY");
    world.Settle();
    EXPECT_EQ(gm->totalCoins, 50000) << "no price, no purchase";
    EXPECT_EQ(store.GetString("TRAINS"), "1#0#0");
}
