// Sets up the engine and its services from the command line and runs the game until it ends.
#pragma once

#include "app/AutomationScript.h"
#include "app/CommandLine.h"
#include "app/LoadFailure.h"

#include <filesystem>
#include <memory>
#include <string>

namespace eng {
class Engine;
class Store;
class Ads;
class Tweener;
class PhysicsSystem;
class AudioSystem;
class WavWriter;
class Web;
} // namespace eng
class Autopilot;
class InputRecorder;

class GameApp {
public:
    explicit GameApp(CommandLine inOptions);
    ~GameApp();
    // Returns the process exit status: 0 normal end, 2 bad script, 1 internal error, output that could not be
    // written, or a scene that could not be loaded in a run without a player.
    int Run();

    // Where assets/ is: next to the binary, in its prefix's share folder (../share/boatgame), or, for a binary
    // still inside the build folder only, in the source tree it was built from. Empty when none is there.
    static std::filesystem::path FindAssets(const std::filesystem::path& inExecutable);
    // True when the executable lies inside the build folder this binary was built in.
    static bool InsideBuildTree(const std::filesystem::path& inExecutable);
    // The game's data folder (the store): $XDG_DATA_HOME/boatgame, else ~/.local/share/boatgame.
    static std::filesystem::path DefaultDataDir();
    // The state folder (the log): $XDG_STATE_HOME/boatgame, else ~/.local/state/boatgame.
    static std::filesystem::path DefaultStateDir();

    static inline std::filesystem::path executablePath;

private:
    bool Setup(std::string& outError);
    bool ApplyStep(const ScriptStep& inStep, std::string& outError, bool& outQuit);
    void WriteDumpTo(const std::string& inPath);
    void SetupAudio();
    void FinishRecording();
    // A replay takes its recording's settings; false when the command line asks for other ones.
    bool UseRecordedSettings(std::string& outError);
    void StartRecording(); // --record
    // A recording keeps the saved data it started from; a replay starts from it in a fresh store.
    bool UseRecordedStore(std::string& outError);

    CommandLine mOptions;
    int mSetupStatus = 2; // exit status when Setup fails: bad arguments, or 1 for a game installed incompletely
    AutomationScript mScript;
    std::filesystem::path mDataDir;
    std::unique_ptr<eng::Store> mStore;
    std::unique_ptr<eng::Ads> mAds;
    std::unique_ptr<eng::Tweener> mTweener;
    std::unique_ptr<eng::PhysicsSystem> mPhysics;
    std::unique_ptr<eng::WavWriter> mRecording; // --audio-out
    std::unique_ptr<Autopilot> mAutopilot; // --autopilot
    std::unique_ptr<InputRecorder> mRecorder; // --record
    std::string mAdsBackend; // the one in use
    nlohmann::json mStartStore; // the store as a recorded run found it
    std::unique_ptr<eng::AudioSystem> mAudio;
    bool mRecordingFailed = false;
    std::unique_ptr<eng::Web> mWeb; // outlives the engine: the scenes' requests go before it
    std::unique_ptr<eng::Engine> mEngine;
    class AdsPump;
    std::unique_ptr<AdsPump> mAdsPump;
    std::vector<std::string> mPendingDumps;
    bool mDumpFailed = false;
    std::vector<SceneLoadFailure> mLoadFailures; // told by the scene manager, handled after the frame
    LoadFailureNotice mLoadNotice;
};
