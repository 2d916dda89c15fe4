// Desktop opener for web pages.
#include "app/UrlOpener.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Checks that a string is an http or https address and hands it to xdg-open as a separate process,
// without waiting for it. Each started process id is kept in a list that the next call sweeps
// before doing anything else. Refusals and failed starts are reported only through the caller's
// log function.
extern char** environ;

namespace app {

namespace {
// Only inText is lowered, so inPrefix must be given in lower case.
bool StartsWithNoCase(const std::string& inText, const std::string& inPrefix)
{
    if (inText.size() < inPrefix.size())
        return false;
    for (size_t i = 0; i < inPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(inText[i])) != inPrefix[i])
            return false;
    return true;
}

// Openers that have not been waited for yet; reaped on the next call so none lingers as a zombie.
std::vector<pid_t>& Children()
{
    static std::vector<pid_t> children;
    return children;
}
} // namespace

bool IsWebAddress(const std::string& inUrl)
{
    size_t rest = 0;
    if (StartsWithNoCase(inUrl, "https://"))
        rest = 8;
    else if (StartsWithNoCase(inUrl, "http://"))
        rest = 7;
    else
        return false;
    if (inUrl.size() == rest || inUrl[rest] == '/')
        return false;
    for (char c : inUrl)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    return true;
}

void OpenInBrowser(const std::string& inUrl, const std::function<void(const std::string&)>& inLog)
{
    std::vector<pid_t>& children = Children();
    // waitpid gives 0 while the child still runs; an exited child or an error drops the entry.
    std::erase_if(children, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    if (!IsWebAddress(inUrl)) {
        inLog("not opened (only http and https pages are): \"" + inUrl + "\"");
        return;
    }
    std::string program = "xdg-open";
    std::string address = inUrl;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0) {
        inLog("could not start xdg-open for " + inUrl + " (error " + std::to_string(err) + ")");
        return;
    }
    children.push_back(pid);
}

} // namespace app
