// A level scene in a game world of its own, with the services a level reaches as the app sets them up (no
// sound, no ads, a store in memory).
#pragma once

#include "TestWorld.h"

#include "core/AppServices.h"
#include "core/GlobalVariables.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

// The world a level runs in: the chosen boat and the screen size as the app would give them.
struct LevelWorld {
    eng::MemoryStore store;
    std::unique_ptr<eng::Ads> ads = eng::CreateAds("none", [](const std::string&) {});
    std::unique_ptr<TestWorld> world;

    explicit LevelWorld(int inBoat, int inScreenWidth = 1280, int inScreenHeight = 720)
    {
        GlobalVariables::ResetToDefaults();
        GlobalVariables::iCurrentLevel = 1;
        GlobalVariables::i_CurrentTrainSelected = inBoat;
        TestWorldSettings settings;
        settings.engine.assetsRoot = std::string(BOATGAME_SOURCE_DIR) + "/assets";
        settings.engine.screenWidth = inScreenWidth;
        settings.engine.screenHeight = inScreenHeight;
        settings.input = true;
        settings.physics = true;
        settings.tweens = true;
        settings.store = &store;
        world = std::make_unique<TestWorld>(settings);
        AppServices::ads = ads.get();
    }
    ~LevelWorld()
    {
        world.reset();
        AppServices::ads = nullptr;
    }
    bool Load(const std::string& inScene = "Level1") { return world->Engine().GetScenes().LoadSceneNow(inScene); }
    void Frames(int inCount) { world->Frames(inCount); }
    std::vector<eng::Button*> Buttons()
    {
        std::vector<eng::Button*> out;
        world->Engine().ForEachObject(
            [&](eng::GameObject& o) {
                for (eng::Button* b : o.GetComponents<eng::Button>())
                    out.push_back(b);
                return true;
            },
            true);
        return out;
    }
    // By path, switched off or not.
    eng::GameObject* Object(const std::string& inPath)
    {
        eng::GameObject* found = nullptr;
        world->Engine().ForEachObject(
            [&](eng::GameObject& o) {
                if (o.Path() == inPath)
                    found = &o;
                return found == nullptr;
            },
            true);
        return found;
    }
    std::string LastLog() const { return world->Log().empty() ? "" : world->Log().back(); }
};
