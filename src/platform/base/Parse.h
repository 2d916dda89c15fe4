// Strict number parsing for everything read from outside (command line, scripts, stored text): the whole
// text must be the number, in plain decimal, with no spaces, no '+', no hex and no wrap-around.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// A decimal integer, optionally with a leading '-', within [inLow, inHigh].
std::optional<int64_t> ParseInt(std::string_view inText, int64_t inLow = INT64_MIN, int64_t inHigh = INT64_MAX);

// A finite decimal number ("2", "-0.5", "1e3"); no inf, nan or hex.
std::optional<double> ParseDouble(std::string_view inText);

} // namespace base
