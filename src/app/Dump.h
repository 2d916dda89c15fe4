// The automation dump: scene, clocks, store, globals, profile, objects, opened URLs, ads and log lines.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class Engine;
class Ads;
} // namespace eng

nlohmann::json BuildDump(eng::Engine& inEngine, const eng::Ads* inAds);
// Before any file is opened: a closed standard input, output or error gets /dev/null in its place, so the next
// file opened (the log) cannot take its number and receive what was meant for it; a dump to "-" then fails.
void GuardStandardStreams();
// Writes the dump; "-" writes to stdout. False with a message on failure.
bool WriteDump(const nlohmann::json& inDump, const std::string& inPath, std::string& outError);
