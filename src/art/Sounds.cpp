// Sound synthesis: additive tones, damped resonances and filtered noise. Loops are built circularly (every
// part has a whole number of periods in the loop, filters run round the loop twice) so they have no seam.
#include "art/Sounds.h"

#include "art/SoundSynth.h"

#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace art {

namespace {

using namespace synth;

// ---- engine ----

// One firing period in samples: 44100 / 368 ≈ 119.8 Hz at pitch 1 (a small twin at full revs); at the
// idle pitch of 0.3 that is a 36 Hz putter. 120 periods make a loop of just over a second.
constexpr int cEnginePeriod = 368;
constexpr int cEngineCycles = 120;

eng::AudioClip Engine()
{
    const size_t n = size_t(cEnginePeriod) * cEngineCycles;
    const double f0 = cRate / cEnginePeriod;
    Wave body(n, 0.0f), burble(n, 0.0f);
    Noise rng(11);

    // Firing pulses, two cylinders of slightly different strength, each cycle a little uneven in time and
    // force; every pulse rings two damped resonances (the hull's thump and the exhaust's crack) and opens
    // a gate on the exhaust noise. Pulses wrap round the loop's end.
    const size_t pulseLen = size_t(cEnginePeriod) * 3;
    for (int k = 0; k < cEngineCycles; ++k) {
        float strength = (k % 2 == 0 ? 1.0f : 0.8f) * (1.0f + 0.10f * rng.Next());
        int jitter = int(std::lround(3.0f * rng.Next()));
        size_t start = size_t((k * cEnginePeriod + jitter + int(n)) % int(n));
        for (size_t t = 0; t < pulseLen; ++t) {
            double s = double(t) / cRate;
            double thump = std::exp(-s / 0.0055) * std::sin(2 * cPi * f0 * 2.0 * s);
            double crack = std::exp(-s / 0.0016) * std::sin(2 * cPi * f0 * 6.1 * s);
            size_t at = (start + t) % n;
            body[at] += float(strength * (0.9 * thump + 0.35 * crack));
            burble[at] += float(strength * std::exp(-s / 0.009));
        }
    }
    // A steady drone of the firing rate and its first harmonics underneath.
    for (size_t i = 0; i < n; ++i) {
        double ph = 2 * cPi * f0 * double(i) / cRate;
        body[i] += float(0.30 * std::sin(ph) + 0.16 * std::sin(2 * ph + 0.7) + 0.07 * std::sin(3 * ph + 1.9)
            + 0.12 * std::sin(0.5 * ph)); // half the firing rate: one cylinder's beat
    }
    // Exhaust: band-passed noise, gated by the pulses.
    Wave exhaust = WhiteNoise(n, 12);
    Biquad::BandPass(f0 * 4.5, 0.8).Run(exhaust, true);
    for (size_t i = 0; i < n; ++i)
        exhaust[i] *= burble[i];
    Mix(body, exhaust, 1.2f);
    // Rumble of the hull and water: low, steady noise.
    Wave rumble = WhiteNoise(n, 13);
    Biquad::LowPass(f0 * 1.2, 0.7).Run(rumble, true);
    Mix(body, rumble, 1.6f);
    // No DC and nothing shrill.
    Biquad::HighPass(f0 * 0.3, 0.7).Run(body, true);
    Biquad::LowPass(f0 * 24.0, 0.7).Run(body, true);
    // A little under the other clips' peaks: at full throttle it plays at full volume, and the horn and the
    // sounds of the run are heard over it.
    return Finish(std::move(body), 0.72f, 1.4f, false);
}

// ---- horn ----

// A boat's two-tone air horn (F3 and A3, a major third): each note two slightly detuned reeds for a full
// chorus, a soft swell at the start and a falling release. The reeds are overblown and the bell rings in the
// ear's most sensitive range, so at its volume of 0.5 it carries over the engine at full throttle.
eng::AudioClip Horn()
{
    const double length = 1.5;
    const size_t n = Samples(length);
    Wave w(n, 0.0f);
    double weight[17];
    for (int h = 1; h <= 16; ++h)
        weight[h] = std::exp(-h / 6.0) / std::sqrt(double(h));
    for (double f : {174.61, 220.0})
        for (double detune : {0.9985, 1.0015}) {
            double phase = detune * 1.3; // the reeds start out of step
            const int top = std::min(16, int(5000.0 / f));
            for (size_t i = 0; i < n; ++i) {
                const double t = double(i) / cRate;
                const double rise = 1.0 - 0.02 * std::exp(-t / 0.06);
                const double waver = 1.0 + 0.0025 * std::sin(2 * cPi * 4.5 * t + detune * 40.0);
                phase += 2 * cPi * f * detune * rise * waver / cRate;
                // sin(h·phase) for every harmonic by the Chebyshev recurrence: one sine and one cosine a sample.
                double prev = 0.0, cur = std::sin(phase), s = 0.0;
                const double twoCos = 2.0 * std::cos(phase);
                for (int h = 1; h <= top; ++h) {
                    s += cur * weight[h];
                    const double next = twoCos * cur - prev;
                    prev = cur;
                    cur = next;
                }
                w[i] += float(s);
            }
        }
    // Overblown: the pressure squares the reeds' wave off into a brassy blare.
    float peak = 0.0f;
    for (float s : w)
        peak = std::max(peak, std::abs(s));
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / cRate;
        const double swell = 1.0 - std::exp(-t / 0.045);
        const double release = t > length - 0.35 ? std::pow((length - t) / 0.35, 1.5) : 1.0;
        w[i] = float(std::tanh(3.0 * w[i] / peak) * swell * release);
    }
    // The bell lifts the range round 900 Hz over the reeds' own sound; nothing shrill gets through.
    Wave bell = w;
    Biquad::BandPass(900.0, 0.5).Run(bell, false);
    Mix(w, bell, 1.0f);
    Biquad::LowPass(2800.0, 0.7).Run(w, false);
    Reverb(w, 1.2, 0.18f, 0.5, false); // heard across open water
    return Finish(std::move(w), 0.93f, 2.5f, true);
}

