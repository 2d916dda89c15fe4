// The picture on the sound button: a speaker with waves while the game's sound is on, crossed out while it
// is off (the master volume at 0, as the stored choice leaves it from the last run).
#pragma once

#include "platform/engine/Behaviour.h"

#include <string>

class SoundButtonIcon : public eng::Behaviour {
public:
    std::string onSprite = "icon_sound";
    std::string offSprite = "icon_sound_off";

    void OnEnable() override;
    void Update() override;
    // For a sound button of its own (the menu's settings page): switches the game's sound as "pSound" does.
    void Toggle();

private:
    void Show();
};
