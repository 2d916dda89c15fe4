// The settings panel the menu and the pause panel share: the sound switch (SoundButtonIcon), a slider for
// the effects volume and one for the music volume, the full-screen switch and a close button.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

// A volume slider on its track: a finger or the mouse sets the value by where it is along the track, the
// panel's - and + buttons (and the keyboard or a gamepad through them) step it. The knob and the percentage
// show the stored value, whoever changed it.
class VolumeSlider : public eng::Behaviour, public eng::PointerHandler {
public:
    std::string channel = "effects"; // "effects" or "music"
    eng::Ref<eng::RectTransform> knob; // a child anchored at the track's centre
    eng::Ref<eng::Text> valueText;
    eng::Ref<eng::Image> fill; // the bar's filled part, as long as the value
    int step = 10;

    int Value() const;
    void Set(int inPercent);
    void Down() { Set(Value() - step); }
    void Up() { Set(Value() + step); }
    // The percentage of a screen x for the track's current rect (0 at its left end, 100 at its right).
    int ValueAt(float inScreenX) const;

    void OnPointerDown(const eng::PointerEventData& inData) override;
    void OnDrag(const eng::PointerEventData& inData) override;
    // Its - and + buttons take the arrows' focus instead.
    bool TakesArrows() const override { return false; }
    void LateUpdate() override;

private:
    bool Known() const;
};

class SettingsPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> fullScreenText; // "ON" or "OFF"

    void Open();
    void Close();
    void ToggleFullScreen();

    void OnEnable() override;
    void Update() override;

private:
    void Show();
};
