// Runtime failures reported once with what and where, then a safe return (Godot's log-and-return macros).
// Every platform library reports through here; the engine points the sink at its debug log.
// This folder is bg_base, the primitives every platform library shares and which depend on nothing else: this
// report facility, the id pool (Pool.h), strict number parsing (Parse.h), finite checks (Finite.h), files
// opened as regular files only (Files.h) and quoting outside text in messages (Echo.h).
#pragma once

#include <functional>
#include <string>

namespace base {

using ReportSink = std::function<void(const std::string& inLine)>;

// Replaces where lines go (default: stderr). An empty function restores the default.
void SetReportSink(ReportSink inSink);

// Writes one line through the sink.
void Report(const std::string& inLine);

// Writes the line only the first time inKey is seen in this process (until ResetReportOnce), so a failure
// that repeats every frame is logged once. Returns true when it wrote.
bool ReportOnce(const std::string& inKey, const std::string& inLine);

// Forgets which keys were reported (tests, and a new engine instance).
void ResetReportOnce();

} // namespace base

#define BASE_STRINGIFY2(x) #x
#define BASE_STRINGIFY(x) BASE_STRINGIFY2(x)
#define BASE_SITE __FILE__ ":" BASE_STRINGIFY(__LINE__)

// Logs inMessage once per call site.
#define BASE_REPORT_ONCE(inMessage) ::base::ReportOnce(BASE_SITE, (inMessage))

// When inCond holds: log inMessage once per call site and return (from a void function).
#define BASE_FAIL_COND(inCond, inMessage)               \
    do {                                                \
        if (inCond) {                                   \
            ::base::ReportOnce(BASE_SITE, (inMessage)); \
            return;                                     \
        }                                               \
    } while (false)

// When inCond holds: log inMessage once per call site and return inValue.
#define BASE_FAIL_COND_V(inCond, inValue, inMessage)    \
    do {                                                \
        if (inCond) {                                   \
            ::base::ReportOnce(BASE_SITE, (inMessage)); \
            return inValue;                             \
        }                                               \
    } while (false)
