// Level selection: the locks from the stored count (and its first-run default), level clicks and back.
#include "MenuFixture.h"

#include "core/GlobalVariables.h"
#include "menus/LevelSelection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>

// Runs the level selection against a stored count of unlocked levels and checks what the player
// sees and where clicks lead. The count is written to the store before the scene starts, because
// the screen sets its buttons up from it then. Button looks, the log line and the global
// destination are read back. The scene itself changes only after a further frame, so destination
// and scene are checked separately.
class LevelSelectionTest : public MenuTest {
protected:
    LevelSelection* Selection() { return Get<LevelSelection>("LevelSelection"); }
    std::string Look(int inLevel) { return Get<eng::Image>("/Grid/LevelButton" + std::to_string(inLevel))->sprite; }
    bool NumberShown(int inLevel)
    {
        return Get<eng::Text>("/Grid/LevelButton" + std::to_string(inLevel) + "/Number")->IsEnabled();
    }
};

TEST_F(LevelSelectionTest, ButtonsUpToTheStoredCountAreUnlocked)
{
    // One launch with a given stored count. The number of open buttons is kept apart from the
    // count because the two can differ.
    struct Row {
        std::optional<int> stored; // absent: a fresh installation
        int unlockedButtons;
        const char* line;
    };
    // A count of 25 opens all 11 buttons but is logged and kept as 25. A stored 0 is a real value
    // and is not replaced by the default of 1.
    const Row rows[] = {
        {std::nullopt, 1, "Total Unlocked 1"},
        {3, 3, "Total Unlocked 3"},
        {11, 11, "Total Unlocked 11"},
        {25, 11, "Total Unlocked 25"},
        {0, 0, "Total Unlocked 0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // The store survives a relaunch, so it is emptied to keep one row's count out of the next.
        for (const eng::Store::Entry& e : store.Entries())
            store.DeleteKey(e.key);
        if (r.stored)
            store.SetInt("UnloackedLevelsCount", *r.stored);
        Relaunch();
        Start("LevelSelectionFixture");
        EXPECT_EQ(store.GetInt("UnloackedLevelsCount"), r.stored.value_or(1)) << "the default is written once, if absent";
        EXPECT_EQ(LevelSelection::instance.Get(), Selection());
        EXPECT_EQ(world->CountLine(r.line), 1);
        for (int level = 1; level <= 11; ++level) {
            const bool open = level <= r.unlockedButtons;
            EXPECT_EQ(Look(level), open ? "level_open" : "level_locked") << "level " << level;
            EXPECT_EQ(NumberShown(level), open) << "level " << level;
        }
    }
}

TEST_F(LevelSelectionTest, ClickOnAnUnlockedLevelStartsItAndALockedOneChangesNothing)
{
    store.SetInt("UnloackedLevelsCount", 3);
    Start("LevelSelectionFixture");
    // A known starting value, so that the locked click can be seen to leave it alone.
    GlobalVariables::iCurrentLevel = 1;

    Selection()->OnLevelClick(4);
    // The number in the line is not the clicked level: clicking 4 and later 3 both log 3, which
    // matches the stored count.
    EXPECT_EQ(world->CountLine("OnLevelClick3"), 1);
    // Frames pass so that a load wrongly requested by the locked click would have shown.
    world->Frames(2);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "GameUI");
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 1);
    EXPECT_EQ(world->Scene(), "LevelSelectionFixture");

    Selection()->OnLevelClick(3);
    EXPECT_EQ(world->CountLine("OnLevelClick3"), 2);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level3");
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 3);
    EXPECT_EQ(world->Scene(), "LevelSelectionFixture") << "the load replaces the scene after the frame";
    world->Frames(1);
    EXPECT_EQ(world->Scene(), "Loading");
}

TEST_F(LevelSelectionTest, BackLeadsToBoatSelectionWhateverTheCount)
{
    // The counts cover a single level, a normal case and one above the 11 buttons.
    for (int count : {1, 3, 40}) {
        SCOPED_TRACE(count);
        store.SetInt("UnloackedLevelsCount", count);
        Relaunch();
        Start("LevelSelectionFixture");
        Selection()->OnBackClick();
        EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Upgrade");
        world->Frames(1);
        EXPECT_EQ(world->Scene(), "Loading");
    }
}
