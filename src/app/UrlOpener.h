// Web pages in the desktop's browser: only http and https addresses, handed to the opener as one argument.
#pragma once

#include <functional>
#include <string>

namespace app {

// "http://" or "https://" (any letter case) and a host, with no spaces or control characters.
bool IsWebAddress(const std::string& inUrl);

// Starts xdg-open with the address, never through a shell; anything else is refused and logged.
void OpenInBrowser(const std::string& inUrl, const std::function<void(const std::string&)>& inLog);

} // namespace app
