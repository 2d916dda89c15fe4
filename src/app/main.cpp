// boatgame: the game, in a window or headless and scripted.
#include "BuildConfig.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    // A closed pipe (`--dump - | head`) makes the write fail with a message and status 1, not kill the game.
    std::signal(SIGPIPE, SIG_IGN);
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "boatgame: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help || options.version) {
        // A closed or full stdout is a failed answer, not a silent success.
        const bool written
            = options.help ? std::fputs(UsageText(), stdout) >= 0 : std::printf("boatgame %s\n", BOATGAME_VERSION) >= 0;
        return written && std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    GameApp::executablePath = !ec ? self : std::filesystem::path(argc > 0 ? argv[0] : "");
    GameApp app(options);
    return app.Run();
}
