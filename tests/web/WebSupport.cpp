// Shared helpers of the web tests.
#include "WebSupport.h"

#include "TestHttpServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

// Gives web tests small limits, a certificate folder, a polling loop on the steady clock and an
// environment without proxy variables. The folder is made on the first call and removed at normal
// process exit; later calls return the same path, also when it is empty after a failure.
eng::WebSettings QuickWebSettings()
{
    eng::WebSettings s;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 1500;
    s.maxTextBytes = 64 * 1024;
    s.picture.maxBytes = 256 * 1024;
    s.picture.maxSide = 256;
    return s;
}

const std::filesystem::path& TestCertificates()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("boatgame-certs-" + std::to_string(::getpid()));
        std::string error;
        if (!MakeTestCertificates(d, error))
            return std::filesystem::path();
        // std::atexit takes a plain function, so the lambda captures nothing and works the path
        // out again from the process id.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("boatgame-certs-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

bool PollUntil(const std::function<void()>& inStep, const std::function<bool()>& inDone, double inSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(inSeconds);
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // step.
    while (!inDone()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        inStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ForgetProxies()
{
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
}
