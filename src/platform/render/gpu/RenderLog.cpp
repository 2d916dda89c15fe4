// Where the renderer reports runtime failures; the engine points this at its own log.
#include "platform/render/gpu/RenderLog.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace eng {

namespace {
std::mutex sLogMutex;
RenderLogSink sSink;
std::set<std::string> sOnceKeys;
} // namespace

void SetRenderLogSink(RenderLogSink inSink)
{
	std::lock_guard lock(sLogMutex);
	sSink = std::move(inSink);
}

void RenderLog(const std::string& inLine)
{
	RenderLogSink sink;
	{
		std::lock_guard lock(sLogMutex);
		sink = sSink;
	}
	if (sink)
		sink(inLine);
	else
		std::fprintf(stderr, "%s\n", inLine.c_str());
}

void RenderLogOnce(const std::string& inKey, const std::string& inLine)
{
	{
		std::lock_guard lock(sLogMutex);
		if (!sOnceKeys.insert(inKey).second)
			return;
	}
	RenderLog(inLine);
}

} // namespace eng
