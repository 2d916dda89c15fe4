// The boat selection in the real game, headless and scripted: from the start through the menu into "Upgrade",
// buying boat 1 with coins enough or seeing the not-enough-coins panel without, then on through level selection
// into "Level1"; the level played by the autopilot and NEXT back to "Upgrade"; a later run on the same data
// keeps coins, boats and levels.
#include "GameRun.h"

#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A player who has played before and holds inCoins, with only the first boat.
void Seed(const GameRun& inRun, int inCoins)
{
    fs::create_directories(inRun.Data());
    auto store = eng::SqliteStore::Open(inRun.Data() / "settings.db", [](const std::string&) {});
    ASSERT_NE(store, nullptr);
    store->SetInt("PlayerPref", -1);
    store->SetInt("totalCoins", inCoins);
    store->SetString("TRAINS", "1#0#0#0#0#0#0#0");
    store->SetInt("UnloackedLevelsCount", 1);
}

int Coins(const json& inDump) { return inDump["profile"]["coins"].get<int>(); }
std::string Ownership(const json& inDump)
{
    std::string s;
    for (const json& e : inDump["profile"]["ownership"])
        s += (s.empty() ? "" : "#") + e.get<std::string>();
    return s;
}

} // namespace

TEST(UpgradeRunTest, FromTheMenuThroughBoatSelectionIntoTheFirstLevel)
{
    struct Case {
        const char* what;
        int coins;
        bool affordable;
    };
    for (const Case& c : {Case{"coins enough for boat 1", 20000, true}, Case{"too few coins", 500, false}}) {
        SCOPED_TRACE(c.what);
        GameRun run;
        Seed(run, c.coins);
        // Boat 1 bought and chosen, or, refused, back to boat 0 to play.
        const std::string afterBuy = c.affordable ? "" : R"({"at": 9.0, "click": "BTN_LEFT_ARROW"},)";
        const fs::path script = run.Write("play.json",
            R"([
            {"at": 2.5, "click": "BTN_PLAY"},
            {"at": 5.0, "dump": ")"
                + (run.Dir() / "upgrade.json").string() + R"("},
            {"at": 5.2, "click": "BTN_RIGHT_ARROW"},
            {"at": 6.0, "click": "BTN_BUY"},
            {"at": 8.6, "dump": ")"
                + (run.Dir() / "buy.json").string() + R"("},
            )" + afterBuy
                + R"(
            {"at": 9.6, "click": "BTN_PLAY"},
            {"at": 12.0, "dump": ")"
                + (run.Dir() / "levels.json").string() + R"("},
            {"at": 12.2, "click": "LevelButton1"},
            {"at": 15.0, "dump": ")"
                + (run.Dir() / "level.json").string() + R"("},
            {"at": 15.0, "quit": true}
        ])");
        RunResult r = run.RunHeadless({"--script", script.string()});
        ASSERT_EQ(r.status, 0) << r.err;

        const json upgrade = GameRun::ReadJson(run.Dir() / "upgrade.json");
        ASSERT_TRUE(upgrade.is_object());
        EXPECT_EQ(upgrade["scene"], "Upgrade");
        EXPECT_EQ(upgrade["globals"]["i_CurrentTrainSelected"], 0);
        EXPECT_EQ(DumpText(upgrade, "Canvas/CoinPlate/_totalCoins"), std::to_string(c.coins));
        EXPECT_TRUE(DumpShown(upgrade, "Canvas/BTN_PLAY"));
        EXPECT_FALSE(DumpShown(upgrade, "Canvas/BTN_BUY"));

        const json buy = GameRun::ReadJson(run.Dir() / "buy.json");
        ASSERT_TRUE(buy.is_object());
        EXPECT_EQ(buy["globals"]["i_CurrentTrainSelected"], 1);
        const int price = std::stoi(DumpText(buy, "Canvas/PricePlate/_trainCost"));
        ASSERT_GT(price, 0);
        const json* nec = DumpObject(buy, "Canvas/NEC");
        ASSERT_NE(nec, nullptr);
        if (c.affordable) {
            EXPECT_EQ(Coins(buy), c.coins - price);
            EXPECT_EQ(buy["store"]["totalCoins"], c.coins - price);
            EXPECT_EQ(buy["store"]["TRAINS"], "1#1#0#0#0#0#0#0");
            EXPECT_EQ(Ownership(buy), "1#1#0#0#0#0#0#0");
            EXPECT_TRUE(DumpShown(buy, "Canvas/BTN_PLAY"));
            EXPECT_FALSE(DumpShown(buy, "Canvas/TEX_LOCK"));
            EXPECT_EQ(CountLines(buy, "Train buy Successful"), 1);
            EXPECT_GT((*nec)["position"][1].get<double>(), 1000.0) << "the panel stays parked";
        } else {
            EXPECT_EQ(Coins(buy), c.coins);
            EXPECT_EQ(buy["store"]["TRAINS"], "1#0#0#0#0#0#0#0");
            EXPECT_TRUE(DumpShown(buy, "Canvas/TEX_LOCK"));
            EXPECT_EQ(CountLines(buy, "Sorry you dont have enough coins"), 1);
            EXPECT_NEAR((*nec)["position"][1].get<double>(), 200.0, 5.0) << "the panel is in";
        }

        const json levels = GameRun::ReadJson(run.Dir() / "levels.json");
        ASSERT_TRUE(levels.is_object());
        EXPECT_EQ(levels["scene"], "LevelSelection");
        EXPECT_EQ(levels["store"]["UnloackedLevelsCount"], 1);

        const json level = GameRun::ReadJson(run.Dir() / "level.json");
        ASSERT_TRUE(level.is_object());
        EXPECT_EQ(level["scene"], "Level1");
        EXPECT_EQ(level["globals"]["i_CurrentTrainSelected"], c.affordable ? 1 : 0) << "the level has the boat chosen";
        EXPECT_TRUE(DumpShown(level, c.affordable ? "Ships/Boat1" : "Ships/Boat0"));

        // The level played by the autopilot (a run of its own, started in the level, where the first run left
        // off), and its NEXT back to the boat selection: paid, the next level open, the boats kept.
        const fs::path next = run.Write("next.json",
            R"([
            {"at": 200, "click": "LC_Next"},
            {"at": 204, "dump": ")"
                + (run.Dir() / "next-upgrade.json").string() + R"("},
            {"at": 204, "quit": true}
        ])");
        RunResult played = run.RunHeadless({"--scene", "Level1", "--autopilot", "--seed", "1", "--script", next.string()});
        ASSERT_EQ(played.status, 0) << played.err;
        const json back = GameRun::ReadJson(run.Dir() / "next-upgrade.json");
        ASSERT_TRUE(back.is_object());
        EXPECT_EQ(back["scene"], "Upgrade");
        EXPECT_EQ(CountLines(back, "LevelComplete Here"), 1);
        EXPECT_GT(Coins(back), Coins(buy) + 5000) << "a completed level pays at least its 5 kg";
        EXPECT_EQ(back["store"]["totalCoins"], Coins(back));
        EXPECT_EQ(Ownership(back), Ownership(buy));
        EXPECT_EQ(back["store"]["UnloackedLevelsCount"], 2);
        EXPECT_EQ(DumpText(back, "Canvas/CoinPlate/_totalCoins"), std::to_string(Coins(back)));

        // The next run on the same data: the same coins, boats and levels, and the screen opens on boat 0.
        const fs::path again = run.Write("again.json",
            R"([
            {"at": 2.5, "click": "BTN_PLAY"},
            {"at": 5.0, "dump": ")"
                + (run.Dir() / "again-upgrade.json").string() + R"("},
            {"at": 5.0, "quit": true}
        ])");
        RunResult second = run.RunHeadless({"--script", again.string()});
        ASSERT_EQ(second.status, 0) << second.err;
        const json kept = GameRun::ReadJson(run.Dir() / "again-upgrade.json");
        ASSERT_TRUE(kept.is_object());
        EXPECT_EQ(kept["scene"], "Upgrade");
        EXPECT_EQ(Coins(kept), Coins(back));
        EXPECT_EQ(Ownership(kept), Ownership(buy));
        EXPECT_EQ(kept["store"]["UnloackedLevelsCount"], 2);
        EXPECT_EQ(kept["globals"]["i_CurrentTrainSelected"], 0);
        EXPECT_EQ(kept["store"]["PageCount"], 3) << "one visit in each run";
    }
}