// ---- blast ----

// A crash: a deep boom that drops in pitch, a burst of noise that darkens as it dies away, splintering
// crackle, and a long low rumble, all softened by the distance to the far shore.
eng::AudioClip Blast()
{
    const double length = 2.2;
    const size_t n = Samples(length);
    Wave noise = WhiteNoise(n, 21), rumble = WhiteNoise(n, 23);
    Biquad::LowPass(110.0, 0.7).Run(rumble, false);
    Wave w(n, 0.0f), pops(n, 0.0f);
    double y1 = 0.0, y2 = 0.0, phase = 0.0;
    Noise crackle(22);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / cRate;
        // Two one-pole stages whose cutoff falls: bright at the hit, dull soon after.
        const double cutoff = 160.0 + 2600.0 * std::exp(-t / 0.13);
        const double a = 1.0 - std::exp(-2 * cPi * cutoff / cRate);
        y1 += a * (noise[i] - y1);
        y2 += a * (y1 - y2);
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.42);
        phase += 2 * cPi * (32.0 + 46.0 * std::exp(-t / 0.11)) / cRate;
        const double boom = std::sin(phase) * std::exp(-t / 0.32) * std::min(1.0, t / 0.004);
        if (t < 0.8 && crackle.Unit() < 0.003)
            pops[i] = crackle.Next() * float(std::exp(-t / 0.3));
        w[i] = float(1.8 * y2 * env + 1.0 * boom + 2.2 * rumble[i] * std::min(1.0, t / 0.05) * std::exp(-t / 0.8));
    }
    Biquad::BandPass(1800.0, 0.9).Run(pops, false); // splinters crack, they do not click
    Mix(w, pops, 2.5f);
    Biquad::LowPass(5500.0, 0.7).Run(w, false);
    FadeOut(w, 0.5);
    Reverb(w, 1.6, 0.22f, 0.6, false);
    return Finish(std::move(w), 0.95f, 1.2f, true);
}

