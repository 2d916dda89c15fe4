// The level's heads-up display: the pause, level-complete and level-fail panels, the button dispatch, the
// end-of-run rewards and the interstitial after a result.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

#include <string>

class InGameUI : public eng::Behaviour {
public:
    static inline eng::Ref<InGameUI> instance; // set when it starts

    // Where "LC_Next" leads: back to the boat selection, to spend the coins just earned.
    static constexpr const char* cNextScene = "Upgrade";

    eng::Ref<eng::GameObject> PausePopUp;
    eng::Ref<eng::GameObject> LC_PopUp;
    eng::Ref<eng::GameObject> LF_PopUp;
    eng::Ref<eng::Text> LC_Coins; // big-fish reward
    eng::Ref<eng::Text> LC_Distance; // time bonus (seconds left)
    eng::Ref<eng::Text> LC_FISHCOINS; // fish reward
    eng::Ref<eng::Text> LC_CollectedCoinsINLevel; // total earned in the level
    eng::Ref<eng::Text> LF_Coins; // fish reward
    eng::Ref<eng::Text> LF_CollectedCoinsINLevel; // total earned in the level
    eng::Ref<eng::Text> Time_text; // countdown line, written by LevelManager
    eng::Ref<eng::Text> star_text; // fish progress line, written by Fishing_Operation
    eng::Ref<eng::GameObject> CollectFish_Btn; // shown at a fishing spot, hidden by the haul
    eng::Ref<eng::Text> FishCollectText; // message line of the fishing and the shark catches
    int CollectedCoinsINLEVEL = 0; // coins earned in this run, set when it ends

    void Start() override;
    // Focus lost or window minimised during play: the pause panel opens as "Pause" would.
    void OnApplicationPause(bool inPaused) override;

    void OnLevelComplete();
    void OnLevelFail();
    // A result panel is open: this scene's run has ended. Unlike the shared end flag, which the result buttons
    // clear for the next level while this scene still runs to the end of its frame, the panel stays.
    bool RunEnded() const;
    void OnClick(std::string str);
    void AnchorDown();
    void AnchorUp();
    void ShowAds();

private:
    // All game sound on or off, and the choice kept for the next run.
    static void ToggleSound();
    static void LeaveTo(const std::string& inScene);
    static void ReloadLevel();
    static void EndRunFlagCleared();
    static void PayCoins(int inReward);
    // True, and reported, when this scene's run has ended already: it is paid and shown once.
    bool EndedBefore(const char* inWhat) const;
};
