// Fuzz target: the scene reader, from bytes to built objects (parse, prefab expansion, fields, references),
// with every component class of the game registered and the game's own prefabs to include.
#include "FuzzTarget.h"
#include "JsonMutator.h"

#include "art/MeshResolver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/SceneManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {
eng::Engine* sEngine = nullptr;
size_t sParsed = 0, sBuilt = 0, sRuns = 0; // printed at exit with BOATGAME_FUZZ_STATS set
} // namespace

BOATGAME_JSON_MUTATOR

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::EngineSettings settings;
    settings.assetsRoot = BOATGAME_FUZZ_ASSETS;
    settings.logToStderr = false;
    static eng::Engine engine(settings);
    sEngine = &engine;
    if (std::getenv("BOATGAME_FUZZ_STATS"))
        std::atexit([] { std::fprintf(stderr, "scene fuzz: %zu inputs, %zu parsed, %zu built\n", sRuns, sParsed, sBuilt); });
    art::InstallMeshResolver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    ++sRuns;
    nlohmann::json doc;
    std::string error;
    if (!eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(inData), inSize), doc, error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    ++sParsed;
    std::vector<std::unique_ptr<eng::GameObject>> roots;
    if (sEngine->GetScenes().BuildFromJson(doc, "fuzz", roots, error))
        ++sBuilt;
    else if (error.empty())
        std::abort();
    else if (std::getenv("BOATGAME_FUZZ_STATS") && sRuns <= 8)
        std::fprintf(stderr, "scene fuzz: input %zu refused: %s\n", sRuns, error.c_str());
    return 0;
}
