// Start-up, the main loop (headless or paced to the clock) and the automation driver.
#include "app/GameApp.h"

#include "BuildConfig.h"
#include "app/Autopilot.h"
#include "app/Dump.h"
#include "app/InputRecorder.h"
#include "app/UrlOpener.h"
#include "app/WindowRunner.h"
#include "core/GameSettings.h"
#include "platform/base/FullScreen.h"
#include "art/MeshResolver.h"
#include "art/Sounds.h"
#include "core/AppServices.h"
#include "core/GlobalVariables.h"
#include "core/Splash.h"
#include "platform/ads/Ads.h"
#include "platform/ads/HouseAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavWriter.h"
#include "platform/base/Echo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/render/gpu/Window.h"
#include "platform/ui/PadNavigator.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/web/Web.h"
#include "promo/ReadXML.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;

// Delivers the ad SDK's events on the main thread, before Update.
class GameApp::AdsPump : public eng::Subsystem {
public:
    AdsPump(eng::Ads& inAds, eng::Engine& inEngine)
        : mAds(inAds)
        , mEngine(inEngine)
    {
    }
    void BeforeUpdate() override { mAds.Update(mEngine.GetClock().unscaledTime); }

private:
    eng::Ads& mAds;
    eng::Engine& mEngine;
};

// The input system, the UI's pointer dispatcher and the keyboard and gamepad focus of the running app (one at a
// time, as the engine).
struct InputServices {
    eng::InputSystem input;
    eng::PointerDispatcher pointers{input};
    eng::PadNavigator focus{input};
};
static std::unique_ptr<InputServices> sInput;

// The window (or the offscreen picture of a headless run) and the screenshots due at the end of this frame.
struct PictureServices {
    std::unique_ptr<WindowRunner> runner;
    std::vector<std::string> pendingShots;
    bool failed = false;
};
// Never destroyed at exit: when the display goes away Xlib ends the process through exit(), and closing the
// window from a static destructor would then wait forever on the dead connection. Run() closes it.
static PictureServices& sPictures = *new PictureServices;

GameApp::GameApp(CommandLine inOptions)
    : mOptions(std::move(inOptions))
{
}

GameApp::~GameApp()
{
    AppServices::ads = nullptr;
    // The physics world lets go of the components first; then objects go before the services they use.
    mPhysics.reset();
    mEngine.reset();
    mAudio.reset();
}

bool GameApp::InsideBuildTree(const fs::path& inExecutable)
{
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(inExecutable, ec);
    const fs::path build = fs::weakly_canonical(fs::path(BOATGAME_BINARY_DIR), ec);
    if (exe.empty() || build.empty())
        return false;
    auto e = exe.begin();
    for (auto b = build.begin(); b != build.end(); ++b, ++e)
        if (e == exe.end() || *e != *b)
            return false;
    return true;
}

fs::path GameApp::FindAssets(const fs::path& inExecutable)
{
    std::error_code ec;
    fs::path dir = inExecutable.empty() ? fs::path() : fs::weakly_canonical(inExecutable, ec).parent_path();
    const fs::path candidates[] = {
        dir / "assets",
        dir.parent_path() / "share" / "boatgame" / "assets",
    };
    for (auto& c : candidates)
        if (!dir.empty() && fs::is_directory(c / "scenes", ec))
            return c;
    // Only a binary still in its build folder plays the source tree's assets; an installed or copied one
    // never reads a tree that may have moved on or gone.
    if (InsideBuildTree(inExecutable))
        return fs::path(BOATGAME_SOURCE_DIR) / "assets";
    return {};
}

