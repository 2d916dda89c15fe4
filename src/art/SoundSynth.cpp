// Building blocks of the game's sounds: noise, mixing, the last step to a clip, a small room and two voices.
#include "art/SoundSynth.h"

namespace art::synth {

Wave WhiteNoise(size_t inCount, uint64_t inSeed)
{
    Noise n(inSeed);
    Wave w(inCount);
    for (float& s : w)
        s = n.Next();
    return w;
}

void Mix(Wave& ioInto, const Wave& inFrom, float inGain)
{
    for (size_t i = 0; i < ioInto.size() && i < inFrom.size(); ++i)
        ioInto[i] += inFrom[i] * inGain;
}

eng::AudioClip Finish(Wave inWave, float inPeak, float inDrive, bool inFadeOut)
{
    float peak = 0.0f;
    for (float s : inWave)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0f && inDrive > 0.0f) {
        for (float& s : inWave)
            s = std::tanh(inDrive * s / peak);
        peak = 0.0f;
        for (float s : inWave)
            peak = std::max(peak, std::abs(s));
    }
    if (!inFadeOut && inWave.size() > 2) {
        // A loop starts at its gentlest upward zero crossing, so starting it from silence does not click;
        // turned round like this it stays seamless.
        size_t best = 0;
        float bestStep = 1e30f;
        for (size_t i = 1; i < inWave.size(); ++i)
            if (inWave[i - 1] <= 0.0f && inWave[i] > 0.0f) {
                const float step = inWave[i] - inWave[i - 1];
                if (step < bestStep) {
                    bestStep = step;
                    best = i;
                }
            }
        std::rotate(inWave.begin(), inWave.begin() + std::ptrdiff_t(best), inWave.end());
    }
    if (inFadeOut) {
        // The last 10 ms go to zero, so a one-shot never ends on a click.
        size_t fade = std::min(inWave.size(), size_t(cRate * 0.01));
        for (size_t i = 0; i < fade; ++i)
            inWave[inWave.size() - 1 - i] *= float(i) / float(fade);
    }
    eng::AudioClip clip;
    clip.sampleRate = cSoundRate;
    clip.samples.resize(inWave.size());
    float gain = peak > 0.0f ? inPeak / peak : 0.0f;
    for (size_t i = 0; i < inWave.size(); ++i)
        clip.samples[i] = int16_t(std::lround(std::clamp(inWave[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return clip;
}

void FadeOut(Wave& ioWave, double inSeconds)
{
    const size_t fade = std::min(ioWave.size(), Samples(inSeconds));
    for (size_t i = 0; i < fade; ++i)
        ioWave[ioWave.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(cPi * double(i) / double(fade)));
}

void Reverb(Wave& ioWave, double inDecay, float inWet, double inTail, bool inLoop)
{
    if (!inLoop)
        ioWave.resize(ioWave.size() + Samples(inTail), 0.0f);
    const size_t n = ioWave.size();
    const double combMs[] = {29.7, 37.1, 41.1, 43.7};
    Wave room(n, 0.0f);
    for (double ms : combMs) {
        const size_t d = Samples(ms / 1000.0);
        const double g = std::pow(10.0, -3.0 * (ms / 1000.0) / inDecay);
        Wave line(n, 0.0f);
        double damp = 0.0; // a little darker with every pass round the comb
        for (int pass = 0; pass < (inLoop ? 2 : 1); ++pass)
            for (size_t i = 0; i < n; ++i) {
                const size_t from = i >= d ? i - d : (inLoop ? i + n - d : n);
                const double back = from < n ? line[from] : 0.0;
                damp += 0.35 * (back - damp);
                line[i] = float(ioWave[i] + g * damp);
            }
        Mix(room, line, 0.25f);
    }
    for (double ms : {5.0, 1.7}) {
        const size_t d = Samples(ms / 1000.0);
        const double g = 0.7;
        Wave out(n, 0.0f);
        for (int pass = 0; pass < (inLoop ? 2 : 1); ++pass)
            for (size_t i = 0; i < n; ++i) {
                const size_t from = i >= d ? i - d : (inLoop ? i + n - d : n);
                const double x = room[i], xd = from < n ? room[from] : 0.0, yd = from < n ? out[from] : 0.0;
                out[i] = float(-g * x + xd + g * yd);
            }
        room = std::move(out);
    }
    for (size_t i = 0; i < n; ++i)
        ioWave[i] = (1.0f - 0.5f * inWet) * ioWave[i] + inWet * room[i];
}

void AddKeys(Wave& ioWave, double inHz, double inStart, double inDecay, float inGain, bool inLoop)
{
    Rotor carrier(inHz);
    Fall env(inDecay), bright(0.12), octave(0.08);
    Rise attack(0.003);
    AddAt(ioWave, inStart, inDecay * 6.0, inLoop, [&] {
        const double mod = (0.25 + 1.4 * bright.Next()) * carrier.s;
        // sin(wt + mod) from the carrier's sine and cosine.
        const double s
            = carrier.s * std::cos(mod) + carrier.c * std::sin(mod) + 0.18 * 2.0 * carrier.s * carrier.c * octave.Next();
        const double v = inGain * attack.Next() * env.Next() * s;
        carrier.Next();
        return v;
    });
}

void AddPan(Wave& ioWave, double inHz, double inStart, double inDecay, float inGain, bool inLoop)
{
    Rotor f(inHz);
    Fall env(inDecay), second(0.6 * inDecay), third(0.3 * inDecay);
    Rise attack(0.004);
    AddAt(ioWave, inStart, inDecay * 5.0, inLoop, [&] {
        // The octave and the twelfth from the fundamental's sine and cosine.
        const double s = f.s + 0.45 * 2.0 * f.s * f.c * second.Next() + 0.2 * f.s * (3.0 - 4.0 * f.s * f.s) * third.Next();
        f.Next();
        return inGain * attack.Next() * env.Next() * s;
    });
}

} // namespace art::synth
