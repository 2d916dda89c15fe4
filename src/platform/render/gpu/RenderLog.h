// Where the renderer reports runtime failures; the engine points this at its own log.
#pragma once
#include <functional>
#include <string>

namespace eng {

using RenderLogSink = std::function<void(const std::string& inLine)>;

// Replaces the sink (default: one line to stderr). An empty function restores the default.
void SetRenderLogSink(RenderLogSink inSink);

// Writes one line through the sink.
void RenderLog(const std::string& inLine);

// Writes the line only the first time this key is seen, so per-frame failures do not flood the log.
void RenderLogOnce(const std::string& inKey, const std::string& inLine);

} // namespace eng
