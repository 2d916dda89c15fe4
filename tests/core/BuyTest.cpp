// Buying and marking boats: balance and ownership in memory and in the store, the screen refresh, and the
// not-enough-coins panel sliding in and out.
#include "CoreWorld.h"

#include "core/GlobalVariables.h"
#include "menus/PlayerSelectionHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace {

// One flag per boat, separated by #, with the boat's index as its position. Here only boat 0 of
// the eight is owned; buying boat 3 turns the fourth flag into 1.
const char* cFresh = "1#0#0#0#0#0#0#0";

class BuyTest : public ::testing::Test {
protected:
    // Static state outlives a single test, so it is reset before each one.
    void SetUp() override { ResetProcessState(); }

    // A profile that has played before and holds inCoins.
    GameManager* Profile(World& ioWorld, int inCoins)
    {
        // These keys have to be in the store before MakeProfile runs, because the manager takes
        // its balance and ownership list from there.
        store.SetInt("PlayerPref", -1);
        store.SetInt("totalCoins", inCoins);
        store.SetString("TRAINS", cFresh);
        return ioWorld.MakeProfile();
    }

    // The boat-selection screen with its not-enough-coins panel, parked above the screen under a moved parent.
    // Its own entry (the refresh on opening, its first writes, the first coin check) is over before it returns,
    // so what follows counts only what the purchase does.
    PlayerSelectionHandler* Screen(World& ioWorld)
    {
        auto* screen = eng::GameObject::Create("PlayerSelectionHandler")->AddComponent<PlayerSelectionHandler>();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        // The parent's offset of 50 puts the panel at world y 1250 + 50 = 1300. It makes world and
        // local heights differ: a slide that set the local y to 200 would stop at world y 250 and
        // fail the checks.
        canvas->transform()->localPosition = {0, 50, 0};
        eng::GameObject* nec = eng::GameObject::Create("NEC", canvas->transform());
        nec->transform()->localPosition = {30, 1250, 0};
        screen->NEC = nec;
        ioWorld.Frames(3); // at least one physics step
        entryRefreshes = ioWorld.CountContaining(cRefreshLine);
        return screen;
    }
    // Each refresh of the screen says which boat it shows; these are the ones since the screen opened.
    int Refreshes(const World& inWorld) const { return inWorld.CountContaining(cRefreshLine) - entryRefreshes; }

    static constexpr const char* cRefreshLine = "i_currentTrainselected: ";
    // Baseline set by Screen(). Refreshes() means nothing in a test that has not opened the
    // screen.
    int entryRefreshes = 0;

    eng::MemoryStore store;
};

} // namespace

