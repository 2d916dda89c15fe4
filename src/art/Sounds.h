// The game's sound clips, made by code, mono 16-bit, deterministic (seeded noise). Names to put in a
// source's clip field or a SoundManager field:
//   "engine"   the boat's engine, a loop (pitch 0.3 idles, 1 is full throttle)
//   "horn"     two-tone air horn, 1.5 s plus its echo
//   "blast"    crash: boom, crackle and rumble, about 2.8 s
//   "gameover" end-of-run jingle: falling soft keys onto a C major chord, about 2.4 s
//   "coin"     two bell notes, 0.5 s
//   "splash"   something falling into the water, 1 s
//   "ambience" the sea, a 9.6 s loop
//   "radio"    calypso music for a radio on the dock, an 8 s loop
#pragma once

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

namespace eng {
class AudioSystem;
}

namespace art {

constexpr int cSoundRate = 44100;

// The names MakeSound knows, in a fixed order.
const std::vector<std::string>& SoundNames();
// The clip of that name; an empty clip for a name it does not know.
eng::AudioClip MakeSound(const std::string& inName);
// Registers every clip with the mixer, each made on its first use.
void RegisterSounds(eng::AudioSystem& ioAudio);

// The engine loop's firing rate at pitch 1 (full throttle); pitch 0.3 idles at 0.3 of it.
double EngineFiringHz();

} // namespace art
