// What an ad backend reports when a load or a show could not happen.
#pragma once

#include <string>

namespace eng {

// Codes our backends use; a real network SDK would add its own above these.
constexpr int cAdErrorNone = 0;
constexpr int cAdErrorNoBackend = 1; // the `none` backend: nothing ever loads
constexpr int cAdErrorAlreadyShowing = 2; // a show was asked for while one is on screen

struct AdError {
    int code = cAdErrorNone;
    std::string description;
};

} // namespace eng
