// One-time advertising SDK set-up at app start, the player's sound choice applied, and app pause/resume
// passed on to the SDK.
#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

class MyAppStart : public eng::Behaviour {
public:
    static std::string appKey; // build setting
    static inline bool isInit = false;

    // The player's sound choice, kept under a key of its own and written only when the player makes it, so a
    // fresh install's store holds nothing of it.
    static constexpr const char* sSoundOnKey = "SoundOn";
    // On unless the player has switched it off.
    static bool IsSoundOn();
    // Sets the mixer's master volume from the stored choice.
    static void ApplySoundSetting();
    // The player's switch (the pause panel's and the settings page's): flips, stores and applies the choice.
    static void ToggleSound();

    void Start() override;
    void OnApplicationPause(bool inPaused) override;
};
