// The real binary's pictures: headless screenshots through the offscreen driver (option and script step),
// the windowed run under Xvfb (also paused by its script, and losing its display), and the refusals (no
// display, unwritable file).
#include "PngRead.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

#ifdef BOATGAME_BINARY
// The menu draws over the live sea: sky above, water below, and the orange play button (shaded, so a band).
bool Sky(const glm::ivec3& inC) { return inC.b > 170 && inC.b > inC.r + 25 && inC.g > inC.r; }
bool Sea(const glm::ivec3& inC) { return inC.b > inC.r + 40 && inC.b >= inC.g && inC.r < 120; }
bool PlayOrange(const glm::ivec3& inC) { return inC.r > 200 && inC.g > 100 && inC.g < 190 && inC.b < 90; }

std::string Quote(const std::string& inArg)
{
    std::string q = "'";
    for (char c : inArg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct RunOutcome {
    int status = -1;
    std::string err;
};

class AppPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = fs::temp_directory_path()
            / ("bg_renderscene_app_" + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!HasFailure())
            fs::remove_all(mDir, ignored);
    }

    // Runs boatgame with inArgs and a time limit, under env with inEnv (such as "-u DISPLAY") and inWrapper (xvfb-run).
    RunOutcome Start(
        const std::string& inEnv, const std::vector<std::string>& inArgs, const std::string& inWrapper = "", int inTimeout = 60)
    {
        fs::path err = mDir / "stderr.txt";
        std::string cmd = "env " + inEnv + " HOME=" + Quote((mDir / "home").string()) + " " + inWrapper + " timeout "
            + std::to_string(inTimeout) + " " + Quote(BOATGAME_BINARY) + " --data-dir " + Quote((mDir / "data").string());
        for (const std::string& a : inArgs)
            cmd += " " + Quote(a);
        cmd += " >/dev/null 2>" + Quote(err.string());
        int raw = std::system(cmd.c_str());
        RunOutcome r;
        r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }
    std::string Path(const std::string& inName) const { return (mDir / inName).string(); }
    std::string Write(const std::string& inName, const std::string& inText) const
    {
        std::ofstream(mDir / inName) << inText;
        return Path(inName);
    }
    static void ExpectMenu(const Picture& inPicture)
    {
        ASSERT_EQ(inPicture.width, 1280);
        ASSERT_EQ(inPicture.height, 720);
        EXPECT_TRUE(Sea(inPicture.At(20, 20)));
        EXPECT_TRUE(Sky(inPicture.At(20, 700)));
        // The play button: 320 x 100 around (640, 260), with its white label in the middle.
        EXPECT_TRUE(PlayOrange(inPicture.At(500, 260)));
        EXPECT_TRUE(PlayOrange(inPicture.At(765, 240))); // inside its rounded end
        EXPECT_GT(inPicture.Count(560, 230, 160, 60, [](glm::ivec3 c) { return c.r > 240 && c.g > 240 && c.b > 240; }), 100)
            << "PLAY";
        EXPECT_GT(inPicture.Count(400, 520, 480, 120, [](glm::ivec3 c) { return c.r > 240 && c.g > 240 && c.b > 240; }), 300)
            << "the title";
    }

    fs::path mDir;
};

