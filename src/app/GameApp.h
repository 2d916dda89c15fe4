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
} // namespace eng
class Autopilot;

class GameApp {
public:
    explicit GameApp(CommandLine inOptions);
    ~GameApp();
    // Returns the process exit status: 0 normal end, 2 bad script, 1 internal error, output that could not be
    // written, or a scene that could not be loaded in a run without a player.
    int Run();

    // Where assets/ is: next to the binary, in the install prefix's share folder, or in the source tree.
    static std::filesystem::path FindAssets(const std::filesystem::path& inExecutable);
    // The game's data folder: --data-dir, else $XDG_DATA_HOME/boatgame, else ~/.local/share/boatgame.
    static std::filesystem::path DefaultDataDir();

    static inline std::filesystem::path executablePath;

private:
    bool Setup(std::string& outError);
    bool ApplyStep(const ScriptStep& inStep, std::string& outError, bool& outQuit);
    void WriteDumpTo(const std::string& inPath);
    void SetupAudio();
    void FinishRecording();

    CommandLine mOptions;
    AutomationScript mScript;
    std::filesystem::path mDataDir;
    std::unique_ptr<eng::Store> mStore;
    std::unique_ptr<eng::Ads> mAds;
    std::unique_ptr<eng::Tweener> mTweener;
    std::unique_ptr<eng::PhysicsSystem> mPhysics;
    std::unique_ptr<eng::WavWriter> mRecording; // --audio-out
    std::unique_ptr<Autopilot> mAutopilot; // --autopilot
    std::unique_ptr<eng::AudioSystem> mAudio;
    bool mRecordingFailed = false;
    std::unique_ptr<eng::Engine> mEngine;
    class AdsPump;
    std::unique_ptr<AdsPump> mAdsPump;
    std::vector<std::string> mPendingDumps;
    bool mDumpFailed = false;
    std::vector<SceneLoadFailure> mLoadFailures; // told by the scene manager, handled after the frame
    LoadFailureNotice mLoadNotice;
};