// ---- tones for the jingle and the coin ----

// The end-of-run jingle: soft keys falling G5, E5, C5 and landing on an open C major chord that rings out
// in a small room. It closes a won run and a lost one alike, so it is gentle rather than triumphant.
eng::AudioClip GameOver()
{
    Wave w(Samples(2.4), 0.0f);
    AddKeys(w, NoteHz(79), 0.00, 0.28, 0.7f);
    AddKeys(w, NoteHz(76), 0.17, 0.28, 0.7f);
    AddKeys(w, NoteHz(72), 0.34, 0.30, 0.7f);
    for (int note : {48, 55, 64, 72}) // C3 G3 E4 C5
        AddKeys(w, NoteHz(note), 0.55, 0.7, note == 48 ? 0.55f : 0.45f);
    FadeOut(w, 0.6);
    Reverb(w, 1.4, 0.25f, 0.4, false);
    return Finish(std::move(w), 0.8f, 0.0f, true);
}

// A coin: two quick bell notes a fourth apart (B5, E6), the second left to ring.
eng::AudioClip Coin()
{
    Wave w(Samples(0.5), 0.0f);
    auto bell = [&](double inHz, double inStart, double inDecay, float inGain) {
        const size_t from = Samples(inStart);
        for (size_t i = from; i < w.size(); ++i) {
            const double t = double(i - from) / cRate;
            const double s = std::sin(2 * cPi * inHz * t + 0.6 * std::exp(-t / 0.03) * std::sin(2 * cPi * inHz * 2.0 * t))
                + 0.22 * std::sin(2 * cPi * inHz * 2.76 * t) * std::exp(-t / 0.04);
            w[i] += float(inGain * std::min(1.0, t / 0.0015) * std::exp(-t / inDecay) * s);
        }
    };
    bell(987.77, 0.0, 0.05, 0.8f);
    bell(1318.51, 0.075, 0.14, 1.0f);
    Reverb(w, 0.6, 0.12f, 0.0, false);
    return Finish(std::move(w), 0.7f, 0.0f, true);
}

// ---- splash ----

// Something falling into the water: a broadband slap, a hiss that settles, a low bloop and droplets.
eng::AudioClip Splash()
{
    const size_t n = Samples(1.0);
    Wave slap = WhiteNoise(n, 31), body = WhiteNoise(n, 32);
    Biquad::HighPass(800.0, 0.7).Run(slap, false);
    Biquad::BandPass(1300.0, 0.6).Run(body, false);
    Wave w(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / cRate;
        double bloop = std::sin(2 * cPi * (90.0 * t + 60.0 * 0.08 * (1 - std::exp(-t / 0.08)))) * std::exp(-t / 0.1);
        w[i] = float(
            slap[i] * std::exp(-t / 0.04) * 0.9 + body[i] * std::min(1.0, t / 0.015) * std::exp(-t / 0.22) * 1.4 + 0.35 * bloop);
    }
    Noise drops(33);
    for (int d = 0; d < 14; ++d) {
        double at = 0.1 + 0.7 * drops.Unit(), hz = 1500.0 + 2500.0 * drops.Unit(), gain = 0.08 + 0.1 * drops.Unit();
        for (size_t i = Samples(at); i < n; ++i) {
            double t = double(i) / cRate - at;
            if (t > 0.08)
                break;
            // A droplet rises in pitch as its bubble closes.
            w[i] += float(gain * std::sin(2 * cPi * hz * (t + 6.0 * t * t)) * std::exp(-t / 0.015));
        }
    }
    return Finish(std::move(w), 0.85f, 1.0f, true);
}

// ---- ambience ----

