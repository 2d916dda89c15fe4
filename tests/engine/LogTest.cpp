// The debug log keeps every line exactly as written: in memory, in the log file and on stderr.
#include "EngineFixture.h"

#include "platform/engine/Log.h"

#include <fstream>
#include <sstream>

namespace {

// Covers text that a log could easily change: outer spaces, an empty line, format specifiers, a
// tab and bytes outside ASCII. A hex escape takes in any hex digits that follow it, so keep a
// space or the end of the literal after one.
const std::vector<std::string> cLines = {
    "Level 3 started",
    "  two leading spaces and two trailing  ",
    "",
    "100% done: %s %d %n {} {0}",
    "tab\there",
    "Fisch gefangen: Hecht, 2,5 kg \xC3\xBC \xF0\x9F\x90\x9F",
    "Warning: coins < 0",
};

// Entries are written one by one to mix the three severities, which must leave no mark in the
// text. A line added to cLines needs a call here too, or the comparisons fail.
void WriteAll()
{
    eng::Debug::Log(cLines[0]);
    eng::Debug::Log(cLines[1]);
    eng::Debug::LogWarning(cLines[2]);
    eng::Debug::Log(cLines[3]);
    eng::Debug::LogError(cLines[4]);
    eng::Debug::Log(cLines[5]);
    eng::Debug::LogWarning(cLines[6]);
}

// Binary mode keeps line ends as they are in the file. A file that can't be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each entry ends in a newline, the last one included, and the empty entry becomes a blank line.
std::string Joined()
{
    std::string out;
    for (const std::string& l : cLines)
        out += l + "\n";
    return out;
}

using DebugLog = EngineTest;

TEST_F(DebugLog, KeepsLinesExactlyAsWritten)
{
    WriteAll();
    EXPECT_EQ(LogLines(), cLines);
    engine->GetLog().Clear();
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(DebugLog, FileAndStderrGetTheSameLines)
{
    eng::EngineSettings settings;
    settings.logFile = dir / "state" / "game.log"; // the folder is created
    settings.logToStderr = true;
    // Done before stderr is captured, so start-up output can't get into the comparison.
    Restart(settings);
    ::testing::internal::CaptureStderr();
    WriteAll();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, Joined());
    // The engine is still running here, so the lines can't depend on a flush at shutdown.
    EXPECT_EQ(ReadAll(settings.logFile), Joined()) << "written through at once";
    EXPECT_EQ(LogLines(), cLines);
}

TEST_F(DebugLog, FileIsAppendedAcrossRuns)
{
    eng::EngineSettings settings;
    settings.logFile = dir / "game.log";
    settings.logToStderr = false;
    Restart(settings);
    eng::Debug::Log("first run");
    // Opens the same file a second time, which must not truncate it.
    Restart(settings);
    eng::Debug::Log("second run");
    Shutdown();
    EXPECT_EQ(ReadAll(settings.logFile), "first run\nsecond run\n");
}

TEST_F(DebugLog, UnwritableFileIsReportedAndMemoryLogGoesOn)
{
    WriteFile("blocker", "a file where a folder should be");
    eng::EngineSettings settings;
    // A regular file stands where the folder would have to be, so the path can't be created.
    settings.logFile = dir / "blocker" / "game.log";
    settings.logToStderr = false;
    ::testing::internal::CaptureStderr();
    // Runs inside the capture because the failure is reported while the log is opened. Logging to
    // stderr is off, so the text found there is that report and not a log line.
    Restart(settings);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("game.log"), std::string::npos) << err;
    eng::Debug::Log("still here");
    // The exact match also shows that the report itself is not kept in the memory log.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"still here"}));
}

} // namespace
