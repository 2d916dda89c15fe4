// Reading JSON that someone else wrote (scenes, prefabs, scripts): every failure becomes one message naming the
// file, never an exception, a hang on a pipe or a stack overflow.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

struct JsonLimits {
    size_t maxBytes = size_t(16) << 20; // the largest scene is well under a megabyte
    int maxDepth = 256; // arrays and objects inside each other
};

// Parses inText; false with outError saying what is wrong (without a file name), and outTooDeep (when given)
// set when the nesting was what was wrong.
bool ParseJsonText(std::string_view inText, nlohmann::json& outDoc, std::string& outError, const JsonLimits& inLimits = {},
    bool* outTooDeep = nullptr);

// Reads and parses a regular file; false with outError naming inPath.
bool ReadJsonFile(
    const std::filesystem::path& inPath, nlohmann::json& outDoc, std::string& outError, const JsonLimits& inLimits = {});

} // namespace eng
