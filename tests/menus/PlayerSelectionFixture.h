// A boat-selection screen built in a few lines for behaviour tests: eight boats with their camera anchors, the
// selection camera, every button, text and popup the controller refers to, a profile, the test ad backend,
// and a small assets folder whose "Menu", "Loading" and "LevelSelection" scenes only say who they are.
#pragma once

#include "core/GameManager.h"
#include "menus/PlayerSelectionCamera.h"
#include "menus/PlayerSelectionHandler.h"
#include "menus/SelectionPlayerScript.h"
#include "platform/ads/Ads.h"
#include "platform/store/MemoryStore.h"

#include "TestWorld.h"

#include <memory>
#include <string>
#include <vector>

// What a fresh process holds: the game's globals, the screen's banner flag, the feed's values.
void ResetSelectionProcessState();

struct SelectionScreen {
    PlayerSelectionHandler* handler = nullptr;
    PlayerSelectionCamera* camera = nullptr;
    std::vector<SelectionPlayerScript*> boats;
    eng::GameObject* left = nullptr;
    eng::GameObject* right = nullptr;
    eng::GameObject* buy = nullptr;
    eng::GameObject* play = nullptr;
    eng::GameObject* lock = nullptr;
    eng::GameObject* nec = nullptr;
    eng::GameObject* share = nullptr;
    eng::GameObject* rate = nullptr;
    eng::GameObject* reward = nullptr;
    eng::GameObject* offer = nullptr;
    eng::GameObject* youtube = nullptr;
    eng::GameObject* download = nullptr;
    eng::Text* coins = nullptr;
    eng::Text* cost = nullptr;
    eng::Text* name = nullptr;
    eng::Text* rateText = nullptr;
};

class SelectionWorld {
public:
    static constexpr int cBoats = 8;
    static inline const std::vector<int> cPrices = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000};

    // inStore outlives the world, so a second world on the same store is the next visit of a later run.
    explicit SelectionWorld(eng::Store& ioStore, int inScreenWidth = 1280, int inScreenHeight = 720);
    ~SelectionWorld();

    TestWorld& W() { return *mWorld; }
    eng::Ads& Ads() { return *mAds; }

    // A profile that has played before, with inCoins and the ownership string inTrains.
    GameManager* Profile(int inCoins, const std::string& inTrains = "1#0#0#0#0#0#0#0");
    // The screen, opened (enabled) once every reference is set, as a scene load does.
    SelectionScreen Open();

    // Presses the screen's button of that name: the dispatch runs 0.25 s later.
    void Click(const std::string& inName) { mScreen.handler->OnClick(inName); }
    // Frames until the clicks pressed so far have taken effect.
    void Settle() { mWorld->RunUntil(mWorld->Now() + 0.3); }

    std::string Scene() const;
    static bool Shown(const eng::GameObject* inPart) { return inPart && inPart->activeInHierarchy(); }

private:
    std::unique_ptr<eng::Ads> mAds;
    std::unique_ptr<TestWorld> mWorld;
    SelectionScreen mScreen;
};
