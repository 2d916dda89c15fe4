// The process-wide report sink and the set of keys already reported.
#include "platform/base/Report.h"

#include <cstdio>
#include <unordered_set>

namespace base {

namespace {
// A function-local static is built on first use, so a report made during another file's static
// initialisation still finds a constructed sink.
ReportSink& Sink()
{
    static ReportSink sSink;
    return sSink;
}
std::unordered_set<std::string>& Seen()
{
    static std::unordered_set<std::string> sSeen;
    return sSeen;
}
} // namespace

void SetReportSink(ReportSink inSink) { Sink() = std::move(inSink); }

void Report(const std::string& inLine)
{
    if (Sink())
        Sink()(inLine);
    else
        std::fprintf(stderr, "%s\n", inLine.c_str());
}

bool ReportOnce(const std::string& inKey, const std::string& inLine)
{
    // The key is stored before writing, so a sink reporting the same key again stops here instead
    // of recursing.
    if (!Seen().insert(inKey).second)
        return false;
    Report(inLine);
    return true;
}

void ResetReportOnce() { Seen().clear(); }

} // namespace base
