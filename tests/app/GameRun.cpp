// Running the binary through the shell with every argument quoted, output captured into files.
#include "GameRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

namespace fs = std::filesystem;

static std::string Quote(const std::string& inArg)
{
    std::string q = "'";
    for (char c : inArg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

GameRun::GameRun()
{
    std::string pattern = (fs::temp_directory_path() / "boatgame-app-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    mDir = pattern;
}

GameRun::~GameRun()
{
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

RunResult GameRun::Run(const std::vector<std::string>& inArgs) const { return RunWith("", inArgs, ""); }

RunResult GameRun::RunWith(
    const std::string& inWrapper, const std::vector<std::string>& inArgs, const std::string& inStdout) const
{
    fs::path outFile = mDir / "stdout.txt", errFile = mDir / "stderr.txt";
    // A hung run fails the test instead of stalling the suite.
    std::string cmd = "env HOME=" + Quote(Home().string()) + " XDG_DATA_HOME=" + Quote((Home() / "xdg").string())
        + " XDG_STATE_HOME=" + Quote((Home() / "state").string()) + " " + inWrapper + " timeout 30 " + Quote(mBinary.string());
    for (auto& a : inArgs)
        cmd += " " + Quote(a);
    cmd += (inStdout.empty() ? " >" + Quote(outFile.string()) : " " + inStdout) + " 2>" + Quote(errFile.string());
    std::error_code ec;
    fs::remove(outFile, ec);
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadBytes(outFile);
    r.err = ReadBytes(errFile);
    return r;
}

RunResult GameRun::RunHeadless(const std::vector<std::string>& inArgs) const
{
    std::vector<std::string> args = {"--headless", "--data-dir", Data().string()};
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    return Run(args);
}

RunResult GameRun::RunHeadlessVia(
    const std::string& inWrapper, const std::vector<std::string>& inArgs, const std::string& inStdoutRedirect) const
{
    std::vector<std::string> args = {"--headless", "--data-dir", Data().string()};
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    return RunWith(inWrapper, args, inStdoutRedirect);
}

std::string GameRun::FileSizeLimit(int inBytes)
{
    // ulimit -f counts 512-byte blocks; an ignored SIGXFSZ stays ignored across exec.
    return "sh -c 'trap \"\" XFSZ; ulimit -f " + std::to_string(inBytes / 512) + "; exec \"$0\" \"$@\"'";
}

RunResult GameRun::RunInWindow(const std::vector<std::string>& inArgs) const
{
    std::vector<std::string> args = {"--data-dir", Data().string()};
    args.insert(args.end(), inArgs.begin(), inArgs.end());
    return RunWith("env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1280x720x24'", args, "");
}

bool GameRun::HasVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

fs::path GameRun::Write(const std::string& inName, const std::string& inText) const
{
    fs::path p = mDir / inName;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << inText;
    return p;
}

fs::path GameRun::UseOwnAssets()
{
    const fs::path game = mDir / "game";
    fs::create_directories(game);
    // The game finds assets/ beside its own file; a hard link is a copy of the binary that costs nothing.
    std::error_code ec;
    fs::create_hard_link(BOATGAME_BINARY, game / "boatgame", ec);
    if (ec)
        fs::copy_file(BOATGAME_BINARY, game / "boatgame");
    fs::copy(fs::path(BOATGAME_SOURCE_DIR) / "assets", game / "assets", fs::copy_options::recursive);
    mBinary = game / "boatgame";
    return game / "assets";
}

std::string GameRun::ReadBytes(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json GameRun::ReadJson(const fs::path& inPath)
{
    nlohmann::json j = nlohmann::json::parse(ReadBytes(inPath), nullptr, false);
    return j.is_discarded() ? nlohmann::json() : j;
}

bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

int FindLine(const nlohmann::json& inDump, const std::string& inPart)
{
    if (!inDump.contains("log"))
        return -1;
    const auto& log = inDump["log"];
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].is_string() && Contains(log[i].get<std::string>(), inPart))
            return int(i);
    return -1;
}

int CountLines(const nlohmann::json& inDump, const std::string& inPart)
{
    int n = 0;
    if (inDump.is_object() && inDump.contains("log"))
        for (auto& l : inDump["log"])
            n += l.is_string() && Contains(l.get<std::string>(), inPart) ? 1 : 0;
    return n;
}

const nlohmann::json* DumpObject(const nlohmann::json& inDump, const std::string& inPath)
{
    if (inDump.is_object() && inDump.contains("objects"))
        for (auto& o : inDump["objects"])
            if (o.value("path", "") == inPath)
                return &o;
    return nullptr;
}

std::string DumpText(const nlohmann::json& inDump, const std::string& inPath)
{
    const nlohmann::json* o = DumpObject(inDump, inPath);
    return o && o->contains("text") && (*o)["text"].is_string() ? (*o)["text"].get<std::string>() : std::string("(none)");
}

bool DumpShown(const nlohmann::json& inDump, const std::string& inPath)
{
    const nlohmann::json* o = DumpObject(inDump, inPath);
    return o && o->value("active", false);
}
