// End to end: the real game, headless, pressing "WatchAd" through a script until boat 1 is owned.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A screen with only the counter, its line and its button.
const char* cFixtureScene = R"({"objects": [
    {"prefab": "GameManager"},
    {"name": "WatchAdManager", "components": [{"type": "WatchAdManager", "_text": "/Canvas/WatchAdText"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "WatchAd", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 80]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "/WatchAdManager", "component": "WatchAdManager", "method": "OnClickWatchAd"}]}]},
        {"name": "WatchAdText", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 60], "anchoredPosition": [0, -100]}, {"type": "Text"}]}]}]})";

// One run: scene, backend and script become command line arguments, while count, owned and line
// are what the dump must show afterwards.
struct RunCase {
    const char* what;
    const char* scene; // the boat selection, or the fixture in a copy of the assets
    const char* backend;
    const char* script;
    int count;
    bool owned;
    const char* line;
};

} // namespace

// Each row gets its own GameRun, so the count one row leaves behind never reaches the next. Only
// the exit status and the JSON dump are inspected.
TEST(WatchAdRunTest, PressesOfWatchAdCountTheVideosThatPay)
{
    // Presses of the test backend lie 1.5 seconds apart, so a one-second video started at 0.5 is
    // over at 1.5, before the press at 2. In the house row the second press comes at 5 and the
    // quit at 13, which leaves time for that video to reach its end.
    const RunCase cases[] = {
        {"five one-second test videos on the boat selection", "Upgrade", "test",
            R"([{"at": 0.5, "click": "WatchAd"}, {"at": 2, "click": "WatchAd"}, {"at": 3.5, "click": "WatchAd"},
                {"at": 5, "click": "WatchAd"}, {"at": 6.5, "click": "WatchAd"}, {"at": 8, "quit": true}])",
            5, true, "Boat 1 unlocked"},
        {"four test videos", "WatchAdFixture", "test",
            R"([{"at": 0.5, "click": "WatchAd"}, {"at": 2, "click": "WatchAd"}, {"at": 3.5, "click": "WatchAd"},
                {"at": 5, "click": "WatchAd"}, {"at": 6.5, "quit": true}])",
            4, false, "Watch 1 video ads to unlock"},
        {"a house video skipped, then one watched to the end", "Upgrade", "house",
            R"([{"at": 0.5, "click": "WatchAd"}, {"at": 2, "click": "AdSkip"}, {"at": 5, "click": "WatchAd"},
                {"at": 13, "quit": true}])",
            1, false, "Watch 4 video ads to unlock"},
        {"no ads at all", "WatchAdFixture", "none", R"([{"at": 0.5, "click": "WatchAd"}, {"at": 1, "quit": true}])", 0, false,
            "No video available right now"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        // The scene has to be on disk before the game starts and looks it up by name. The stream
        // is a temporary, so the file is flushed and closed at the end of its statement.
        if (std::string(c.scene) == "WatchAdFixture") {
            const fs::path assets = run.UseOwnAssets();
            std::ofstream(assets / "scenes" / "WatchAdFixture.json") << cFixtureScene;
        }
        const fs::path script = run.Write("watch.json", c.script);
        const fs::path dump = run.Dir() / "out.json";
        RunResult r
            = run.RunHeadless({"--ads", c.backend, "--scene", c.scene, "--script", script.string(), "--dump", dump.string()});
        // A failed run has no dump worth reading, so the test stops here and shows the game's
        // error output.
        ASSERT_EQ(r.status, 0) << r.err;
        json d = GameRun::ReadJson(dump);
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(d["store"]["videoCount"], c.count);
        const std::string trains = d["store"]["TRAINS"].get<std::string>();
        // Finding the text at position 0 means "starts with". The entries are separated by # and
        // begin with boat 0, so the second 1 stands for boat 1.
        EXPECT_EQ(trains.rfind("1#1#", 0) == 0, c.owned) << trains;
        EXPECT_EQ(DumpText(d, "Canvas/WatchAdText"), c.line);
    }
}
