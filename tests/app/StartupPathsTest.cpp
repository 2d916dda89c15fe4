// Where a run keeps its data and which assets it plays, and that the log says which assets those are.
#include "GameRun.h"
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for the scope, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* inName, std::optional<std::string> inValue)
        : mName(inName)
    {
        if (const char* old = std::getenv(inName))
            mOld = old;
        inValue ? setenv(inName, inValue->c_str(), 1) : unsetenv(inName);
    }
    ~ScopedEnv() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

} // namespace

TEST(StartupPathsTest, DataFolderFollowsAnAbsoluteXdgDataHomeOnly)
{
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        fs::path expect;
    };
    const Case cases[] = {
        {"absolute", "/srv/data", "/srv/data/boatgame"},
        {"relative: ignored", "relative/data", "/home/player/.local/share/boatgame"},
        {"dot: ignored", ".", "/home/player/.local/share/boatgame"},
        {"empty", "", "/home/player/.local/share/boatgame"},
        {"unset", std::nullopt, "/home/player/.local/share/boatgame"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(GameApp::DefaultDataDir(), c.expect);
    }
}

TEST(StartupPathsTest, LogNamesTheAssetsFolderInUse)
{
    struct Case {
        const char* what;
        bool ownAssets;
    };
    for (const Case& c : {Case{"none beside the game: the source tree's", false}, Case{"beside the game", true}}) {
        SCOPED_TRACE(c.what);
        GameRun run;
        const fs::path assets = c.ownAssets ? run.UseOwnAssets() : fs::path(BOATGAME_SOURCE_DIR) / "assets";
        const fs::path dump = run.Dir() / "out.json";
        RunResult r = run.RunHeadless({"--frames", "1", "--dump", dump.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        json d = GameRun::ReadJson(dump);
        const int line = FindLine(d, "Assets: " + assets.string());
        ASSERT_GE(line, 0) << d["log"];
        EXPECT_EQ(Contains(d["log"][line].get<std::string>(), "source tree"), !c.ownAssets) << d["log"][line];
    }
}
