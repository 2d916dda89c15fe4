// The autopilot from a fresh start: it presses its way through the menu (closing the privacy notice), the
// boat selection and the level selection into the highest open level, as a player would, and goes on with
// NEXT after the level is complete, so the run plays level after level.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AutopilotMenusRunTest, PressesFromTheMenuIntoALevelAndOnToTheNext)
{
    GameRun run;
    const auto out = run.Dir() / "out.json";
    // Long enough for two levels and into the third, which is left before it is played.
    RunResult r = run.RunHeadless({"--autopilot", "--seconds", "210", "--dump", out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json end = GameRun::ReadJson(out);
    ASSERT_TRUE(end.is_object());
    // The steps in the order a player takes them; each found after the one before.
    const std::vector<std::string> steps = {"load scene : Menu", "autopilot: pressing PrivacyOK", "autopilot: pressing BTN_PLAY",
        "load scene : Upgrade", "autopilot: pressing BTN_PLAY", "load scene : LevelSelection", "autopilot: pressing LevelButton1",
        "load scene : Level1", "LevelComplete Here", "autopilot: pressing LC_Next", "load scene : Upgrade",
        "autopilot: pressing LevelButton2", "load scene : Level2", "LevelComplete Here", "autopilot: pressing LC_Next",
        "load scene : Upgrade", "autopilot: pressing LevelButton3", "load scene : Level3"};
    const nlohmann::json& log = end["log"];
    size_t at = 0;
    for (const std::string& step : steps) {
        while (at < log.size() && !(log[at].is_string() && log[at].get<std::string>().find(step) != std::string::npos))
            ++at;
        ASSERT_LT(at, log.size()) << "missing, in its turn: " << step;
        ++at;
    }
    // Only open levels are pressed: never one beyond the levels unlocked by the end.
    const int unlocked = end["store"]["UnloackedLevelsCount"].get<int>();
    EXPECT_GE(unlocked, 3);
    for (int n = unlocked + 1; n <= 11; ++n)
        EXPECT_EQ(CountLines(end, "autopilot: pressing LevelButton" + std::to_string(n)), 0) << n;
    EXPECT_EQ(CountLines(end, "Hit Something"), 0);
}

} // namespace
