// The player's profile: coins and boat ownership, loaded from the store; the one object that outlives every scene.
#pragma once

#include "core/GlobalVariables.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

#include <string>
#include <vector>

class GameManager : public eng::Behaviour {
public:
    int totalCoins = 0;
    int bestDistance = 0;
    bool isGameOver = false;
    std::vector<std::string> TRAINS;
    std::string downloadNow_texture; // name of the downloaded cross-promotion picture; empty until one arrives
    bool isMusicPause = false;
    bool isSoundPause = false;

    // The registered profile; looks one up (and registers it) when none is registered or it is gone.
    static GameManager* Instance();

    void Awake() override;

    void SetCurrentValueToDB(int pIndex, GAME_STATE _gState);
    void RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState);
    void MainMenu() { }

    // The ownership string as stored (entries joined by "#").
    const std::string& OwnershipString() const { return allTrainIDs; }

private:
    void LoadProfile();
    void ReadOwnership();
    static std::vector<std::string> FreshOwnership(); // boat 0 owned, every other boat not
    void BuildOwnershipString();

    static inline eng::Ref<GameManager> _instance;
    std::string allTrainIDs;
    std::vector<std::string> currentTrainIDs;
    eng::Ref<eng::Transform> myTransform;
};
