// The game binary, scripted: a touch on the menu's play button by position presses it like a finger.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#ifdef BOATGAME_BIN

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int status = -1;
    nlohmann::json dump;
};

// Runs the menu headless with the script and returns the exit status and the final dump.
RunResult RunMenu(const std::string& inScript, const std::string& inTag)
{
    fs::path dir = fs::temp_directory_path() / ("bg_ui_menu_" + std::to_string(getpid()) + "_" + inTag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.json") << inScript;
    std::string cmd = std::string("'") + BOATGAME_BIN + "' --headless --scene Menu --data-dir '" + dir.string()
        + "/data' --script '" + dir.string() + "/script.json' --dump '" + dir.string() + "/dump.json' 2>/dev/null";
    RunResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir / "dump.json");
    if (in)
        r.dump = nlohmann::json::parse(in, nullptr, false);
    fs::remove_all(dir);
    return r;
}

int CountLine(const nlohmann::json& inDump, const std::string& inLine)
{
    int n = 0;
    if (inDump.is_object() && inDump.contains("log"))
        for (auto& l : inDump["log"])
            n += l == inLine;
    return n;
}
} // namespace

TEST(MenuTouch, TouchOnThePlayButtonByPositionPressesItOnce)
{
    // The button is 320 x 100 at 100 pixels below the centre of 1280 x 720.
    struct Row {
        const char* what;
        const char* script;
        int presses;
    };
    const Row rows[] = {
        {"tap on the button",
            R"([{"at": 0.2, "touch": "down", "x": 640, "y": 260}, {"at": 0.3, "touch": "up", "x": 650, "y": 270}])", 1},
        {"tap on the background",
            R"([{"at": 0.2, "touch": "down", "x": 100, "y": 600}, {"at": 0.3, "touch": "up", "x": 100, "y": 600}])", 0},
        {"slide off before lifting", R"([{"at": 0.2, "touch": "down", "x": 640, "y": 260},
            {"at": 0.25, "touch": "move", "x": 640, "y": 500}, {"at": 0.3, "touch": "up", "x": 640, "y": 500}])",
            0},
    };
    int i = 0;
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        RunResult run = RunMenu(r.script, std::to_string(i++));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(CountLine(run.dump, "BTN_PLAY"), r.presses);
    }
}

TEST(MenuTouch, KeyAndAxisStepsAreAcceptedAndAnAxisOutOfRangeIsABadScript)
{
    RunResult ok = RunMenu(R"([{"at": 0.1, "key": "down", "name": "Escape"}, {"at": 0.2, "key": "up", "name": "Escape"},
        {"at": 0.1, "axis": "Vertical", "value": -0.5}, {"at": 0.2, "axis": "Vertical", "value": null}])",
        "keys");
    EXPECT_EQ(ok.status, 0);
    RunResult bad = RunMenu(R"([{"at": 0.1, "axis": "Vertical", "value": 2}])", "axis");
    EXPECT_EQ(bad.status, 2);
}

#endif
