// Whole headless runs: a fresh data folder reaches the menu with the first-run profile, a second run leaves
// the store file as it was, and an unreadable store is kept aside while play goes on.
#include "GameRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The first-run profile, and the menu's note that its privacy notice has been shown.
const json cFreshStore = {{"PlayerPref", -1}, {"TutorialComplete", 0}, {"totalCoins", 100}, {"bestDistance", 0},
    {"TRAINS", "1#0#0#0#0#0#0#0"}, {"privacy", 1}};

} // namespace

TEST(HeadlessRunTest, FreshFolderReachesTheMenuAndASecondRunChangesNothing)
{
    GameRun run;
    const fs::path dump1 = run.Dir() / "first.json", dump2 = run.Dir() / "second.json";

    RunResult r1 = run.RunHeadless({"--seconds", "3", "--dump", dump1.string()});
    ASSERT_EQ(r1.status, 0) << r1.err;
    json d1 = GameRun::ReadJson(dump1);
    ASSERT_TRUE(d1.is_object());
    EXPECT_EQ(d1["scene"], "Menu");
    EXPECT_NEAR(d1["time"].get<double>(), 3.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(d1["store"], cFreshStore);
    EXPECT_EQ(d1["profile"]["coins"], 100);
    EXPECT_TRUE(fs::exists(run.Data() / "boatgame.log"));
    EXPECT_FALSE(fs::exists(run.Home())) << "a run with --data-dir writes nothing elsewhere";

    const std::string storeBytes = GameRun::ReadBytes(run.Data() / "settings.db");
    ASSERT_FALSE(storeBytes.empty());

    RunResult r2 = run.RunHeadless({"--seconds", "3", "--dump", dump2.string()});
    ASSERT_EQ(r2.status, 0) << r2.err;
    json d2 = GameRun::ReadJson(dump2);
    ASSERT_TRUE(d2.is_object());
    EXPECT_EQ(d2["scene"], "Menu");
    EXPECT_EQ(d2["store"], cFreshStore);
    EXPECT_TRUE(GameRun::ReadBytes(run.Data() / "settings.db") == storeBytes) << "the second launch rewrote the store";
}

TEST(HeadlessRunTest, UnreadableStoreIsKeptAsideAndPlayGoesOn)
{
    GameRun run;
    std::string garbage = "this is no settings store\n";
    for (int i = 0; i < 256; ++i)
        garbage += char((i * 37 + 11) & 0xff);
    run.Write("data/settings.db", garbage);
    const fs::path dump = run.Dir() / "out.json";

    RunResult r = run.RunHeadless({"--seconds", "3", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["scene"], "Menu");
    EXPECT_EQ(d["store"], cFreshStore);

    std::vector<fs::path> kept;
    for (auto& e : fs::directory_iterator(run.Data()))
        if (e.path().filename().string().rfind("settings.db.broken", 0) == 0)
            kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(GameRun::ReadBytes(kept[0]) == garbage) << "the old file is kept byte for byte";
    EXPECT_GE(FindLine(d, kept[0].filename().string()), 0) << "the log names where the old file went";
}
