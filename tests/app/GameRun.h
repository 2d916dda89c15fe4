// Runs the real boatgame binary in a fresh temporary folder and reads back what it left behind.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
    int status = -1; // exit status; -1 when the process did not exit normally
    std::string out; // stdout
    std::string err; // stderr
};

class GameRun {
public:
    GameRun(); // makes the folder
    ~GameRun(); // removes it
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const std::filesystem::path& Dir() const { return mDir; }
    // The game's data folder inside Dir() (not created here: the game creates it).
    std::filesystem::path Data() const { return mDir / "data"; }

    // Runs boatgame with these arguments. HOME, XDG_DATA_HOME (home/xdg) and XDG_STATE_HOME (home/state)
    // point into Dir()/home, so a run that writes outside its --data-dir shows up there.
    RunResult Run(const std::vector<std::string>& inArgs) const;
    // The usual headless run: --headless --data-dir Data() plus inArgs.
    RunResult RunHeadless(const std::vector<std::string>& inArgs) const;
    // A run in a window on a virtual display (xvfb-run), as played by hand: --data-dir Data() plus inArgs.
    RunResult RunInWindow(const std::vector<std::string>& inArgs) const;
    static bool HasVirtualDisplay();
    // A headless run started through inWrapper (a command that runs the rest of its arguments), with stdout
    // sent as inStdoutRedirect says (such as ">/dev/full" or ">&-"; empty: captured into out).
    RunResult RunHeadlessVia(
        const std::string& inWrapper, const std::vector<std::string>& inArgs, const std::string& inStdoutRedirect = "") const;
    // A wrapper for RunHeadlessVia: no file may grow past inBytes (a full disk), and the process is told by
    // a failed write, not killed.
    static std::string FileSizeLimit(int inBytes);

    std::filesystem::path Write(const std::string& inName, const std::string& inText) const;
    static std::string ReadBytes(const std::filesystem::path& inPath);
    // The parsed file, or null when it is missing or not JSON.
    static nlohmann::json ReadJson(const std::filesystem::path& inPath);
    std::filesystem::path Home() const { return mDir / "home"; }

    // From now on runs a copy of the game in Dir()/game with its own assets folder beside it, a copy of the
    // game's, which the caller may then change (a damaged scene). Returns that assets folder.
    std::filesystem::path UseOwnAssets();

private:
    RunResult RunWith(const std::string& inWrapper, const std::vector<std::string>& inArgs, const std::string& inStdout) const;

    std::filesystem::path mDir;
    std::filesystem::path mBinary = BOATGAME_BINARY;
};

bool Contains(const std::string& inText, const std::string& inPart);
// Index of the first log line of a dump that contains inPart, or -1.
int FindLine(const nlohmann::json& inDump, const std::string& inPart);
// How many log lines of a dump contain inPart.
int CountLines(const nlohmann::json& inDump, const std::string& inPart);
// The dumped object at that path ("Canvas/LC_PopUp"), or nullptr.
const nlohmann::json* DumpObject(const nlohmann::json& inDump, const std::string& inPath);
// Its text, or "(none)" when it has none or is not there.
std::string DumpText(const nlohmann::json& inDump, const std::string& inPath);
// There and active in the hierarchy.
bool DumpShown(const nlohmann::json& inDump, const std::string& inPath);
