// The level's set-up and countdown: activates the chosen boat and the follow camera, counts the level's time
// down on the heads-up display and fails the run when it runs out.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

#include <vector>

class LevelManager : public eng::Behaviour {
public:
    static inline eng::Ref<LevelManager> instance; // set when it starts

    // One boat object per boat of the game, indexed like GlobalVariables::i_CurrentTrainSelected.
    std::vector<eng::Ref<eng::GameObject>> Ships;
    eng::Ref<eng::Image> GreenBar; // fishing progress bar; may be empty
    int TargetFishCollection = 5; // kilograms needed before the end point completes the level
    int LevelTime = 150; // seconds allowed
    int start_time = 0; // whole seconds of game time when the level started
    int min = 0; // remaining time, minutes
    int sec = 0; // remaining time, seconds of the minute
    int temp_time = 0; // remaining time in whole seconds

    void Start() override;
    void Update() override;

private:
    void ActivateChosenBoat();
    void SwitchOnFollowCamera();
    void ShowTime();

    bool mRunEnded = false; // this scene's run has ended, whatever the shared flag says since
};
