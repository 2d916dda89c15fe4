// Strict number parsing on std::from_chars, which never skips spaces or accepts '+' or a base prefix.
#include "platform/base/Parse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace base {

std::optional<int64_t> ParseInt(std::string_view inText, int64_t inLow, int64_t inHigh)
{
    if (inText.empty())
        return std::nullopt;
    int64_t value = 0;
    const char* end = inText.data() + inText.size();
    auto [ptr, ec] = std::from_chars(inText.data(), end, value, 10);
    if (ec != std::errc() || ptr != end || value < inLow || value > inHigh)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(std::string_view inText)
{
    if (inText.empty())
        return std::nullopt;
    // from_chars accepts "inf", "nan" and hex floats only when asked; the general format still takes
    // "inf"/"nan", which are refused below.
    double value = 0.0;
    const char* end = inText.data() + inText.size();
    auto [ptr, ec] = std::from_chars(inText.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace base
