// The screen-state registry: first registration wins, switching records states and looks the handler up
// without calling it.
#include "CoreWorld.h"

#include "core/GameStates.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

class GameStatesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
};

} // namespace

TEST_F(GameStatesTest, FirstRegistrationWinsAndSwitchingDoesNotCallIt)
{
    int firstCalls = 0, secondCalls = 0;
    GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++firstCalls; });
    GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { ++secondCalls; });

    GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
    EXPECT_EQ(firstCalls + secondCalls, 0);
    ASSERT_TRUE(GameStates::_currentState);
    GameStates::_currentState();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(GameStatesTest, SwitchingRecordsPreviousAndCurrent)
{
    GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [] {});

    GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
    EXPECT_TRUE(GameStates::_currentState);

    // No handler for the state: the handler slot empties, the states are still recorded.
    GameStates::SetCurrentStateTO(GAME_STATE::INGAME);
    EXPECT_FALSE(GameStates::_currentState);
    EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::INGAME);

    GameStates::SetCurrentStateTO(GAME_STATE::PAUSE_PAGE);
    EXPECT_EQ(GameStates::previousState, GAME_STATE::INGAME);
    GameStates::SetCurrentStateTO(GAME_STATE::PAUSE_PAGE);
    EXPECT_EQ(GameStates::previousState, GAME_STATE::PAUSE_PAGE);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::PAUSE_PAGE);
    EXPECT_FALSE(GameStates::_currentState);

    GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
    EXPECT_EQ(GameStates::previousState, GAME_STATE::PAUSE_PAGE);
    EXPECT_TRUE(GameStates::_currentState);
}

TEST_F(GameStatesTest, TheMenuHandlerStaysWithTheFirstProfile)
{
    eng::MemoryStore store;
    World world(store);
    GameManager* first = world.MakeProfile();
    world.MakeProfile("LaterCopy");
    world.Frames();
    ASSERT_TRUE(GameStates::HasHandler(GAME_STATE::MAIN_MENU));

    // The handler is bound to the first profile: it still runs safely once that profile is gone.
    GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
    ASSERT_TRUE(GameStates::_currentState);
    GameStates::_currentState();
    eng::Destroy(first->gameObject());
    world.Frames();
    GameStates::_currentState();
}