TEST_F(AppPictureTest, HeadlessScreenshotOptionDrawsTheMenuAtTheEnd)
{
    RunOutcome r = Start(
        "-u DISPLAY -u WAYLAND_DISPLAY", {"--headless", "--scene", "Menu", "--seconds", "1.5", "--screenshot", Path("out.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p;
    ASSERT_TRUE(ReadPng(Path("out.png"), p));
    ExpectMenu(p);
}

TEST_F(AppPictureTest, ScriptScreenshotStepUsesTheScreenSize)
{
    std::string script
        = Write("s.json", R"([ { "at": 0.5, "screenshot": ")" + Path("step.png") + R"(" }, { "at": 0.6, "quit": true } ])");
    RunOutcome r = Start("-u DISPLAY", {"--headless", "--scene", "Menu", "--size", "640x360", "--script", script});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p;
    ASSERT_TRUE(ReadPng(Path("step.png"), p));
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 360);
    EXPECT_TRUE(Sea(p.At(10, 10)));
    EXPECT_TRUE(PlayOrange(p.At(250, 130))) << "the layout scales with the screen";
}

TEST_F(AppPictureTest, RefusalsAreClear)
{
    RunOutcome noDisplay = Start("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", {"--seconds", "0.2"});
    EXPECT_EQ(noDisplay.status, 2);
    EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;

    RunOutcome headless = Start("-u DISPLAY -u WAYLAND_DISPLAY", {"--headless", "--seconds", "0.2"});
    EXPECT_EQ(headless.status, 0) << headless.err;

    RunOutcome unwritable
        = Start("-u DISPLAY", {"--headless", "--scene", "Menu", "--frames", "3", "--screenshot", Path("missing/dir/x.png")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("missing/dir/x.png"), std::string::npos) << unwritable.err;

    RunOutcome noFile = Start("", {"--headless", "--screenshot"});
    EXPECT_EQ(noFile.status, 2);
}

TEST_F(AppPictureTest, WindowedRunUnderXvfbTakesTheScriptScreenshot)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
    std::string script
        = Write("s.json", R"([ { "at": 1.0, "screenshot": ")" + Path("window.png") + R"(" }, { "at": 1.0, "quit": true } ])");
    RunOutcome r = Start("-u SDL_VIDEODRIVER", {"--scene", "Menu", "--script", script}, "xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(r.status, 0) << r.err;
    Picture p;
    ASSERT_TRUE(ReadPng(Path("window.png"), p));
    ExpectMenu(p);
}

// A scripted run keeps stepping while paused, as headless, so the resume step comes due and the run ends.
TEST_F(AppPictureTest, WindowedScriptPausesResumesAndEnds)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
    std::string script = Write("s.json",
        R"([ { "at": 0.3, "pause": true }, { "at": 0.6, "pause": false }, { "at": 0.8, "dump": ")" + Path("out.json")
            + R"(" }, { "at": 0.8, "quit": true } ])");
    RunOutcome r = Start("-u SDL_VIDEODRIVER", {"--script", script}, "xvfb-run -a -s '-screen 0 1280x720x24'", 20);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(Path("out.json"));
    std::stringstream dump;
    dump << in.rdbuf();
    EXPECT_NE(dump.str().find("application resumed"), std::string::npos) << dump.str().substr(0, 400);
}

// Starts inArgv[0] from the PATH with stdout and stderr into inOutput, and fd 3 onto inFd3 when that is >= 0.
pid_t Spawn(const std::vector<std::string>& inArgv, const std::string& inOutput, int inFd3 = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : inArgv)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, inOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (inFd3 >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inFd3, 3);
        if (inFd3 != 3)
            posix_spawn_file_actions_addclose(&actions, inFd3);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// True once inPid has ended (reaped), polling for up to inSeconds.
bool EndsWithin(pid_t inPid, double inSeconds)
{
    for (int i = 0; i < int(inSeconds * 20); ++i) {
        int status = 0;
        if (::waitpid(inPid, &status, WNOHANG) == inPid)
            return true;
        ::usleep(50000);
    }
    return false;
}

// When the display goes away (the session ends, the X server dies) the game ends; it must not hang on.
TEST_F(AppPictureTest, WindowedGameEndsWhenTheDisplayGoesAway)
{
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    // Xvfb picks a free display and writes its number to fd 3 once it listens.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t server
        = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, Path("xvfb.txt"), ready[1]);
    ::close(ready[1]);
    ASSERT_GT(server, 0);
    std::string display;
    char c = 0;
    while (::read(ready[0], &c, 1) == 1 && c != '\n')
        display += c;
    ::close(ready[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    // One frame a second: the server goes while the game waits for its next frame.
    std::string script = Write("s.json", R"([ { "at": 30, "quit": true } ])");
    pid_t game = Spawn({"env", "-u", "SDL_VIDEODRIVER", "DISPLAY=:" + display, "HOME=" + Path("home"), BOATGAME_BINARY,
                           "--data-dir", Path("data"), "--fps", "1", "--script", script},
        Path("game.txt"));
    ASSERT_GT(game, 0);
    bool started = false;
    for (int i = 0; i < 200 && !started; ++i, ::usleep(50000)) {
        std::ifstream in(Path("game.txt"));
        std::stringstream out;
        out << in.rdbuf();
        started = out.str().find("MyAppStart") != std::string::npos;
    }
    ::usleep(500000);
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    ASSERT_TRUE(started) << "the game never started";

    bool ended = EndsWithin(game, 5.0);
    if (!ended) {
        ::kill(game, SIGKILL);
        ::waitpid(game, nullptr, 0);
    }
    EXPECT_TRUE(ended) << "the game went on after its display was gone";
}
#endif

} // namespace
