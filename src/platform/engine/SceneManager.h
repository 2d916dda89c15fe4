// Scene loading by name: synchronous (replaces the scene after the frame) and asynchronous (built over frames).
#pragma once

#include "platform/engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;
class SceneBuilder;

// Handle of an asynchronous load: progress rises below 1 while it runs; done on a later frame.
class AsyncOperation {
public:
    float progress() const { return mProgress; }
    bool isDone() const { return mDone; }
    bool failed() const { return mFailed; }
    const std::string& sceneName() const { return mScene; }

private:
    friend class SceneManager;
    std::string mScene;
    float mProgress = 0.0f;
    bool mDone = false;
    bool mFailed = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& inEngine);
    ~SceneManager();

    // Replaces the scene at the end of the current frame; the last request of a frame wins.
    void LoadScene(const std::string& inName);
    // Starts a load spread over the next frames; nullptr (and a logged error) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& inName);
    // Loads now, outside the frame loop (app start, tests). False with a logged error on failure.
    bool LoadSceneNow(const std::string& inName);

    const std::string& GetActiveSceneName() const { return mActive; }
    bool SceneExists(const std::string& inName) const;
    std::filesystem::path ScenePath(const std::string& inName) const;
    std::filesystem::path PrefabPath(const std::string& inName) const;

    // Called by the engine at the end of each frame.
    void EndOfFrame();

    // Told of every load that failed (after it is logged; the current scene stays), so the app can tell the
    // player or fail a scripted run instead of sitting on the old screen.
    using LoadFailedFn = std::function<void(const std::string& inScene, const std::string& inError)>;
    void SetLoadFailedHandler(LoadFailedFn inHandler) { mOnLoadFailed = std::move(inHandler); }

    // Builds objects (not live) from a scene document; false with a message naming file, object and field.
    bool BuildFromJson(const nlohmann::json& inDoc, const std::string& inSourceName,
        std::vector<std::unique_ptr<GameObject>>& outRoots, std::string& outError);

private:
    struct AsyncLoad;
    void Replace(const std::string& inName, std::vector<std::unique_ptr<GameObject>> inRoots);
    bool BuildScene(const std::string& inName, std::vector<std::unique_ptr<GameObject>>& outRoots, std::string& outError);
    void Failed(const std::string& inName, const std::string& inLogLine);

    Engine& mEngine;
    std::string mActive;
    std::optional<std::string> mRequested;
    std::unique_ptr<AsyncLoad> mAsync;
    LoadFailedFn mOnLoadFailed;
};

namespace SceneManagement {
void LoadScene(const std::string& inName);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& inName);
std::string GetActiveSceneName();
} // namespace SceneManagement

} // namespace eng