namespace {

// $inVariable/boatgame when it is an absolute path (a relative one is invalid and ignored: it would put the
// files wherever the game was started), else ~/inFallback/boatgame.
fs::path XdgFolder(const char* inVariable, const fs::path& inFallback)
{
    if (const char* xdg = std::getenv(inVariable); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "boatgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / inFallback / "boatgame";
    return fs::current_path() / "boatgame-data";
}

} // namespace

fs::path GameApp::DefaultDataDir() { return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share"); }

fs::path GameApp::DefaultStateDir() { return XdgFolder("XDG_STATE_HOME", fs::path(".local") / "state"); }

bool GameApp::Setup(std::string& outError)
{
    mDataDir = mOptions.dataDir.empty() ? DefaultDataDir() : fs::path(mOptions.dataDir);
    std::error_code ec;
    fs::create_directories(mDataDir, ec);
    if (ec) {
        outError = "cannot create the data folder " + mDataDir.string() + ": " + ec.message();
        return false;
    }

    // The log is state, not data: it goes to the state folder, unless --data-dir keeps everything together.
    fs::path logFile = mOptions.logFile;
    std::string logFolderError;
    if (logFile.empty()) {
        const fs::path logDir = mOptions.dataDir.empty() ? DefaultStateDir() : mDataDir;
        fs::create_directories(logDir, ec);
        if (ec)
            logFolderError = "cannot create the log folder " + logDir.string() + ": " + ec.message() + "; logging to stderr only";
        else
            logFile = logDir / "boatgame.log";
    }

    eng::EngineSettings settings;
    settings.assetsRoot = FindAssets(executablePath);
    if (settings.assetsRoot.empty()) {
        const fs::path dir = fs::weakly_canonical(executablePath, ec).parent_path();
        outError = "cannot find the game's assets: there is no " + (dir / "assets").string() + " nor "
            + (dir.parent_path() / "share" / "boatgame" / "assets").string() + " (is the game installed completely?)";
        mSetupStatus = 1;
        return false;
    }
    settings.logFile = logFile;
    settings.seed = mOptions.seed;
    settings.screenWidth = mOptions.width;
    settings.screenHeight = mOptions.height;
    mEngine = std::make_unique<eng::Engine>(settings);
    eng::Engine& engine = *mEngine;
    auto log = [&engine](const std::string& inLine) { engine.GetLog().Write(inLine); };
    if (!logFolderError.empty())
        log(logFolderError);
    // Pages are always recorded; a player's own window (not scripted, not CI) also opens them.
    const char* ci = std::getenv("CI");
    if (!mOptions.headless && mOptions.script.empty() && !(ci && *ci))
        engine.urlOpener = [log](const std::string& inUrl) { app::OpenInBrowser(inUrl, log); };
    // Which copy of the assets plays matters when they differ: a build run from its folder takes the source tree's.
    const bool fromSource = settings.assetsRoot == fs::path(BOATGAME_SOURCE_DIR) / "assets";
    log("Assets: " + settings.assetsRoot.string() + (fromSource ? " (the source tree's; there are none beside the game)" : ""));
    engine.GetScenes().SetLoadFailedHandler([this](const std::string& inScene, const std::string& inError) {
        mLoadFailures.push_back({inScene, inError});
    });

    auto fileStore = eng::SqliteStore::Open(mDataDir / "settings.db", log);
    if (fileStore && !mOptions.storeTrace.empty())
        fileStore->SetTraceFile(mOptions.storeTrace);
    mStore = std::move(fileStore);
    if (!mStore) {
        log("settings store unavailable; progress of this run will not be kept");
        mStore = std::make_unique<eng::MemoryStore>();
    }
    engine.SetStore(mStore.get());
    if (!UseRecordedStore(outError))
        return false;

    // Our own house ads in a window; headless runs show none unless asked.
    std::string backend = !mOptions.ads.empty() ? mOptions.ads : mOptions.headless ? "none" : "house";
    mAdsBackend = backend;
    mAds = eng::CreateAds(backend, log);
    mAdsPump = std::make_unique<AdsPump>(*mAds, engine);
    engine.AddSubsystem(mAdsPump.get());
    AppServices::ads = mAds.get();

    // Web requests move on once a frame with the ads; --feed-base replaces the build's feed address.
    mWeb = std::make_unique<eng::Web>();
    engine.AddSubsystem(mWeb.get());
    if (!mOptions.feedBase.empty())
        ReadXML::feedBase = mOptions.feedBase;

    mTweener = std::make_unique<eng::Tweener>();
    engine.AddSubsystem(mTweener.get());

    mPhysics = std::make_unique<eng::PhysicsSystem>();
    engine.AddSubsystem(mPhysics.get());
    // Scene files name the code-made models in their mesh filters.
    art::InstallMeshResolver();

    // Script steps and window events feed the input system; its pointer events reach the UI through the dispatcher.
    sInput.reset();
    sInput = std::make_unique<InputServices>();
    engine.AddSubsystem(&sInput->input);
    // After the input system, so it reads the frame's keys. The gamepad's buttons hold the level's controls.
    engine.AddSubsystem(&sInput->focus);
    sInput->focus.BindKey(eng::Key::PadX, "CollectFish_Btn");
    sInput->focus.BindKey(eng::Key::PadY, "Horn");
    sInput->focus.BindKey(eng::Key::PadLB, "AnchorDown");
    sInput->focus.BindKey(eng::Key::PadRB, "AnchorUp");
    sInput->focus.BindKey(eng::Key::PadStart, "Pause");
    // The back key (a gamepad's B) closes an ad on the screen as its close or skip button would.
    sInput->focus.BindKey(eng::Key::Escape, eng::HouseAds::cCloseName);
    sInput->focus.BindKey(eng::Key::Escape, eng::HouseAds::cSkipName);
    SetupAudio();

    if (!mOptions.scene.empty()) {
        if (!engine.GetScenes().SceneExists(mOptions.scene)) {
            outError = "no scene named " + base::Echo(mOptions.scene) + " in " + (settings.assetsRoot / "scenes").string();
            return false;
        }
        Splash::directScene = mOptions.scene;
        if (mOptions.scene.rfind("Level", 0) == 0) {
            int n = std::atoi(mOptions.scene.c_str() + 5);
            if (n >= 1)
                GlobalVariables::iCurrentLevel = n;
        }
    }
    return true;
}

// A window plays on the sound device; headless is silent unless --audio-out records the mix, which then
// renders through OpenAL's loopback device, in a window too (and the speakers stay quiet).
void GameApp::SetupAudio()
{
    eng::AudioSettings as;
    as.output = mOptions.headless ? eng::AudioOutput::None : eng::AudioOutput::Device;
    if (!mOptions.audioOut.empty()) {
        mRecording = std::make_unique<eng::WavWriter>();
        std::string why;
        if (mRecording->Open(mOptions.audioOut, as.sampleRate, 2, why)) {
            as.output = eng::AudioOutput::Loopback;
            eng::WavWriter* out = mRecording.get();
            as.onRender = [out](const int16_t* inSamples, size_t inFrames) { out->Append(inSamples, inFrames); };
        } else {
            // Like an unwritable dump: the run goes on and ends with status 1.
            std::fprintf(stderr, "boatgame: %s\n", why.c_str());
            mRecording.reset();
            mRecordingFailed = true;
        }
    }
    mAudio = std::make_unique<eng::AudioSystem>(as);
    art::RegisterSounds(*mAudio);
    mEngine->AddSubsystem(mAudio.get());
}

namespace {

nlohmann::json StoreAsJson(const eng::Store& inStore)
{
    nlohmann::json out = nlohmann::json::object();
    for (const eng::Store::Entry& e : inStore.Entries())
        out[e.key] = e.isInt ? nlohmann::json(e.intValue) : nlohmann::json(e.stringValue);
    return out;
}

} // namespace

bool GameApp::UseRecordedStore(std::string& outError)
{
    // Before any of the game runs: what a recording starts from.
    if (!mOptions.record.empty())
        mStartStore = StoreAsJson(*mStore);
    const std::optional<RecordedSettings>& r = mScript.Recorded();
    if (!r || r->store.empty())
        return true;
    const nlohmann::json now = StoreAsJson(*mStore);
    if (now == r->store)
        return true;
    // Only a fresh store takes the recorded data: a player's own progress is never written over.
    if (!now.empty()) {
        outError = "the recording started from other saved data than " + (mDataDir / "settings.db").string()
            + "; replay it with a fresh --data-dir";
        return false;
    }
    eng::Store::Batch batch(mStore.get());
    for (auto it = r->store.begin(); it != r->store.end(); ++it) {
        if (it.value().is_string())
            mStore->SetString(it.key(), it.value().get<std::string>());
        else
            mStore->SetInt(it.key(), it.value().get<int>());
    }
    return true;
}

bool GameApp::UseRecordedSettings(std::string& outError)
{
    const std::optional<RecordedSettings>& r = mScript.Recorded();
    if (!r)
        return true;
    // The recording's settings, unless the command line asks for others: then the replay would not be one.
    auto clash = [&](const char* inOption, bool inDiffers, const std::string& inRecorded) {
        if (!mOptions.given.count(inOption) || !inDiffers)
            return false;
        outError = std::string("the run was recorded with ") + inOption + " " + inRecorded + "; a replay cannot use another";
        return true;
    };
    const std::string size = std::to_string(r->width) + "x" + std::to_string(r->height);
    if (clash("--seed", mOptions.seed != r->seed, std::to_string(r->seed))
        || clash("--fps", mOptions.fps != r->fps, std::to_string(r->fps))
        || clash("--size", mOptions.width != r->width || mOptions.height != r->height, size)
        || clash("--scene", mOptions.scene != r->scene, r->scene.empty() ? "(none)" : r->scene)
        || clash("--ads", !r->ads.empty() && mOptions.ads != r->ads, r->ads))
        return false;
    mOptions.seed = r->seed;
    mOptions.fps = r->fps;
    mOptions.width = r->width;
    mOptions.height = r->height;
    mOptions.scene = r->scene;
    if (!r->ads.empty())
        mOptions.ads = r->ads;
    // A recording that ended normally says how many frames it ran; one cut short plays on to its last step.
    if (!mOptions.frames && !mOptions.seconds && mScript.RecordedFrames())
        mOptions.frames = *mScript.RecordedFrames();
    return true;
}

void GameApp::StartRecording()
{
    mRecorder = std::make_unique<InputRecorder>([this] { return mEngine->GetClock().unscaledTime; });
    RecordedSettings rs;
    rs.seed = mOptions.seed;
    rs.fps = mOptions.fps;
    rs.width = mEngine->ScreenWidth();
    rs.height = mEngine->ScreenHeight();
    rs.scene = mOptions.scene;
    rs.ads = mAdsBackend;
    rs.store = mStartStore;
    std::string why;
    if (!mRecorder->Open(mOptions.record, rs, why)) {
        // Like an unwritable sound recording: the run goes on and ends with status 1.
        std::fprintf(stderr, "boatgame: %s\n", why.c_str());
        mRecorder.reset();
        mRecordingFailed = true;
        return;
    }
    sInput->input.SetObserver(mRecorder.get());
    if (sPictures.runner)
        sPictures.runner->onWindowEvent = [this](const eng::WindowEvent& inEvent) {
            using T = eng::WindowEvent::Type;
            if (inEvent.type == T::Pause || inEvent.type == T::Resume)
                mRecorder->OnPause(inEvent.type == T::Pause);
            else if (inEvent.type == T::Resize)
                mRecorder->OnScreen(inEvent.size.x, inEvent.size.y);
        };
}

void GameApp::FinishRecording()
{
    if (!mRecording)
        return;
    std::string why;
    if (!mRecording->Close(why)) {
        std::fprintf(stderr, "boatgame: %s\n", why.c_str());
        mRecordingFailed = true;
    }
}

void GameApp::WriteDumpTo(const std::string& inPath)
{
    std::string error;
    if (!WriteDump(BuildDump(*mEngine, mAds.get()), inPath, error)) {
        std::fprintf(stderr, "boatgame: %s\n", error.c_str());
        mDumpFailed = true;
    }
}

bool GameApp::ApplyStep(const ScriptStep& inStep, std::string& outError, bool& outQuit)
{
    using K = ScriptStep::Kind;
    switch (inStep.kind) {
    case K::Recording:
    case K::FrameTimes:
    case K::EndFrames:
        return true; // read before the run started
    case K::PadAxis:
        sInput->input.Push(eng::InputEvent::AxisEvent(*eng::AxisFromName(inStep.name), float(*inStep.value)));
        return true;
    case K::Screen:
        mEngine->SetScreenSize(inStep.width, inStep.height);
        if (mRecorder)
            mRecorder->OnScreen(inStep.width, inStep.height);
        return true;
    case K::Click: {
        std::vector<eng::Button*> found;
        mEngine->ForEachObject([&](eng::GameObject& o) {
            if (o.name == inStep.name)
                if (auto* b = o.GetComponent<eng::Button>(); b && b->IsActiveAndEnabled())
                    found.push_back(b);
            return true;
        });
        if (found.size() != 1) {
            outError = found.empty()
                ? "click " + base::Echo(inStep.name) + ": no active button of that name"
                : "click " + base::Echo(inStep.name) + ": " + std::to_string(found.size()) + " active buttons of that name";
            return false;
        }
        if (mRecorder)
            mRecorder->OnClick(inStep.name);
        found[0]->Press();
        return true;
    }
    case K::Pause:
        if (mRecorder)
            mRecorder->OnPause(inStep.flag);
        mEngine->SetApplicationPaused(inStep.flag);
        return true;
    case K::Dump:
        mPendingDumps.push_back(inStep.name);
        return true;
    case K::Quit:
        outQuit = true;
        return true;
    case K::Touch: {
        // The first touch is finger 0 (and the mouse), hit-tested by the dispatcher like a real finger.
        using T = eng::InputEvent::Type;
        const std::string& p = inStep.phase;
        T type = p == "down" ? T::PointerDown
            : p == "move"    ? T::PointerMove
            : p == "cancel"  ? T::PointerCancel
            : p == "hover"   ? T::MouseMove
                             : T::PointerUp;
        sInput->input.Push(eng::InputEvent::Pointer(type, inStep.finger, eng::Vec2(float(inStep.x), float(inStep.y))));
        return true;
    }
    case K::Key: {
        eng::Key key = eng::KeyFromName(inStep.name);
        if (key == eng::Key::None) {
            outError = "key " + base::Echo(inStep.name) + ": no such key";
            return false;
        }
        sInput->input.Push(eng::InputEvent::KeyEvent(
            inStep.phase == "down" ? eng::InputEvent::Type::KeyDown : eng::InputEvent::Type::KeyUp, key));
        return true;
    }
    case K::Axis: {
        std::optional<eng::Axis> axis = eng::AxisFromName(inStep.name);
        if (!axis) {
            outError = "axis " + base::Echo(inStep.name) + ": no such axis";
            return false;
        }
        sInput->input.SetAxisOverride(*axis, inStep.value ? std::optional<float>(float(*inStep.value)) : std::nullopt);
        return true;
    }
    case K::Screenshot:
        sPictures.pendingShots.push_back(inStep.name);
        return true;
    }
    outError = "this script step is not built yet";
    return false;
}

int GameApp::Run()
{
    GuardStandardStreams();
    std::string error;
    if (!mOptions.script.empty()) {
        if (!mScript.Load(mOptions.script, error)) {
            std::fprintf(stderr, "boatgame: %s\n", error.c_str());
            return 2;
        }
        for (auto& s : mScript.Steps())
            if (s.kind == ScriptStep::Kind::Axis && s.value && std::abs(*s.value) > 1.0) {
                std::fprintf(stderr, "boatgame: %s: axis step at %g s: value %g is outside -1..1\n", mOptions.script.c_str(),
                    s.at, *s.value);
                return 2;
            }
    }
    if (!UseRecordedSettings(error)) {
        std::fprintf(stderr, "boatgame: %s: %s\n", mOptions.script.c_str(), error.c_str());
        return 2;
    }
    if (!Setup(error)) {
        std::fprintf(stderr, "boatgame: %s\n", error.c_str());
        return mSetupStatus;
    }
    // A window unless headless; headless draws offscreen only when a picture is asked for.
    bool wantsPictures = !mOptions.screenshot.empty();
    for (auto& s : mScript.Steps())
        wantsPictures = wantsPictures || s.kind == ScriptStep::Kind::Screenshot;
    struct ClosePictures {
        ~ClosePictures()
        {
            AppServices::fullScreen = nullptr;
            sPictures = {}; // before the engine goes
        }
    } closePictures;
    if (!mOptions.headless || wantsPictures) {
        sPictures.runner = std::make_unique<WindowRunner>(*mEngine, &sInput->input, &sInput->pointers);
        WindowRunnerSettings ws;
        ws.offscreen = mOptions.headless;
        ws.width = mOptions.width;
        ws.height = mOptions.height;
        ws.cacheDir = mDataDir / "cache";
        ws.gles = mOptions.gles;
        if (!sPictures.runner->Open(ws, error)) {
            std::fprintf(stderr, "boatgame: %s\n", error.c_str());
            return 2;
        }
        // Downloaded pictures become the renderer's named textures, kept across scenes.
        mWeb->registerTexture = [](const std::string& inName, const eng::Picture& inPicture) {
            return sPictures.runner
                && sPictures.runner->Render().AddTexture(inName, inPicture.width, inPicture.height, inPicture.rgba.data());
        };
        sPictures.runner->SetFocus(&sInput->focus);
        // F11 goes the settings page's way, so the choice is kept for the next start.
        sPictures.runner->onToggleFullScreen = [] { GameSettings::ToggleFullScreen(); };
    }
    static eng::RecordedFullScreen sNoWindow; // headless without pictures: the choice is only recorded
    AppServices::fullScreen = sPictures.runner ? sPictures.runner->FullScreen() : &sNoWindow;
    GameSettings::ApplyFullScreen();
    auto takeShot = [](const std::string& inPath) {
        std::string why;
        if (!sPictures.runner->SaveScreenshot(inPath, why)) {
            std::fprintf(stderr, "boatgame: %s\n", why.c_str());
            sPictures.failed = true;
        }
    };

    if (!mEngine->GetScenes().LoadSceneNow("Splash")) {
        std::fprintf(stderr, "boatgame: the first scene could not be loaded (see the log)\n");
        return 1;
    }

    if (mOptions.autopilot)
        mAutopilot = std::make_unique<Autopilot>(*mEngine, sInput->input);
    if (!mOptions.record.empty())
        StartRecording();

    const double dt = 1.0 / double(mOptions.fps);
    const bool paced = !mOptions.headless;
    std::optional<double> endAt = mOptions.seconds;
    if (!endAt && !mOptions.frames && !mOptions.script.empty())
        endAt = mScript.LastStepTime() + 1.0;

    // Played by a person, a frame lasts as long as it really took, so a slow machine or a 50 Hz display
    // does not slow the game down. Headless and scripted runs step a fixed 1/fps, so they repeat exactly.
    const bool realTime = paced && mOptions.script.empty();
    int status = 0;
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    auto lastFrame = start;
    auto lastPausedRedraw = start - std::chrono::seconds(1);
    while (true) {
        if (mOptions.frames && frames >= *mOptions.frames)
            break;
        if (endAt && mEngine->GetClock().unscaledTime >= *endAt - 1e-9)
            break;
        if (sPictures.runner && !sPictures.runner->PollEvents())
            break;
        if (realTime && mEngine->ApplicationPaused()) {
            // Out of focus or minimised the game stands still, as a phone app in the background does;
            // the window keeps its picture and the pacing starts afresh on return, with no catching up.
            // A scripted run goes on stepping as headless does, or its resume step would never come due.
            // Twice a second is enough to keep a covered-up window's picture, and costs next to nothing.
            mAudio->SetAppPaused(true);
            const auto now = std::chrono::steady_clock::now();
            if (now - lastPausedRedraw >= std::chrono::milliseconds(500)) {
                sPictures.runner->Redraw();
                sPictures.runner->Present();
                lastPausedRedraw = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            lastFrame = std::chrono::steady_clock::now();
            continue;
        }
        bool quit = false;
        for (const ScriptStep* s : mScript.TakeDue(mEngine->GetClock().unscaledTime)) {
            if (!ApplyStep(*s, error, quit)) {
                std::fprintf(stderr, "boatgame: %s: %s\n", mOptions.script.c_str(), error.c_str());
                status = 2;
                break;
            }
        }
        if (status != 0)
            break;
        const auto frameStart = std::chrono::steady_clock::now();
        double frameTime = dt;
        if (realTime && frames > 0)
            frameTime = std::max(1e-4, std::chrono::duration<double>(frameStart - lastFrame).count());
        lastFrame = frameStart;
        // A replay steps the frames its recording had.
        if (std::optional<double> recorded = mScript.NextFrameTime())
            frameTime = *recorded;
        if (mAutopilot)
            mAutopilot->BeforeFrame(float(frameTime));
        if (mRecorder)
            mRecorder->BeginFrame(mEngine->GetClock().unscaledTime, frameTime);
        mEngine->Frame(frameTime);
        if (mRecorder)
            mRecorder->EndFrame();
        ++frames;
        for (auto& path : mPendingDumps)
            WriteDumpTo(path);
        mPendingDumps.clear();
        for (auto& path : sPictures.pendingShots)
            takeShot(path);
        sPictures.pendingShots.clear();
        if (!mLoadFailures.empty()) {
            // Without a player (headless or scripted) the run has failed; a player is told and sent back.
            for (auto& f : mLoadFailures) {
                if (realTime)
                    mLoadNotice.Handle(f, *mEngine);
                else
                    std::fprintf(stderr, "boatgame: %s\n", f.error.c_str());
            }
            mLoadFailures.clear();
            if (!realTime) {
                status = 1;
                break;
            }
        }
        mLoadNotice.AfterFrame(*mEngine);
        if (sPictures.runner)
            sPictures.runner->Present();
        if (quit || mEngine->QuitRequested())
            break;
        if (realTime) {
            // The display's refresh paces the frames when vsync works; else at most --fps frames a second.
            // A late frame is not made up for.
            if (!sPictures.runner->DisplayPaces())
                std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(dt));
        } else if (paced) {
            auto due = start + std::chrono::duration<double>(double(frames) * dt);
            std::this_thread::sleep_until(due);
        } else if (mWeb->InFlight()) {
            // Headless frames keep to the clock while the network is busy, so its answers come as a player sees them.
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(dt));
        }
    }
    if (!mOptions.screenshot.empty() && sPictures.runner) {
        sPictures.runner->Redraw(); // the last frame was shown; draw the final state again to read it back
        takeShot(mOptions.screenshot);
    }
    if (!mOptions.dump.empty())
        WriteDumpTo(mOptions.dump);
    FinishRecording();
    if (mRecorder) {
        std::string why;
        if (!mRecorder->Close(why)) {
            std::fprintf(stderr, "boatgame: %s\n", why.c_str());
            mRecordingFailed = true;
        }
        sInput->input.SetObserver(nullptr);
    }
    // A dump, screenshot or recording that was asked for and could not be written fails the run.
    return status != 0 ? status : (sPictures.failed || mDumpFailed || mRecordingFailed) ? 1 : 0;
}
