// Scene loads: synchronous at the end of the frame, asynchronous over several frames.
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"

namespace eng {

struct SceneManager::AsyncLoad {
    enum class Stage { Parse, Build, Ready };
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<SceneBuilder> builder;
    Stage stage = Stage::Parse;
    size_t perFrame = 1;
};

// Scene and prefab names come from files and the command line: keep them plain names, never paths.
static bool IsPlainName(const std::string& inName)
{
    if (inName.empty() || inName.size() > 128)
        return false;
    for (char c : inName)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    return true;
}

SceneManager::SceneManager(Engine& inEngine)
    : mEngine(inEngine)
{
}
SceneManager::~SceneManager() = default;

std::filesystem::path SceneManager::ScenePath(const std::string& inName) const
{
    return mEngine.Settings().assetsRoot / "scenes" / (inName + ".json");
}

std::filesystem::path SceneManager::PrefabPath(const std::string& inName) const
{
    return mEngine.Settings().assetsRoot / "prefabs" / (inName + ".json");
}

bool SceneManager::SceneExists(const std::string& inName) const
{
    std::error_code ec;
    return IsPlainName(inName) && std::filesystem::is_regular_file(ScenePath(inName), ec);
}

void SceneManager::LoadScene(const std::string& inName)
{
    if (!SceneExists(inName)) {
        Failed(inName, "Scene '" + inName + "' couldn't be loaded: there is no such scene in the build");
        return;
    }
    mRequested = inName;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& inName)
{
    if (!SceneExists(inName)) {
        Failed(inName, "Scene '" + inName + "' couldn't be loaded: there is no such scene in the build");
        return nullptr;
    }
    mRequested.reset(); // the last request of a frame wins
    mAsync = std::make_unique<AsyncLoad>();
    mAsync->op = std::make_shared<AsyncOperation>();
    mAsync->op->mScene = inName;
    return mAsync->op;
}

static SceneBuilder::PrefabLoader MakePrefabLoader(const SceneManager& inScenes)
{
    return [&inScenes](const std::string& inName, Json& outDoc, std::string& outError) {
        if (!IsPlainName(inName)) {
            outError = "prefab name \"" + inName + "\" is not a plain name";
            return false;
        }
        return ReadJsonFile(inScenes.PrefabPath(inName), outDoc, outError);
    };
}

static std::string Label(const SceneManager& inScenes, const std::string& inName)
{
    return "scene \"" + inName + "\" (" + inScenes.ScenePath(inName).string() + ")";
}

bool SceneManager::BuildFromJson(
    const Json& inDoc, const std::string& inSourceName, std::vector<std::unique_ptr<GameObject>>& outRoots, std::string& outError)
{
    SceneBuilder b(mEngine, inSourceName, MakePrefabLoader(*this));
    if (!b.Prepare(inDoc) || !b.BuildSome(SIZE_MAX) || !b.Finish()) {
        outError = b.Error();
        return false;
    }
    outRoots = b.TakeRoots();
    return true;
}

bool SceneManager::BuildScene(
    const std::string& inName, std::vector<std::unique_ptr<GameObject>>& outRoots, std::string& outError)
{
    Json doc;
    if (!ReadJsonFile(ScenePath(inName), doc, outError)) {
        outError = Label(*this, inName) + ": " + outError;
        return false;
    }
    return BuildFromJson(doc, Label(*this, inName), outRoots, outError);
}

bool SceneManager::LoadSceneNow(const std::string& inName)
{
    if (!SceneExists(inName)) {
        Failed(inName, "Scene '" + inName + "' couldn't be loaded: there is no such scene in the build");
        return false;
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    std::string error;
    if (!BuildScene(inName, roots, error)) {
        Failed(inName, "Scene load failed, keeping the current scene: " + error);
        return false;
    }
    Replace(inName, std::move(roots));
    return true;
}

void SceneManager::Failed(const std::string& inName, const std::string& inLogLine)
{
    Debug::LogError(inLogLine);
    if (mOnLoadFailed)
        mOnLoadFailed(inName, inLogLine);
}

void SceneManager::Replace(const std::string& inName, std::vector<std::unique_ptr<GameObject>> inRoots)
{
    mEngine.DestroySceneObjects();
    mActive = inName;
    mEngine.AdoptScene(std::move(inRoots));
}

void SceneManager::EndOfFrame()
{
    if (mRequested) {
        std::string name = *mRequested;
        mRequested.reset();
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string error;
        if (BuildScene(name, roots, error)) {
            mAsync.reset(); // a direct load supersedes one in progress
            Replace(name, std::move(roots));
        } else {
            Failed(name, "Scene load failed, keeping the current scene: " + error);
        }
        return;
    }
    if (!mAsync)
        return;

    // One unit of work per frame: parse, then build in about four slices, then finish on a later frame.
    AsyncLoad& a = *mAsync;
    auto fail = [&](const std::string& inError) {
        const std::string line = "Scene load failed, keeping the current scene: " + inError; // inError may live in the builder
        std::shared_ptr<AsyncOperation> op = a.op;
        op->mFailed = true;
        op->mProgress = 0.0f;
        mAsync.reset();
        Failed(op->mScene, line);
    };
    switch (a.stage) {
    case AsyncLoad::Stage::Parse: {
        Json doc;
        std::string error;
        const std::string& name = a.op->mScene;
        if (!ReadJsonFile(ScenePath(name), doc, error))
            return fail(Label(*this, name) + ": " + error);
        a.builder = std::make_unique<SceneBuilder>(mEngine, Label(*this, name), MakePrefabLoader(*this));
        if (!a.builder->Prepare(std::move(doc)))
            return fail(a.builder->Error());
        a.perFrame = std::max<size_t>(1, (a.builder->TotalObjects() + 3) / 4);
        a.stage = AsyncLoad::Stage::Build;
        a.op->mProgress = 0.2f;
        return;
    }
    case AsyncLoad::Stage::Build:
        if (!a.builder->BuildSome(a.perFrame))
            return fail(a.builder->Error());
        if (a.builder->AllBuilt()) {
            if (!a.builder->Finish())
                return fail(a.builder->Error());
            a.stage = AsyncLoad::Stage::Ready;
            a.op->mProgress = 0.9f;
        } else {
            a.op->mProgress = 0.2f + 0.7f * a.builder->Fraction();
            if (a.op->mProgress >= 0.9f)
                a.op->mProgress = 0.89f;
        }
        return;
    case AsyncLoad::Stage::Ready: {
        std::shared_ptr<AsyncOperation> op = a.op;
        std::vector<std::unique_ptr<GameObject>> roots = a.builder->TakeRoots();
        mAsync.reset();
        op->mProgress = 1.0f;
        op->mDone = true;
        Replace(op->mScene, std::move(roots));
        return;
    }
    }
}

namespace SceneManagement {
void LoadScene(const std::string& inName) { Engine::Get().GetScenes().LoadScene(inName); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& inName)
{
    return Engine::Get().GetScenes().LoadSceneAsync(inName);
}
std::string GetActiveSceneName() { return Engine::Get().GetScenes().GetActiveSceneName(); }
} // namespace SceneManagement

} // namespace eng
