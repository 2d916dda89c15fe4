// Values through GameSettings, so the panel stores only what the player changes.
#include "menus/SettingsPanel.h"

#include "core/AppServices.h"
#include "core/GameSettings.h"
#include "platform/base/FullScreen.h"
#include "platform/base/Report.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

#include <algorithm>
#include <cmath>

bool VolumeSlider::Known() const
{
    if (channel == "effects" || channel == "music")
        return true;
    base::ReportOnce("volume slider " + gameObject()->Path(),
        "VolumeSlider " + gameObject()->Path() + ": no volume named \"" + channel + "\" (effects or music)");
    return false;
}

int VolumeSlider::Value() const
{
    if (!Known())
        return GameSettings::cDefaultVolume;
    return channel == "music" ? GameSettings::MusicVolume() : GameSettings::EffectsVolume();
}

void VolumeSlider::Set(int inPercent)
{
    if (!Known())
        return;
    if (channel == "music")
        GameSettings::SetMusicVolume(inPercent);
    else
        GameSettings::SetEffectsVolume(inPercent);
}

int VolumeSlider::ValueAt(float inScreenX) const
{
    const eng::RectTransform* rt = gameObject()->GetComponent<eng::RectTransform>();
    if (!rt)
        return Value();
    const eng::Rect r = rt->ScreenRect();
    if (!(r.width() > 0.0f))
        return Value();
    const float t = std::clamp((inScreenX - r.min.x) / r.width(), 0.0f, 1.0f);
    return int(std::lround(t * 100.0f));
}

void VolumeSlider::OnPointerDown(const eng::PointerEventData& inData)
{
    if (IsActiveAndEnabled())
        Set(ValueAt(inData.position.x));
}

void VolumeSlider::OnDrag(const eng::PointerEventData& inData)
{
    if (IsActiveAndEnabled())
        Set(ValueAt(inData.position.x));
}

void VolumeSlider::LateUpdate()
{
    const int v = Value();
    // The knob stays on the track at both ends.
    if (eng::RectTransform* k = knob.Get())
        if (const eng::RectTransform* rt = gameObject()->GetComponent<eng::RectTransform>())
            k->anchoredPosition.x = (float(v) / 100.0f - 0.5f) * std::max(0.0f, rt->rect().width() - k->rect().width());
    if (eng::Image* f = fill.Get())
        f->SetFillAmount(float(v) / 100.0f);
    if (eng::Text* t = valueText.Get())
        t->text = std::to_string(v) + "%";
}

void SettingsPanel::Open() { gameObject()->SetActive(true); }

void SettingsPanel::Close() { gameObject()->SetActive(false); }

void SettingsPanel::ToggleFullScreen()
{
    GameSettings::ToggleFullScreen();
    Show();
}

void SettingsPanel::OnEnable() { Show(); }

void SettingsPanel::Update() { Show(); }

void SettingsPanel::Show()
{
    // What the window shows (F11 may have switched it meanwhile); without a window, the stored choice.
    const eng::FullScreenSwitch* window = AppServices::fullScreen;
    const bool on = window ? window->IsFullScreen() : GameSettings::FullScreen();
    if (eng::Text* t = fullScreenText.Get())
        t->text = on ? "ON" : "OFF";
}

ENG_REFLECT(VolumeSlider, eng::Behaviour)
{
    r.Field("channel", &VolumeSlider::channel)
        .Field("knob", &VolumeSlider::knob)
        .Field("valueText", &VolumeSlider::valueText)
        .Field("fill", &VolumeSlider::fill)
        .Field("step", &VolumeSlider::step);
    r.Method("Down", &VolumeSlider::Down).Method("Up", &VolumeSlider::Up);
}

ENG_REFLECT(SettingsPanel, eng::Behaviour)
{
    r.Field("fullScreenText", &SettingsPanel::fullScreenText);
    r.Method("Open", &SettingsPanel::Open)
        .Method("Close", &SettingsPanel::Close)
        .Method("ToggleFullScreen", &SettingsPanel::ToggleFullScreen);
}
