// A scene that cannot be loaded: a run nobody watches fails with the reason on stderr; a player in a window is
// told on the screen and sent back to the menu, which still works.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Cuts the scene file inScene of a copy of the game (its assets folder) off half way.
void DamageScene(const fs::path& inAssets, const std::string& inScene)
{
    const fs::path scene = inAssets / "scenes" / (inScene + ".json");
    const std::string text = GameRun::ReadBytes(scene);
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
}

// A copy of the game whose Level1 file was cut off half way.
void DamageLevel1(GameRun& ioRun) { DamageScene(ioRun.UseOwnAssets(), "Level1"); }

const json* FindObject(const json& inDump, const std::string& inPath)
{
    for (const json& o : inDump["objects"])
        if (o["path"] == inPath)
            return &o;
    return nullptr;
}

} // namespace

TEST(SceneLoadFailureRunTest, RunWithoutAPlayerFailsWithTheReason)
{
    GameRun run;
    const fs::path assets = run.UseOwnAssets();
    DamageScene(assets, "Level1");
    DamageScene(assets, "Upgrade"); // where the menu's play leads
    const fs::path play = run.Write("play.json", R"([{"at": 2.5, "click": "BTN_PLAY"}])");
    const fs::path dump = run.Dir() / "out.json";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* scene;
    };
    const Case cases[] = {
        {"straight there with --scene", {"--scene", "Level1", "--seconds", "5", "--dump", dump.string()}, "Level1"},
        {"through the menu and the loading screen", {"--script", play.string(), "--seconds", "8", "--dump", dump.string()},
            "Upgrade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dump);
        RunResult r = run.RunHeadless(c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "boatgame: Scene load failed")) << r.err;
        EXPECT_TRUE(Contains(r.err, std::string(c.scene) + ".json")) << r.err;
        json d = GameRun::ReadJson(dump);
        ASSERT_TRUE(d.is_object()) << "the dump is still written";
        EXPECT_NE(d["scene"], c.scene);
        EXPECT_LT(d["time"].get<double>(), 4.0) << "the run stops when the load fails";
    }
}

TEST(SceneLoadFailureRunTest, PlayerIsToldAndSentBackToTheMenu)
{
    if (!GameRun::HasVirtualDisplay())
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
    GameRun run;
    DamageLevel1(run);
    const fs::path dump = run.Dir() / "out.json";
    RunResult r = run.RunInWindow({"--scene", "Level1", "--seconds", "4", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    json d = GameRun::ReadJson(dump);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["scene"], "Menu");
    const json* message = FindObject(d, "LoadFailedNotice/Band/Message");
    ASSERT_NE(message, nullptr) << "the player is told";
    EXPECT_TRUE(Contains((*message)["text"].get<std::string>(), "Level1")) << *message;
    EXPECT_TRUE((*message)["visible"].get<bool>());
    const json* play = FindObject(d, "Canvas/BTN_PLAY");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE((*play)["active"].get<bool>()) << "the menu is there to use";
    EXPECT_GE(FindLine(d, "Level1.json"), 0) << "the log says why";
}
