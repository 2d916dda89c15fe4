// The player's settings beyond the sound switch: the effects and music volumes and full screen. Each has a
// key of its own and is written only when the player changes it, so a fresh install's store holds none of
// them. A stored value out of range is clamped; one that is no whole number reads as the default.
#pragma once

namespace GameSettings {

inline constexpr const char* sEffectsVolumeKey = "EffectsVolume"; // int 0..100, percent
inline constexpr const char* sMusicVolumeKey = "MusicVolume"; // int 0..100, percent
inline constexpr const char* sFullScreenKey = "FullScreen"; // int 0 (a window) or 1
inline constexpr int cDefaultVolume = 100;
inline constexpr bool cDefaultFullScreen = false;

int EffectsVolume();
int MusicVolume();
bool FullScreen();

// Clamp to 0..100, store when different from what reads now, and apply to the mixer.
void SetEffectsVolume(int inPercent);
void SetMusicVolume(int inPercent);
// Switches the window (AppServices::fullScreen) and stores the choice once the window took it; false (the
// choice unchanged, logged) when the system refused.
bool SetFullScreen(bool inOn);
// F11 and the settings page's switch: the other of what the window shows.
bool ToggleFullScreen();

// The stored volumes to the mixer's groups: effects to the event sounds, music to the lasting loops.
void ApplyAudio();
// The stored choice to the window at start (a headless run only records it).
void ApplyFullScreen();

} // namespace GameSettings