// Runs each purchase in a fresh process state, store and world, then checks that memory, store and
// log agree. The exact-balance row pins the comparison as inclusive: 3000 coins buy a boat costing
// 3000 and leave 0, while 2999 are refused. The other-state row shows that payment and marking are
// separate steps, since only marking depends on the screen state.
TEST_F(BuyTest, BalanceOwnershipAndRefresh)
{
    struct Case {
        const char* what;
        int coins, cost, boat;
        GAME_STATE state;
        bool screenShown;
        int expectCoins;
        const char* expectOwnership;
        int expectRefreshes;
        const char* expectLine;
    };
    const auto PS = GAME_STATE::PLAYER_SELECTION;
    const Case cases[] = {
        {"exact balance", 3000, 3000, 3, PS, true, 0, "1#0#0#1#0#0#0#0", 1, "Train buy Successful"},
        {"enough coins", 5000, 3000, 3, PS, true, 2000, "1#0#0#1#0#0#0#0", 1, "Train buy Successful"},
        {"one coin short", 2999, 3000, 3, PS, true, 2999, cFresh, 0, "Sorry you dont have enough coins"},
        {"other screen state: pays, marks nothing", 5000, 3000, 3, GAME_STATE::MAIN_MENU, true, 2000, cFresh, 0,
            "Train buy Successful"},
        {"screen not loaded", 5000, 1200, 7, PS, false, 3800, "1#0#0#0#0#0#0#1", 0, "Train buy Successful"},
        {"short and screen not loaded", 10, 3000, 3, PS, false, 10, cFresh, 0, "Sorry you dont have enough coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so every row has to repeat the reset itself. The
        // store is replaced before the world that uses it is built.
        ResetProcessState();
        store = eng::MemoryStore();
        World world(store);
        GameManager* gm = Profile(world, c.coins);
        PlayerSelectionHandler* screen = c.screenShown ? Screen(world) : nullptr;
        // Taken after the screen has opened, because opening it writes to the store too.
        const uint64_t writesBefore = store.WriteCount();

        gm->RequestToBuyTrain(c.cost, c.boat, c.state);
        world.Frames();

        EXPECT_EQ(gm->totalCoins, c.expectCoins);
        EXPECT_EQ(store.GetInt("totalCoins"), c.expectCoins);
        EXPECT_EQ(store.GetString("TRAINS"), c.expectOwnership);
        EXPECT_EQ(gm->OwnershipString(), c.expectOwnership);
        EXPECT_EQ(gm->TRAINS.size(), 8u);
        EXPECT_EQ(world.CountLine(c.expectLine), 1);
        if (screen) {
            EXPECT_EQ(Refreshes(world), c.expectRefreshes);
        }
        // Every cost in the table is above zero, so an unchanged balance identifies the refused
        // rows.
        if (c.expectCoins == c.coins) {
            EXPECT_EQ(store.WriteCount(), writesBefore) << "a refused purchase writes nothing";
        }
    }
}

// Follows the panel through two slides of about two seconds each: in from 1300 to 200 between
// roughly 0.2 and 2.2 s, then back out between roughly 2.4 and 4.4 s. Checks just before and just
// after each end pin the timing, so changing a delay or a duration breaks them.
TEST_F(BuyTest, NotEnoughCoinsSlidesThePanelInThenOut)
{
    World world(store);
    GameManager* gm = Profile(world, 100);
    PlayerSelectionHandler* screen = Screen(world);
    eng::Transform* panel = screen->NEC->transform();
    world.Frames(5);

    const double t0 = world.Now();
    gm->RequestToBuyTrain(3000, 3, GAME_STATE::PLAYER_SELECTION);
    auto worldY = [&] { return panel->position().y; };

    world.RunUntil(t0 + 0.15);
    EXPECT_FLOAT_EQ(worldY(), 1300.0f) << "still waiting out the first delay";
    world.RunUntil(t0 + 1.2);
    // Below 300 means that over 1000 of the 1100 units are done at the midpoint. A linear slide
    // would still be at 750.
    EXPECT_LT(worldY(), 300.0f) << "an ease-out is most of the way there at half time";
    EXPECT_GT(worldY(), 200.0f);
    world.RunUntil(t0 + 2.15);
    EXPECT_GT(worldY(), 200.5f);
    // One millisecond past the expected end, so that the final position has been applied.
    world.RunUntil(t0 + 2.201);
    EXPECT_NEAR(worldY(), 200.0f, 1e-3);
    world.RunUntil(t0 + 2.39);
    EXPECT_NEAR(worldY(), 200.0f, 1e-3) << "holds until the second slide starts";
    world.RunUntil(t0 + 3.4);
    // The midpoint of the way back: above 1200 again means over 1000 of 1100 units covered, so
    // this slide eases out as well.
    EXPECT_GT(worldY(), 1200.0f);
    EXPECT_LT(worldY(), 1300.0f);
    world.RunUntil(t0 + 4.35);
    EXPECT_LT(worldY(), 1299.5f);
    world.RunUntil(t0 + 4.401);
    EXPECT_NEAR(worldY(), 1300.0f, 1e-3);

    // Only the vertical position moves; the purchase changed nothing.
    EXPECT_FLOAT_EQ(panel->position().x, 30.0f);
    EXPECT_FLOAT_EQ(panel->position().z, 0.0f);
    EXPECT_EQ(gm->totalCoins, 100);
    EXPECT_EQ(store.GetString("TRAINS"), cFresh);
    EXPECT_EQ(Refreshes(world), 0);
}

TEST_F(BuyTest, MarkingAnOwnedBoatStoresTheSameStringAgain)
{
    World world(store);
    GameManager* gm = Profile(world, 100);
    Screen(world); // the screen is open
    const uint64_t writesBefore = store.WriteCount();

    gm->SetCurrentValueToDB(0, GAME_STATE::PLAYER_SELECTION);

    // The store counts writes, not changes, so saving an identical string still adds one.
    EXPECT_EQ(store.WriteCount(), writesBefore + 1);
    EXPECT_EQ(store.GetString("TRAINS"), cFresh);
    EXPECT_EQ(gm->TRAINS.size(), 8u);
    EXPECT_EQ(Refreshes(world), 1);
}

TEST_F(BuyTest, MarkingABoatOutsideTheListIsRefused)
{
    World world(store);
    GameManager* gm = Profile(world, 100);
    Screen(world); // the screen is open
    const uint64_t writesBefore = store.WriteCount();

    // -1 and 8 are the nearest indices outside the valid range 0 to 7; 1000 is far beyond it.
    for (int bad : {-1, 8, 1000}) {
        SCOPED_TRACE(bad);
        size_t lines = world.Log().size();
        gm->SetCurrentValueToDB(bad, GAME_STATE::PLAYER_SELECTION);
        EXPECT_GT(world.Log().size(), lines) << "the refusal is reported";
    }
    EXPECT_EQ(store.WriteCount(), writesBefore);
    EXPECT_EQ(gm->TRAINS.size(), 8u);
    EXPECT_EQ(store.GetString("TRAINS"), cFresh);
    EXPECT_EQ(Refreshes(world), 0);

    // The list still works afterwards.
    gm->SetCurrentValueToDB(7, GAME_STATE::PLAYER_SELECTION);
    EXPECT_EQ(store.GetString("TRAINS"), "1#0#0#0#0#0#0#1");
}

// The stored list has three flags, so boat 5 has no entry. The index must be checked before the
// coins are taken, otherwise 1000 would be gone with nothing to mark. The short list is also left
// as it is, not padded to eight.
TEST_F(BuyTest, BuyingABoatMissingFromADamagedListKeepsTheCoins)
{
    store.SetInt("PlayerPref", -1);
    store.SetInt("totalCoins", 5000);
    store.SetString("TRAINS", "1#1#1");
    World world(store);
    GameManager* gm = world.MakeProfile();
    Screen(world); // the screen is open
    const uint64_t writesBefore = store.WriteCount();

    gm->RequestToBuyTrain(1000, 5, GAME_STATE::PLAYER_SELECTION);

    EXPECT_EQ(gm->totalCoins, 5000);
    EXPECT_EQ(store.GetInt("totalCoins"), 5000);
    EXPECT_EQ(store.GetString("TRAINS"), "1#1#1");
    EXPECT_EQ(store.WriteCount(), writesBefore);
    EXPECT_EQ(world.CountLine("Train buy Successful"), 0);
    EXPECT_GE(world.CountContaining("RequestToBuyTrain"), 1) << "the refusal is reported";
    EXPECT_EQ(Refreshes(world), 0);

    // A boat the list does hold is still bought normally.
    gm->RequestToBuyTrain(1000, 2, GAME_STATE::PLAYER_SELECTION);
    // Boat 2 is already flagged in this list, so the ownership string cannot show that the
    // purchase ran. The balance falling from 5000 to 4000 and the single refresh do.
    EXPECT_EQ(store.GetInt("totalCoins"), 4000);
    EXPECT_EQ(store.GetString("TRAINS"), "1#1#1");
    EXPECT_EQ(Refreshes(world), 1);
}

TEST_F(BuyTest, TheRefreshShowsWhetherTheShownBoatIsOwned)
{
    World world(store);
    GameManager* gm = Profile(world, 5000);
    PlayerSelectionHandler* screen = Screen(world);
    // The refresh reads the shown boat from this global, so it has to be set before ResetData is
    // called.
    GlobalVariables::i_CurrentTrainSelected = 3;
    screen->ResetData();
    EXPECT_FALSE(screen->isPlayBtnEnable);

    gm->RequestToBuyTrain(1000, 3, GAME_STATE::PLAYER_SELECTION);
    // Checked without running a frame in between: the refresh happens inside the purchase call.
    EXPECT_TRUE(screen->isPlayBtnEnable) << "bought, so the refresh shows it owned";
    // One line comes from the explicit ResetData and one from the purchase. The refresh on opening
    // is not among them, as boat 3 was selected only afterwards.
    EXPECT_EQ(world.CountLine("i_currentTrainselected: 3"), 2);
}

namespace {

// A store that notes, for every write, the batch it was made in (0: none).
class BatchNotingStore final : public eng::Store {
public:
    bool HasKey(const std::string& inKey) const override { return mValues.HasKey(inKey); }
    IntRead ReadInt(const std::string& inKey) const override { return mValues.ReadInt(inKey); }
    std::string GetString(const std::string& inKey) const override { return mValues.GetString(inKey); }
    void SetInt(const std::string& inKey, int inValue) override
    {
        Note(inKey);
        mValues.SetInt(inKey, inValue);
    }
    void SetString(const std::string& inKey, const std::string& inValue) override
    {
        Note(inKey);
        mValues.SetString(inKey, inValue);
    }
    void DeleteKey(const std::string& inKey) override
    {
        Note(inKey);
        mValues.DeleteKey(inKey);
    }
    std::vector<Entry> Entries() const override { return mValues.Entries(); }
    uint64_t WriteCount() const override { return mValues.WriteCount(); }
    // Only the outermost begin starts a new batch number, so nested batches share one. Begin,
    // begin, end, write is still noted as batch 1; after the last end a write is noted as 0, and
    // the next begin opens batch 2.
    void BeginBatch() override
    {
        if (mDepth++ == 0)
            ++mBatches;
    }
    // An end without a begin would take the depth below zero, which the test's closing check for
    // depth 0 would catch.
    void EndBatch() override { --mDepth; }

    std::vector<std::pair<std::string, int>> writes; // key, batch number
    int Depth() const { return mDepth; }

private:
    void Note(const std::string& inKey) { writes.emplace_back(inKey, mDepth > 0 ? mBatches : 0); }

    // Holds the actual values. Batch calls are not forwarded to it, so writes take effect at once
    // and batching is only recorded.
    eng::MemoryStore mValues;
    int mDepth = 0;
    int mBatches = 0;
};

} // namespace

// A purchase spans two keys; a kill between them must not keep the price paid without the boat.
TEST_F(BuyTest, ThePriceAndTheBoatAreSavedTogether)
{
    // Declared before the world so that it outlives it.
    BatchNotingStore noting;
    noting.SetInt("PlayerPref", -1);
    noting.SetInt("totalCoins", 5000);
    noting.SetString("TRAINS", cFresh);
    World world(noting);
    GameManager* gm = world.MakeProfile();
    world.Frames();
    // Drops the seeding and start-up writes, leaving only those of the purchase.
    noting.writes.clear();

    gm->RequestToBuyTrain(3000, 3, GAME_STATE::PLAYER_SELECTION);

    ASSERT_EQ(noting.writes.size(), 2u);
    EXPECT_EQ(noting.writes[0].first, "totalCoins");
    EXPECT_EQ(noting.writes[1].first, "TRAINS");
    // Needed beside the equality check below: two writes made outside any batch would both carry 0
    // and compare equal.
    EXPECT_NE(noting.writes[0].second, 0) << "the price is paid inside a batch";
    EXPECT_EQ(noting.writes[0].second, noting.writes[1].second) << "the boat is marked in the same batch";
    EXPECT_EQ(noting.Depth(), 0) << "the batch is closed";
    EXPECT_EQ(noting.GetString("TRAINS"), "1#0#0#1#0#0#0#0");
}
