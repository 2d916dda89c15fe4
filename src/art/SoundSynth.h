// Building blocks of the game's sounds made by code: seeded noise, filters, a small room, voices that keep
// running state a sample at a time, and the last step that turns a wave into a clip.
#pragma once

#include "art/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace art::synth {

constexpr double cPi = std::numbers::pi;
constexpr double cRate = cSoundRate;
using Wave = std::vector<float>;

// Small seeded generator, so the noise is the same on every machine and standard library.
class Noise {
public:
    explicit Noise(uint64_t inSeed)
        : mState(inSeed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    float Next() // -1..1
    {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        uint64_t v = mState * 0x2545F4914F6CDD1Dull;
        return float(double(v >> 11) / double(1ull << 53) * 2.0 - 1.0);
    }
    float Unit() { return 0.5f * (Next() + 1.0f); } // 0..1

private:
    uint64_t mState;
};

Wave WhiteNoise(size_t inCount, uint64_t inSeed);

// RBJ biquad; inLoop runs it round the buffer twice so the output wraps seamlessly.
struct Biquad {
    double b0, b1, b2, a1, a2;

    static Biquad LowPass(double inHz, double inQ)
    {
        double w = 2 * cPi * inHz / cRate, c = std::cos(w), a = std::sin(w) / (2 * inQ), n = 1 + a;
        return {(1 - c) / 2 / n, (1 - c) / n, (1 - c) / 2 / n, -2 * c / n, (1 - a) / n};
    }
    static Biquad HighPass(double inHz, double inQ)
    {
        double w = 2 * cPi * inHz / cRate, c = std::cos(w), a = std::sin(w) / (2 * inQ), n = 1 + a;
        return {(1 + c) / 2 / n, -(1 + c) / n, (1 + c) / 2 / n, -2 * c / n, (1 - a) / n};
    }
    static Biquad BandPass(double inHz, double inQ) // 0 dB at the centre
    {
        double w = 2 * cPi * inHz / cRate, c = std::cos(w), a = std::sin(w) / (2 * inQ), n = 1 + a;
        return {a / n, 0, -a / n, -2 * c / n, (1 - a) / n};
    }

    void Run(Wave& ioWave, bool inLoop) const
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Wave out(ioWave.size());
        for (int pass = 0; pass < (inLoop ? 2 : 1); ++pass)
            for (size_t i = 0; i < ioWave.size(); ++i) {
                double x = ioWave[i];
                double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = float(y);
            }
        ioWave = std::move(out);
    }
};

void Mix(Wave& ioInto, const Wave& inFrom, float inGain);

// Gentle saturation for warmth, then scaled so the loudest sample sits at inPeak.
eng::AudioClip Finish(Wave inWave, float inPeak, float inDrive, bool inFadeOut);

inline size_t Samples(double inSeconds) { return size_t(std::lround(inSeconds * cRate)); }

// Eases the last inSeconds of a sound down to silence, so what rings on is never cut off.
void FadeOut(Wave& ioWave, double inSeconds);

// A small room: four feedback combs in parallel, then two all-passes (Schroeder). inDecay is the time a
// sound takes to fall by 60 dB; inWet how much of the room is heard. The wave grows by inTail seconds,
// or, for a loop, the room's tail wraps round to its start (run twice round).
void Reverb(Wave& ioWave, double inDecay, float inWet, double inTail, bool inLoop);

// Adds inVoice() for inSeconds from inStart, one call a sample in order (so a voice may keep running
// state). In a loop what runs past the end wraps round to the start, so the last notes ring into the
// first; otherwise it is cut at the end.
template <class Voice> void AddAt(Wave& ioWave, double inStart, double inSeconds, bool inLoop, Voice&& inVoice)
{
    const size_t from = Samples(inStart), n = ioWave.size();
    if (n == 0 || (!inLoop && from >= n))
        return;
    const size_t length = std::min(Samples(inSeconds), inLoop ? n : n - from);
    for (size_t k = 0; k < length; ++k)
        ioWave[(from + k) % n] += float(inVoice());
}

// A sine and cosine that turn by a fixed step each sample: the many notes of the music cost a multiply
// a sample instead of a sine.
struct Rotor {
    double c = 1.0, s = 0.0, stepC, stepS;
    explicit Rotor(double inHz)
        : stepC(std::cos(2 * cPi * inHz / cRate))
        , stepS(std::sin(2 * cPi * inHz / cRate))
    {
    }
    void Next()
    {
        const double nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
    }
};

// exp(-t / inSeconds), one sample further each call.
struct Fall {
    double value = 1.0, factor;
    explicit Fall(double inSeconds)
        : factor(std::exp(-1.0 / (inSeconds * cRate)))
    {
    }
    double Next()
    {
        const double v = value;
        value *= factor;
        return v;
    }
};

// min(1, t / inSeconds), one sample further each call.
struct Rise {
    double value = 0.0, step;
    explicit Rise(double inSeconds)
        : step(1.0 / (inSeconds * cRate))
    {
    }
    double Next()
    {
        const double v = value;
        value = std::min(1.0, value + step);
        return v;
    }
};

// A soft electric-piano note (two-operator FM): the brightness of the strike fades faster than the note.
void AddKeys(Wave& ioWave, double inHz, double inStart, double inDecay, float inGain, bool inLoop = false);

// A steel pan note: the fundamental with its octave and the twelfth, which fade sooner, and a ringing decay.
void AddPan(Wave& ioWave, double inHz, double inStart, double inDecay, float inGain, bool inLoop);

inline double NoteHz(int inMidi) { return 440.0 * std::pow(2.0, (inMidi - 69) / 12.0); }

} // namespace art::synth
