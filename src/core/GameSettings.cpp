// Reads with defaults, writes only on change, and the values handed to the mixer and the window.
#include "core/GameSettings.h"

#include "core/AppServices.h"
#include "core/PlayerPrefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/FullScreen.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace GameSettings {
namespace {

int ClampPercent(int inValue) { return std::clamp(inValue, 0, 100); }

int ReadPercent(const char* inKey)
{
    const eng::Store::IntRead r = PlayerPrefs::ReadInt(inKey);
    return r.state == eng::Store::IntState::Int ? ClampPercent(r.value) : cDefaultVolume;
}

void WriteIfChanged(const char* inKey, int inValue, int inReadsNow)
{
    // A value the player did not change stays unwritten, whatever (or nothing) the store holds for it.
    if (inValue != inReadsNow)
        PlayerPrefs::SetInt(inKey, inValue);
}

} // namespace

int EffectsVolume() { return ReadPercent(sEffectsVolumeKey); }
int MusicVolume() { return ReadPercent(sMusicVolumeKey); }

bool FullScreen()
{
    // Only 0 and 1 are choices; anything else is not one the player made.
    const eng::Store::IntRead r = PlayerPrefs::ReadInt(sFullScreenKey);
    if (r.state != eng::Store::IntState::Int || (r.value != 0 && r.value != 1))
        return cDefaultFullScreen;
    return r.value == 1;
}

void SetEffectsVolume(int inPercent)
{
    WriteIfChanged(sEffectsVolumeKey, ClampPercent(inPercent), EffectsVolume());
    ApplyAudio();
}

void SetMusicVolume(int inPercent)
{
    WriteIfChanged(sMusicVolumeKey, ClampPercent(inPercent), MusicVolume());
    ApplyAudio();
}

bool SetFullScreen(bool inOn)
{
    eng::FullScreenSwitch* window = AppServices::fullScreen;
    if (window && !window->SetFullScreen(inOn)) {
        eng::Debug::LogError(std::string("Settings: the window could not switch ")
            + (inOn ? "to full screen" : "back from full screen") + "; the choice is kept as it was");
        return false;
    }
    WriteIfChanged(sFullScreenKey, inOn ? 1 : 0, FullScreen() ? 1 : 0);
    return true;
}

bool ToggleFullScreen()
{
    const eng::FullScreenSwitch* window = AppServices::fullScreen;
    return SetFullScreen(!(window ? window->IsFullScreen() : FullScreen()));
}

void ApplyAudio()
{
    if (eng::AudioSystem* audio = eng::AudioSystem::TryGet()) {
        audio->SetGroupVolume(eng::AudioGroup::Effects, float(EffectsVolume()) / 100.0f);
        audio->SetGroupVolume(eng::AudioGroup::Music, float(MusicVolume()) / 100.0f);
    }
}

void ApplyFullScreen()
{
    eng::FullScreenSwitch* window = AppServices::fullScreen;
    if (window && FullScreen() && !window->SetFullScreen(true))
        eng::Debug::LogError("Settings: the window could not switch to full screen; it stays a window");
}

} // namespace GameSettings
