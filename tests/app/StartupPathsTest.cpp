// Where a run keeps its data and which assets it plays, and that the log says which assets those are.
#include "GameRun.h"
#include "BuildConfig.h"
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
        // The value is copied at once, because setenv may invalidate the pointer getenv returned.
        // mOld stays without a value only when the variable was not set, so an empty variable is
        // put back as empty rather than unset.
        if (const char* old = std::getenv(inName))
            mOld = old;
        inValue ? setenv(inName, inValue->c_str(), 1) : unsetenv(inName);
    }
    ~ScopedEnv() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }

private:
    // Kept as a pointer, not copied, so the name must outlive the object; the callers here pass
    // literals.
    const char* mName;
    std::optional<std::string> mOld;
};

} // namespace

TEST(StartupPathsTest, DataAndStateFoldersFollowAnAbsoluteXdgFolderOnly)
{
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        const char* expectData; // the store's folder for XDG_DATA_HOME = xdg
        const char* expectState; // the log's folder for XDG_STATE_HOME = xdg
    };
    // With xdg /srv/x both folders are that path plus boatgame. A relative, empty or missing value
    // falls back to HOME, where data and state part into .local/share and .local/state.
    const Case cases[] = {
        {"absolute", "/srv/x", "/srv/x/boatgame", "/srv/x/boatgame"},
        {"relative: ignored", "relative/x", "/home/player/.local/share/boatgame", "/home/player/.local/state/boatgame"},
        {"dot: ignored", ".", "/home/player/.local/share/boatgame", "/home/player/.local/state/boatgame"},
        {"empty", "", "/home/player/.local/share/boatgame", "/home/player/.local/state/boatgame"},
        {"unset", std::nullopt, "/home/player/.local/share/boatgame", "/home/player/.local/state/boatgame"},
    };
    // HOME is fixed for the whole test so that the fallback paths do not depend on who runs it.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both variables are put back at the end of each pass, so no case sees the values of the
        // one before.
        ScopedEnv data("XDG_DATA_HOME", c.xdg);
        ScopedEnv state("XDG_STATE_HOME", c.xdg);
        EXPECT_EQ(GameApp::DefaultDataDir(), fs::path(c.expectData));
        EXPECT_EQ(GameApp::DefaultStateDir(), fs::path(c.expectState));
    }
}

TEST(StartupPathsTest, AssetsBesideTheBinaryOrInItsPrefixAndTheSourceTreeOnlyFromTheBuildFolder)
{
    GameRun run; // only for its temporary folder
    // Links in the temporary folder's path are resolved first, because paths are compared as text
    // and a link would make the same folder look different.
    const fs::path root = fs::weakly_canonical(run.Dir());
    // An empty scenes folder is enough for FindAssets to accept a folder as assets; no scene file
    // is needed.
    auto makeAssets = [](const fs::path& inDir) { fs::create_directories(inDir / "scenes"); };
    makeAssets(root / "portable" / "assets");
    makeAssets(root / "prefix" / "share" / "boatgame" / "assets");
    makeAssets(root / "both" / "bin" / "assets");
    makeAssets(root / "both" / "share" / "boatgame" / "assets");
    fs::create_directories(root / "bare" / "bin");
    const fs::path buildBinary = fs::weakly_canonical(BOATGAME_BINARY);
    struct Case {
        const char* what;
        fs::path executable;
        fs::path expect;
    };
    // The executables under root are never created, only folders, so the answer rests on the path
    // given. From prefix/bin/boatgame the search steps out of bin to prefix/share/boatgame/assets.
    // An empty path means nothing was found.
    const Case cases[] = {
        {"beside the binary", root / "portable" / "boatgame", root / "portable" / "assets"},
        {"the prefix's share folder", root / "prefix" / "bin" / "boatgame", root / "prefix" / "share" / "boatgame" / "assets"},
        {"beside wins over the prefix", root / "both" / "bin" / "boatgame", root / "both" / "bin" / "assets"},
        {"installed without assets: none, never the source tree's", root / "bare" / "bin" / "boatgame", fs::path()},
        {"the build folder's binary: the source tree's", buildBinary, fs::path(BOATGAME_SOURCE_DIR) / "assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GameApp::FindAssets(c.executable), c.expect);
    }
}

TEST(StartupPathsTest, InstalledWithoutItsAssetsTheGameSaysSoAndStops)
{
    GameRun run;
    // The game must first have a folder of its own: without one it would play the source tree's
    // assets and run.
    run.UseOwnAssets();
    fs::remove_all(run.Dir() / "game" / "assets");
    RunResult r = run.RunHeadless({"--frames", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "cannot find the game's assets")) << r.err;
    EXPECT_TRUE(Contains(r.err, (run.Dir() / "game" / "assets").string())) << r.err;
}

TEST(StartupPathsTest, LogGoesToTheStateFolderAndTheStoreToTheDataFolder)
{
    GameRun run;
    const fs::path dump = run.Dir() / "out.json";
    RunResult r = run.Run({"--headless", "--frames", "2", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(run.Home() / "state" / "boatgame" / "boatgame.log"));
    EXPECT_TRUE(fs::exists(run.Home() / "xdg" / "boatgame" / "settings.db"));
    EXPECT_FALSE(fs::exists(run.Home() / "xdg" / "boatgame" / "boatgame.log")) << "the log is state, not data";
}

TEST(StartupPathsTest, AnUnmakeableStateFolderLeavesTheLogOnStderrAndTheGameRuns)
{
    GameRun run;
    // A file where the state folder would go.
    run.Write("home/state", "not a folder");
    const fs::path dump = run.Dir() / "out.json";
    // home/state is a regular file, so making home/state/boatgame fails; the run must carry on to
    // status 0 all the same.
    RunResult r = run.Run({"--headless", "--frames", "2", "--dump", dump.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "cannot create the log folder")) << r.err;
    EXPECT_GE(FindLine(GameRun::ReadJson(dump), "cannot create the log folder"), 0);
}

TEST(StartupPathsTest, VersionPrintsTheProjectVersion)
{
    GameRun run;
    RunResult r = run.Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("boatgame ") + BOATGAME_VERSION + "\n");
    // This check relies on GameRun not creating Home() itself, so the folder would appear only if
    // the game wrote something.
    EXPECT_FALSE(fs::exists(run.Home())) << "--version writes nothing";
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
        // Asserted, because line is used as an index below and a negative one would be out of
        // range.
        ASSERT_GE(line, 0) << d["log"];
        // The line that names the folder must mention the source tree exactly when the game has no
        // assets of its own.
        EXPECT_EQ(Contains(d["log"][line].get<std::string>(), "source tree"), !c.ownAssets) << d["log"][line];
    }
}
