// What web tests share: short timeouts, certificates made once per process, and polling in real time.
#pragma once

#include "platform/web/Web.h"

#include <filesystem>
#include <functional>
#include <string>

// Timeouts short enough that the slow-server cases take a fraction of a second.
eng::WebSettings QuickWebSettings();
// The folder with the test certificates (MakeTestCertificates), made on first use; empty if that failed.
const std::filesystem::path& TestCertificates();
// Calls inStep every millisecond or two until inDone holds; false if inSeconds of real time passed first.
bool PollUntil(const std::function<void()>& inStep, const std::function<bool()>& inDone, double inSeconds = 10.0);
// Proxies from the environment would send 127.0.0.1 elsewhere.
void ForgetProxies();
