// The behaviour-test world and the reset of process-wide game state.
#include "CoreWorld.h"

#include "BuildConfig.h"
#include "core/AppServices.h"
#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "core/MyAppStart.h"
#include "core/Splash.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

// Builds the small game that behaviour tests drive and puts global game state back to its starting
// values. The constructor joins an ad backend, a TestWorld and a render hook, then publishes the
// backend through AppServices; the frame and log methods forward to that TestWorld. A World does
// not reset the globals itself, so callers run ResetProcessState before building one.
void ResetProcessState()
{
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    MyAppStart::isInit = false;
    Splash::directScene.clear();
}

std::filesystem::path GameAssets() { return std::filesystem::path(BOATGAME_SOURCE_DIR) / "assets"; }

World::World(eng::Store& ioStore, const std::filesystem::path& inAssets)
{
    mAds = eng::CreateAds("test", [this](const std::string& inLine) { adsLog.push_back(inLine); });
    TestWorldSettings settings;
    settings.engine.assetsRoot = inAssets;
    settings.tweens = true;
    settings.store = &ioStore;
    mWorld = std::make_unique<TestWorld>(settings);
    mEngine = &mWorld->Engine();
    // The hook is a member of this World, so the engine calls back into onRender during its render
    // phase.
    mWorld->AddService(mRenderHook);
    // The app pumps the ad backend once a frame, outside the engine.
    mWorld->beforeFrame = [this] { mAds->Update(Now()); };
    AppServices::ads = mAds.get();
}

World::~World()
{
    // Objects go before the services they may call.
    mWorld.reset();
    // The engine is gone with mWorld, so Engine(), Now() and Scene() must not be used from here
    // on.
    mEngine = nullptr;
    // Cleared before mAds is destroyed as a member, so the global never points at a dead backend.
    AppServices::ads = nullptr;
}

void World::Frames(int inFrames, double inFrameTime) { mWorld->Frames(inFrames, inFrameTime); }

void World::RunUntil(double inTime, double inFrameTime) { mWorld->RunUntil(inTime, inFrameTime); }

bool World::FramesUntil(const std::function<bool()>& inDone, int inMaxFrames, double inFrameTime)
{
    return mWorld->FramesUntil(inDone, inMaxFrames, inFrameTime);
}

std::string World::Scene() const { return mEngine->GetScenes().GetActiveSceneName(); }

int World::CountLine(const std::string& inExactLine) const { return mWorld->CountLine(inExactLine); }

int World::CountContaining(const std::string& inPart) const { return mWorld->CountContaining(inPart); }

std::vector<std::string> World::RecordedAdCalls() const
{
    std::vector<std::string> out;
    // A record with an empty detail gives the call alone, with no trailing space.
    for (auto& r : mAds->Records())
        out.push_back(r.detail.empty() ? r.call : r.call + " " + r.detail);
    return out;
}

GameManager* World::MakeProfile(const std::string& inName)
{
    return eng::GameObject::Create(inName)->AddComponent<GameManager>();
}

ENG_REFLECT(FrameAction, eng::Behaviour) { }
