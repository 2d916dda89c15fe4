// Debug log sinks.
#include "platform/engine/Log.h"

#include "platform/base/Files.h"
#include "platform/engine/Engine.h"

namespace eng {

Log::~Log()
{
    if (mFile)
        std::fclose(mFile);
}

void Log::SetFile(const std::filesystem::path& inPath)
{
    if (mFile) {
        std::fclose(mFile);
        mFile = nullptr;
    }
    std::error_code ec;
    if (inPath.has_parent_path())
        std::filesystem::create_directories(inPath.parent_path(), ec);
    std::string why;
    mFile = base::OpenRegularFileForWriting(inPath, true, why); // a pipe in its place would stall every line
    if (!mFile)
        std::fprintf(stderr, "cannot open the log file %s (%s); logging to stderr only\n", inPath.c_str(), why.c_str());
}

void Log::Write(const std::string& inLine)
{
    mLines.push_back(inLine);
    if (mEcho) {
        std::fputs(inLine.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    if (mFile) {
        std::fputs(inLine.c_str(), mFile);
        std::fputc('\n', mFile);
        std::fflush(mFile);
    }
}

namespace Debug {
static void Write(const std::string& inMessage)
{
    if (Engine* e = Engine::TryGet())
        e->GetLog().Write(inMessage);
    else
        std::fprintf(stderr, "%s\n", inMessage.c_str());
}
void Log(const std::string& inMessage) { Write(inMessage); }
void LogWarning(const std::string& inMessage) { Write(inMessage); }
void LogError(const std::string& inMessage) { Write(inMessage); }
} // namespace Debug

} // namespace eng