// The sea, a 9.6 s loop: a low wash that swells with four waves of different sizes at uneven times (so the
// loop is not heard as one), foam fizzing after each crest, and a soft distant rumble.
eng::AudioClip Ambience()
{
    const size_t n = Samples(9.6);
    const double loop = double(n) / cRate;
    Wave wash = WhiteNoise(n, 41), foam = WhiteNoise(n, 42), rumble = WhiteNoise(n, 43);
    Biquad::LowPass(420.0, 0.6).Run(wash, true);
    Biquad::BandPass(1600.0, 0.7).Run(foam, true);
    Biquad::LowPass(4000.0, 0.7).Run(foam, true); // foam fizzes, it does not hiss
    Biquad::LowPass(110.0, 0.7).Run(rumble, true);
    // Each wave: a swell that rises over about a second and falls away; crests placed round the loop.
    const double crests[] = {0.9, 3.4, 5.2, 7.9};
    const double heights[] = {1.0, 0.6, 0.85, 0.7};
    auto swell = [&](double inT, double inDelay) {
        double total = 0.0;
        for (int k = 0; k < 4; ++k) {
            double d = std::fmod(inT - crests[k] - inDelay + 2 * loop, loop); // time since the crest, wrapped
            if (d > loop / 2)
                d -= loop;
            double rise = d < 0 ? std::exp(-(d * d) / (2 * 0.45 * 0.45)) : std::exp(-d / 0.9);
            total += heights[k] * rise;
        }
        return total;
    };
    // The swells change slowly: work them out every 64 samples and interpolate.
    constexpr size_t cStep = 64;
    const size_t points = n / cStep + 2;
    std::vector<double> washEnv(points), foamEnv(points);
    for (size_t k = 0; k < points; ++k) {
        double t = double(k * cStep) / cRate;
        washEnv[k] = 0.4 + 0.85 * swell(t, 0.0);
        double f = swell(t, 0.35);
        foamEnv[k] = 0.28 * f * f;
    }
    Wave w(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        size_t k = i / cStep;
        double a = double(i % cStep) / cStep;
        double we = washEnv[k] + a * (washEnv[k + 1] - washEnv[k]), fe = foamEnv[k] + a * (foamEnv[k + 1] - foamEnv[k]);
        w[i] = float(wash[i] * we + foam[i] * fe + rumble[i] * 1.1);
    }
    return Finish(std::move(w), 0.6f, 0.6f, false);
}

// ---- radio ----

