// Paths the run is given that cannot take what it writes or reads: a full disk, a device, a file the kernel
// makes, a pipe, a closed or full standard output, an endless or oversized script. Each is refused with a
// message naming it, never waited on, never reported as success, and leaves no half-written file behind.
#include "GameRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Files in inDir that a failed write may have left (temporary names start with a dot).
std::vector<std::string> HiddenFiles(const fs::path& inDir)
{
    std::vector<std::string> found;
    for (auto& e : fs::directory_iterator(inDir))
        if (e.path().filename().string().rfind('.', 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

} // namespace

TEST(OutputRunTest, ScreenshotThatCannotBeWrittenFailsTheRunAndLeavesNoHalfFile)
{
    GameRun run;
    const fs::path shot = run.Dir() / "shot.png";
    struct Case {
        const char* what;
        std::string path;
        bool fullDisk;
        const char* reason;
    };
    const Case cases[] = {
        {"device that takes nothing", "/dev/full", false, "device"},
        {"file the kernel makes", "/proc/version", false, "/proc"},
        {"full disk", shot.string(), true, "shot.png"},
    };
    for (const Case& c : cases) {
        for (bool scripted : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (scripted ? ", script step" : ", --screenshot"));
            run.Write("shot.png", "the picture of an earlier run"); // not touched by a failed write
            std::vector<std::string> args = {"--seconds", "1.5"};
            if (scripted) {
                args.push_back("--script");
                args.push_back(run.Write("shot.json", R"([{"at": 1, "screenshot": ")" + c.path + R"("}])").string());
            } else {
                args.push_back("--screenshot");
                args.push_back(c.path);
            }
            // The store, journal and log of a first run stay well under the limit; the picture does not.
            RunResult r = run.RunHeadlessVia(c.fullDisk ? GameRun::FileSizeLimit(20000) : "", args);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_TRUE(Contains(r.err, c.path)) << r.err;
            EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
            EXPECT_EQ(GameRun::ReadBytes(shot), "the picture of an earlier run");
            EXPECT_TRUE(HiddenFiles(run.Dir()).empty());
        }
    }
}

TEST(OutputRunTest, DumpToAStandardOutputThatCannotTakeItFailsTheRun)
{
    GameRun run;
    RunResult good = run.RunHeadless({"--seconds", "0.2", "--dump", "-"});
    ASSERT_EQ(good.status, 0) << good.err;
    EXPECT_TRUE(json::parse(good.out, nullptr, false).is_object());

    struct Case {
        const char* what;
        const char* redirect;
    };
    const Case cases[] = {{"full", ">/dev/full"}, {"closed", ">&-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run.RunHeadlessVia("", {"--seconds", "0.2", "--dump", "-"}, c.redirect);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "standard output")) << r.err;
    }
    // A reader that has gone (`--dump - | head`): the write fails with a message instead of killing the game.
    {
        SCOPED_TRACE("reader gone");
        RunResult r = run.RunHeadlessVia("bash -c 'set -o pipefail; \"$0\" \"$@\" | true'", {"--seconds", "0.2", "--dump", "-"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Contains(r.err, "standard output")) << r.err;
    }
    // With standard output closed, the log file opened next must not receive the dump.
    EXPECT_FALSE(Contains(GameRun::ReadBytes(run.Data() / "boatgame.log"), "\"globals\"")) << "the dump went into the log";
}

// A pipe blocks an open until the other end opens, and a read until it writes: nothing may wait on one.
TEST(OutputRunTest, PipesInThePlaceOfFilesAreRefusedWithoutWaiting)
{
    GameRun run;
    const fs::path pipe = run.Dir() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--dump", {"--dump", pipe.string()}, 1, "cannot write the dump"},
        {"--screenshot", {"--screenshot", pipe.string()}, 1, "screenshot"},
        {"--audio-out", {"--audio-out", pipe.string()}, 1, "cannot write the sound recording"},
        {"--script", {"--script", pipe.string()}, 2, "cannot read the script"},
        {"--log", {"--log", pipe.string()}, 0, "cannot open the log file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--seconds", "0.3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run.RunHeadless(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        EXPECT_TRUE(Contains(r.err, "it is a pipe, not a regular file")) << r.err;
        EXPECT_TRUE(fs::is_fifo(pipe)) << "left as it is";
    }

    // The log in the data folder, where no option names it.
    GameRun fresh;
    fs::create_directories(fresh.Data());
    ASSERT_EQ(mkfifo((fresh.Data() / "boatgame.log").c_str(), 0600), 0);
    RunResult r = fresh.RunHeadless({"--seconds", "0.3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "boatgame.log (it is a pipe")) << r.err;
}

TEST(OutputRunTest, EndlessOrOversizedScriptsAreRefused)
{
    GameRun run;
    const fs::path big = run.Dir() / "big.json";
    {
        // Sparse: a file of 17 MB that costs no disk.
        std::FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(ftruncate(fileno(f), 17 << 20), 0);
        ASSERT_EQ(std::fclose(f), 0);
    }
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"endless device", "/dev/zero", "it is a device"},
        {"larger than any script", big.string(), "larger than"},
        {"folder", run.Dir().string(), "it is a folder"},
        {"brackets nested a million deep", run.Write("deep.json", std::string(1 << 20, '[')).string(), "nested more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run.RunHeadless({"--script", c.path});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
    }

    // A name of 10 MB: the script is read, the click fails, and the message stays short.
    const std::string name(10 << 20, 'B');
    const fs::path script = run.Write("long.json", R"([{"at": 0.1, "click": ")" + name + R"("}])");
    RunResult r = run.RunHeadless({"--script", script.string()});
    EXPECT_EQ(r.status, 2) << r.err.substr(0, 300);
    EXPECT_TRUE(Contains(r.err, std::to_string(name.size()) + " bytes")) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 10000u);
}
