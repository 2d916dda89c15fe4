// One entry of an ad backend's call record, kept in call order for the automation dump.
#pragma once

#include <string>

namespace eng {

struct AdRecord {
    std::string call; // the SDK call, e.g. "LoadInterstitial"
    double time = 0.0; // unscaled time of the last Update before the call
    std::string detail; // what came of it or its arguments ("shown", "skipped", "Standard Top"); may be empty
};

} // namespace eng
