// A small level for the behaviour tests: the fixture scene "LevelFixture" (eight boats, the follow camera,
// the display with its panels, the net, the sound manager) in a running game world.
#pragma once

#include "../core/CoreWorld.h"

#include "core/GameManager.h"
#include "level/Fishing_Operation.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "level/SharkCatchNet.h"
#include "level/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

std::filesystem::path LevelAssets();

class LevelTest : public ::testing::Test {
protected:
    static constexpr double cDt = 1.0 / 60.0;

    LevelTest();
    ~LevelTest() override;

    // Loads the fixture scene; its objects start on the next frame.
    void Load(const std::string& inScene = "LevelFixture");
    // Loads and runs the first frame.
    void Start(const std::string& inScene = "LevelFixture");
    void Frames(int inFrames = 1) { world->Frames(inFrames, cDt); }
    // Frames until game time has advanced by inSeconds.
    void Play(double inSeconds);
    double GameTime() { return world->Engine().GetClock().time; }

    // Any object of the loaded scene by path, active or not.
    eng::GameObject* Object(const std::string& inPath);
    template <class T> T* Get(const std::string& inPath)
    {
        eng::GameObject* o = Object(inPath);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& inPath);
    bool Shown(const std::string& inPath);

    GameManager* Profile() { return GameManager::Instance(); }
    LevelManager* Level() { return Get<LevelManager>("LevelManager"); }
    InGameUI* Ui() { return Get<InGameUI>("InGameUI"); }
    Fishing_Operation* Fishing() { return Get<Fishing_Operation>("Fishing_Operation"); }
    SharkCatchNet* Net() { return Get<SharkCatchNet>("SharkNet"); }

    // The one-shots asked of the main camera's source since the last call, as "clip@volume".
    std::vector<std::string> CameraOneShots();

    eng::MemoryStore store;
    std::unique_ptr<World> world;
};