// Music from a radio on the dock: an 8 s calypso loop at 120 beats a minute over C, A minor, F and G. A
// steel pan plays the tune, soft keys the off-beat chords, a plucked bass the roots and fifths, and a
// kick, a shaker and the claves keep time. Every voice wraps round the loop, so it repeats seamlessly.
eng::AudioClip Radio()
{
    constexpr double cBeat = 0.5, cBar = 4 * cBeat, cEighth = cBeat / 2;
    const size_t n = Samples(4 * cBar);
    Wave w(n, 0.0f);
    const int roots[4] = {36, 33, 29, 31}; // C2 A1 F1 G1
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {59, 62, 67}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * cBar;
        // Bass: root, the root again on the "and" of two, the fifth on three, the octave on four.
        const std::pair<double, int> bass[] = {{0.0, 0}, {1.5 * cBeat, 0}, {2 * cBeat, 7}, {3 * cBeat, 12}};
        for (auto [when, interval] : bass) {
            const double hz = NoteHz(roots[bar] + interval);
            Rotor f(hz);
            Fall env(0.28), second(0.08), third(0.05);
            Rise attack(0.005);
            AddAt(w, at + when, 0.6, true, [&] {
                const double s = f.s + 0.3 * 2.0 * f.s * f.c * second.Next() + 0.1 * f.s * (3.0 - 4.0 * f.s * f.s) * third.Next();
                f.Next();
                return 0.55 * attack.Next() * env.Next() * s;
            });
        }
        // Keys on every off-beat.
        for (int off = 0; off < 4; ++off)
            for (int note : chords[bar])
                AddKeys(w, NoteHz(note), at + off * cBeat + cEighth, 0.11, 0.1f, true);
    }
    // The tune, in eighths: (bar, eighth, note, eighths held).
    struct Note {
        int bar, eighth, midi;
        double hold;
    };
    const Note tune[] = {
        {0, 0, 76, 1},
        {0, 1, 79, 2},
        {0, 3, 81, 1},
        {0, 4, 79, 2},
        {0, 6, 76, 2},
        {1, 0, 72, 1},
        {1, 1, 76, 2},
        {1, 3, 74, 1},
        {1, 4, 72, 2},
        {1, 6, 69, 2},
        {2, 0, 72, 1},
        {2, 1, 74, 2},
        {2, 3, 77, 1},
        {2, 4, 76, 1},
        {2, 5, 74, 1},
        {2, 6, 72, 2},
        {3, 0, 74, 2},
        {3, 2, 71, 1},
        {3, 3, 74, 1},
        {3, 4, 79, 2},
        {3, 6, 77, 2},
    };
    for (const Note& t : tune)
        AddPan(w, NoteHz(t.midi), t.bar * cBar + t.eighth * cEighth, 0.18 + 0.12 * t.hold, 0.42f, true);
    // Kick on one and three.
    for (int beat = 0; beat < 16; beat += 2) {
        // A pitch falling from 110 to 48 Hz.
        Fall drop(0.03), env(0.12);
        double phase = 0.0;
        AddAt(w, beat * cBeat, 0.3, true, [&] {
            const double v = 0.5 * std::sin(phase) * env.Next();
            phase += 2 * cPi * (48.0 + 62.0 * drop.Next()) / cRate;
            return v;
        });
    }
    // Shaker: every sixteenth, the off-beats stronger; band-limited noise.
    Wave shaker(n, 0.0f), hiss = WhiteNoise(n, 51);
    Biquad::HighPass(5000.0, 0.7).Run(hiss, true);
    Biquad::LowPass(9000.0, 0.7).Run(hiss, true);
    for (int k = 0; k < 64; ++k) {
        const float accent = k % 4 == 2 ? 1.0f : (k % 2 == 1 ? 0.45f : 0.6f);
        const size_t from = Samples(k * cEighth / 2);
        for (size_t i = 0; i < Samples(0.06); ++i) {
            const double t = double(i) / cRate;
            shaker[(from + i) % n] += accent * float(std::min(1.0, t / 0.002) * std::exp(-t / 0.018));
        }
    }
    for (size_t i = 0; i < n; ++i)
        w[i] += 0.14f * shaker[i] * hiss[i];
    // Claves on the three-two son pattern, twice round the loop.
    for (int half = 0; half < 2; ++half)
        for (int eighth : {0, 3, 6, 10, 12}) {
            Rotor f(2500.0);
            Fall env(0.018);
            Rise attack(0.0008);
            AddAt(w, half * 2 * cBar + eighth * cEighth, 0.08, true, [&] {
                const double v = 0.16 * f.s * env.Next() * attack.Next();
                f.Next();
                return v;
            });
        }
    Biquad::HighPass(35.0, 0.7).Run(w, true);
    Reverb(w, 0.9, 0.15f, 0.0, true);
    return Finish(std::move(w), 0.7f, 0.3f, false);
}

struct Entry {
    const char* name;
    eng::AudioClip (*make)();
};
constexpr Entry cSounds[] = {
    {"engine", Engine},
    {"horn", Horn},
    {"blast", Blast},
    {"gameover", GameOver},
    {"coin", Coin},
    {"splash", Splash},
    {"ambience", Ambience},
    {"radio", Radio},
};

} // namespace

const std::vector<std::string>& SoundNames()
{
    static const std::vector<std::string> cNames = [] {
        std::vector<std::string> names;
        for (const Entry& e : cSounds)
            names.push_back(e.name);
        return names;
    }();
    return cNames;
}

eng::AudioClip MakeSound(const std::string& inName)
{
    for (const Entry& e : cSounds)
        if (inName == e.name)
            return e.make();
    return {};
}

void RegisterSounds(eng::AudioSystem& ioAudio)
{
    for (const Entry& e : cSounds)
        ioAudio.AddClip(e.name, std::function<eng::AudioClip()>(e.make));
}

double EngineFiringHz() { return cRate / cEnginePeriod; }

} // namespace art
