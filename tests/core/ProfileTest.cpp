// The player's profile: first-run defaults, later launches, odd stored values, and one profile per run.
#include "CoreWorld.h"
#include "../store/StoreTestSupport.h"

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>

namespace {

const std::vector<std::string> cFreshOwnership = {"1", "0", "0", "0", "0", "0", "0", "0"};

// A memory store that also lists every write, to check what a launch writes and in which order.
class RecordingStore final : public eng::Store {
public:
    std::vector<std::string> writes;

    bool HasKey(const std::string& inKey) const override { return mStore.HasKey(inKey); }
    IntRead ReadInt(const std::string& inKey) const override { return mStore.ReadInt(inKey); }
    std::string GetString(const std::string& inKey) const override { return mStore.GetString(inKey); }
    void SetInt(const std::string& inKey, int inValue) override
    {
        writes.push_back(inKey + "=" + std::to_string(inValue));
        mStore.SetInt(inKey, inValue);
    }
    void SetString(const std::string& inKey, const std::string& inValue) override
    {
        writes.push_back(inKey + "=\"" + inValue + "\"");
        mStore.SetString(inKey, inValue);
    }
    void DeleteKey(const std::string& inKey) override
    {
        writes.push_back("delete " + inKey);
        mStore.DeleteKey(inKey);
    }
    std::vector<Entry> Entries() const override { return mStore.Entries(); }
    uint64_t WriteCount() const override { return mStore.WriteCount(); }

private:
    eng::MemoryStore mStore;
};

namespace fs = std::filesystem;

// A settings file as an outside edit leaves it: values put in by SQL, in types the game never writes.
class EditedStoreFile {
public:
    EditedStoreFile()
    {
        eng::SqliteStore::Open(mFile, [](const std::string&) {});
    } // creates the file and its table
    void Put(const std::string& inKey, const std::string& inSqlValue) const
    {
        Exec("INSERT OR REPLACE INTO settings VALUES('" + inKey + "', " + inSqlValue + ")");
    }
    // The stored value as SQL writes it (NULL, 'text', 5, 0.5, X'01'), read straight from the file.
    std::string Quoted(const std::string& inKey) const
    {
        std::string out = "absent";
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(mFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, ("SELECT quote(value) FROM settings WHERE key = '" + inKey + "'").c_str(), -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    const fs::path& File() const { return mFile; }

private:
    void Exec(const std::string& inSql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(mFile.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, inSql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    storetest::TempFolder mFolder;
    fs::path mFile = mFolder.Path() / "settings.db";
};

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
};

} // namespace

TEST_F(ProfileTest, FirstRunWritesTheDefaultsWithTheMarkerLast)
{
    RecordingStore store;
    World world(store);
    GameManager* gm = world.MakeProfile();

    // The marker goes last: a run cut short before it simply writes the defaults again.
    EXPECT_EQ(store.writes,
        (std::vector<std::string>{
            "TutorialComplete=0", "totalCoins=100", "bestDistance=0", "PlayerPref=-1", "TRAINS=\"1#0#0#0#0#0#0#0\""}));
    EXPECT_EQ(store.Entries().size(), 5u);
    EXPECT_EQ(store.GetInt("PlayerPref"), -1);
    EXPECT_EQ(store.GetInt("totalCoins"), 100);
    EXPECT_EQ(store.GetString("TRAINS"), "1#0#0#0#0#0#0#0");

    EXPECT_EQ(gm->totalCoins, 100);
    EXPECT_EQ(gm->bestDistance, 0);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_EQ(gm->TRAINS, cFreshOwnership);
    EXPECT_EQ(int(gm->TRAINS.size()), GlobalVariables::iTotalTrainsAvalaiable);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_TRUE(GameStates::HasHandler(GAME_STATE::MAIN_MENU));
    EXPECT_TRUE(world.Engine().screenNeverSleeps);
}

TEST_F(ProfileTest, SecondLaunchReadsWhatWasLeftAndWritesNothing)
{
    eng::MemoryStore store;
    {
        World first(store);
        GameManager* gm = first.MakeProfile();
        gm->SetCurrentValueToDB(5, GAME_STATE::PLAYER_SELECTION);
        gm->RequestToBuyTrain(60, 2, GAME_STATE::PLAYER_SELECTION);
        ASSERT_EQ(store.GetInt("totalCoins"), 40);
    }
    ResetProcessState();
    const uint64_t writesBefore = store.WriteCount();
    World second(store);
    GameManager* gm = second.MakeProfile();
    second.Frames(3);

    EXPECT_EQ(store.WriteCount(), writesBefore);
    EXPECT_EQ(gm->totalCoins, 40);
    EXPECT_EQ(gm->TRAINS, (std::vector<std::string>{"1", "0", "1", "0", "0", "1", "0", "0"}));
    EXPECT_EQ(gm->OwnershipString(), "1#0#1#0#0#1#0#0");
}

TEST_F(ProfileTest, StoredValuesAreTakenAsTheyAre)
{
    struct Case {
        const char* what;
        std::optional<int> marker, coins, distance;
        std::optional<std::string> ownership;
        int expectCoins, expectDistance;
        std::vector<std::string> expectTrains;
        std::string expectStored; // "TRAINS" afterwards
    };
    const Case cases[] = {
        {"marker alone removed: coins reset, ownership kept", std::nullopt, 4000, 12, "1#0#1#0#0#0#0#0", 100, 0,
            {"1", "0", "1", "0", "0", "0", "0", "0"}, "1#0#1#0#0#0#0#0"},
        {"fewer than eight boats", -1, 5, 0, "1#1#1", 5, 0, {"1", "1", "1"}, "1#1#1"},
        {"more than eight boats", -1, 9, 0, "1#0#0#0#0#0#0#0#1#1", 9, 0, {"1", "0", "0", "0", "0", "0", "0", "0", "1", "1"},
            "1#0#0#0#0#0#0#0#1#1"},
        {"ownership lost: rebuilt, coins kept", -1, 321, 77, std::nullopt, 321, 77, cFreshOwnership, "1#0#0#0#0#0#0#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProcessState();
        eng::MemoryStore store;
        if (c.marker)
            store.SetInt("PlayerPref", *c.marker);
        if (c.coins)
            store.SetInt("totalCoins", *c.coins);
        if (c.distance)
            store.SetInt("bestDistance", *c.distance);
        if (c.ownership)
            store.SetString("TRAINS", *c.ownership);

        World world(store);
        GameManager* gm = world.MakeProfile();
        EXPECT_EQ(gm->totalCoins, c.expectCoins);
        EXPECT_EQ(gm->bestDistance, c.expectDistance);
        EXPECT_EQ(gm->TRAINS, c.expectTrains);
        EXPECT_EQ(store.GetString("TRAINS"), c.expectStored);
        EXPECT_EQ(store.GetInt("PlayerPref"), -1);
        EXPECT_EQ(store.GetInt("totalCoins"), c.expectCoins);
    }
}

TEST_F(ProfileTest, TheFirstProfileOfTheRunStaysThroughSceneLoads)
{
    eng::MemoryStore store;
    store.SetInt("privacy", 1); // not the first start: the menu writes nothing of its own
    World world(store);
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    eng::Ref<GameManager> firstRef(first);
    first->RequestToBuyTrain(30, 2, GAME_STATE::PLAYER_SELECTION);
    const uint64_t writesAfterBuy = store.WriteCount();

    // Splash, then Loading, then Menu: each holds a copy of the profile.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Scene() == "Menu"; }, 600));
    world.Frames();

    ASSERT_EQ(firstRef.Get(), first);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(eng::FindObjectsOfType<GameManager>(), std::vector<GameManager*>{first});
    EXPECT_EQ(first->totalCoins, 70);
    EXPECT_EQ(first->TRAINS[2], "1");
    EXPECT_EQ(store.WriteCount(), writesAfterBuy);

    // A copy made later: it never becomes the profile and is gone after its first frame.
    GameManager* copy = world.MakeProfile();
    eng::Ref<eng::GameObject> copyObject(copy->gameObject());
    EXPECT_EQ(GameManager::Instance(), first);
    world.Frames();
    EXPECT_EQ(copyObject.Get(), nullptr);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->totalCoins, 70);
    EXPECT_EQ(store.GetInt("totalCoins"), 70);
}

TEST_F(ProfileTest, InstanceFindsTheLiveProfileOrNothing)
{
    eng::MemoryStore store;
    World world(store);
    GameManager* a = world.MakeProfile("ProfileA");
    eng::Destroy(a->gameObject());
    world.Frames();
    EXPECT_EQ(GameManager::Instance(), nullptr);

    // With the first one gone, a new profile object registers itself.
    GameManager* b = world.MakeProfile("ProfileB");
    EXPECT_EQ(GameManager::Instance(), b);
    world.Frames();
    EXPECT_EQ(GameManager::Instance(), b);
    EXPECT_TRUE(b->gameObject() && !b->gameObject()->IsDestroyPending());
}

// A value in a form the game never writes is the player's progress all the same: no first-run defaults over
// it, no row rewritten because of it, and one line in the log saying what was found.
TEST_F(ProfileTest, StoredValuesOfUnexpectedTypesNeverCostTheProgress)
{
    const std::vector<std::string> owned3 = {"1", "0", "0", "1", "0", "0", "0", "0"};
    struct Case {
        const char* what;
        const char *marker, *coins, *ownership; // as SQL; nullptr: absent
        int expectCoins;
        std::vector<std::string> expectTrains;
        bool defaultsWritten;
        const char* logged; // part of the one line about it; nullptr: none
    };
    const Case cases[] = {
        {"marker as text", "'done'", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, "\"PlayerPref\" is not a whole number"},
        {"marker as a blob", "X'FF'", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, "\"PlayerPref\" is not a whole number"},
        {"marker as a real with a fraction", "0.5", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, "\"PlayerPref\""},
        {"marker as NULL", "NULL", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, "\"PlayerPref\""},
        {"marker as a real -1.0", "-1.0", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, nullptr},
        {"marker as the text -1", "'-1'", "5000", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, nullptr},
        // Text of a number means that number, so a marker '0' is a marker 0: the defaults, as for an integer 0.
        {"marker as the text 0", "'0'", "5000", "'1#0#0#1#0#0#0#0'", 100, owned3, true, nullptr},
        {"coins as the text 5000", "-1", "'5000'", "'1#0#0#1#0#0#0#0'", 5000, owned3, false, nullptr},
        {"coins as other text", "-1", "'abc'", "'1#0#0#1#0#0#0#0'", 0, owned3, false, "\"totalCoins\" is not a whole number"},
        {"ownership as an integer", "-1", "5000", "10010000", 5000, cFreshOwnership, false, "\"TRAINS\" holds no ownership list"},
        {"ownership as empty text", "-1", "5000", "''", 5000, cFreshOwnership, false, "\"TRAINS\" holds no ownership list"},
        {"ownership as NULL", "-1", "5000", "NULL", 5000, cFreshOwnership, false, "\"TRAINS\" holds no ownership list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProcessState();
        EditedStoreFile file;
        file.Put("PlayerPref", c.marker);
        file.Put("totalCoins", c.coins);
        file.Put("TRAINS", c.ownership);
        file.Put("bestDistance", "12");
        const std::string markerBefore = file.Quoted("PlayerPref"), coinsBefore = file.Quoted("totalCoins"),
                          ownershipBefore = file.Quoted("TRAINS");
        {
            auto store = eng::SqliteStore::Open(file.File(), [](const std::string&) {});
            ASSERT_NE(store, nullptr);
            World world(*store);
            GameManager* gm = world.MakeProfile();
            world.Frames(2);
            EXPECT_EQ(gm->totalCoins, c.expectCoins);
            EXPECT_EQ(gm->TRAINS, c.expectTrains);
            EXPECT_EQ(gm->bestDistance, c.defaultsWritten ? 0 : 12);
            const int lines = world.CountContaining("Profile: the stored");
            if (c.logged) {
                EXPECT_EQ(lines, 1);
                EXPECT_EQ(world.CountContaining(c.logged), 1);
            } else {
                EXPECT_EQ(lines, 0);
            }
            // A second copy of the profile in the next scene reads again, and says nothing new.
            world.MakeProfile("GameManagerCopy");
            world.Frames(2);
            EXPECT_EQ(world.CountContaining("Profile: the stored"), lines);
        }
        if (c.defaultsWritten) {
            EXPECT_EQ(file.Quoted("PlayerPref"), "-1");
            EXPECT_EQ(file.Quoted("totalCoins"), "100");
        } else {
            EXPECT_EQ(file.Quoted("PlayerPref"), markerBefore);
            EXPECT_EQ(file.Quoted("totalCoins"), coinsBefore);
            EXPECT_EQ(file.Quoted("bestDistance"), "12");
        }
        EXPECT_EQ(file.Quoted("TRAINS"), ownershipBefore) << "read, never rewritten";
    }
}

// The stored ownership list, whatever its length or entries, is used as it is: only "1" owns a boat, a boat
// past its end is not owned and cannot be bought (the coins stay), and buying another boat rewrites every
// other entry unchanged. With nothing to split the player has boat 0 until a boat is bought; then the list
// is written in full.
TEST_F(ProfileTest, OwnershipListsOfAnotherLengthOrFormAreUsedAsTheyAre)
{
    struct Case {
        const char* what;
        std::optional<std::string> stored; // nullptr: an integer under the key
        int buy; // boat bought for 10 coins
        std::vector<std::string> expectTrains;
        int expectCoins;
        std::string expectStored;
    };
    const Case cases[] = {
        {"short", "1#1#1", 2, {"1", "1", "1"}, 90, "1#1#1"},
        {"short, buying past its end", "1#1#1", 5, {"1", "1", "1"}, 100, "1#1#1"},
        {"long", "1#0#0#0#0#0#0#0#1#1", 3, {"1", "0", "0", "1", "0", "0", "0", "0", "1", "1"}, 90, "1#0#0#1#0#0#0#0#1#1"},
        {"odd entries", "1#2#x##0#0# 1#0", 4, {"1", "2", "x", "", "1", "0", " 1", "0"}, 90, "1#2#x##1#0# 1#0"},
        {"empty", "", 2, {"1", "0", "1", "0", "0", "0", "0", "0"}, 90, "1#0#1#0#0#0#0#0"},
        {"an integer", std::nullopt, 2, {"1", "0", "1", "0", "0", "0", "0", "0"}, 90, "1#0#1#0#0#0#0#0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProcessState();
        eng::MemoryStore store;
        store.SetInt("PlayerPref", -1);
        store.SetInt("totalCoins", 100);
        if (c.stored)
            store.SetString("TRAINS", *c.stored);
        else
            store.SetInt("TRAINS", 7);
        World world(store);
        GameManager* gm = world.MakeProfile();
        gm->RequestToBuyTrain(10, c.buy, GAME_STATE::PLAYER_SELECTION);
        EXPECT_EQ(gm->TRAINS, c.expectTrains);
        EXPECT_EQ(gm->totalCoins, c.expectCoins);
        EXPECT_EQ(store.GetInt("totalCoins"), c.expectCoins);
        EXPECT_EQ(store.GetString("TRAINS"), c.expectStored);
    }
}
