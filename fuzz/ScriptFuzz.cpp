// Fuzz target: the automation script reader, through the file the game reads and on to the steps it schedules.
#include "FuzzTarget.h"
#include "JsonMutator.h"

#include "app/AutomationScript.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string sPath;
}

BOATGAME_JSON_MUTATOR

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sPath = FuzzScratchPath("script").string() + ".json";
    std::atexit([] { std::remove(sPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    std::FILE* f = std::fopen(sPath.c_str(), "wb");
    if (!f || std::fwrite(inData, 1, inSize, f) != inSize || std::fclose(f) != 0)
        std::abort(); // the harness itself failed; nothing to learn from this input
    AutomationScript script;
    std::string error;
    if (!script.Load(sPath, error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    // Walk the schedule as a run would.
    double last = script.LastStepTime();
    for (double now : {0.0, last / 2, last, last + 1})
        script.TakeDue(now);
    if (!script.Finished())
        std::abort();
    return 0;
}
