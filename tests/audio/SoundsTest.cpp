// The clips made by code: all there, repeatable, loud enough without clipping, loops without a seam,
// one-shots ending in silence, the engine's firing rate following the pitch, and the horn heard over it.
#include "AudioFixture.h"

#include "art/Sounds.h"

#include <algorithm>

namespace {

using namespace audiotest;

std::vector<float> Floats(const eng::AudioClip& inClip)
{
    std::vector<float> w(inClip.samples.size());
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = float(inClip.samples[i]) / 32768.0f;
    return w;
}

TEST(Sounds, EveryClipIsMadeRepeatablyAtAHealthyLevel)
{
    for (const char* name : {"engine", "horn", "blast", "gameover", "coin", "splash", "ambience", "radio"}) {
        SCOPED_TRACE(name);
        eng::AudioClip clip = art::MakeSound(name);
        ASSERT_EQ(clip.sampleRate, art::cSoundRate);
        ASSERT_GT(clip.Seconds(), 0.2);
        EXPECT_LT(clip.Seconds(), 10.0);
        std::vector<float> w = Floats(clip);
        EXPECT_GT(Peak(w), 0.5f);
        EXPECT_LT(Peak(w), 0.99f) << "no clipping";
        EXPECT_GT(Rms(w), 0.03);
        EXPECT_EQ(clip.samples, art::MakeSound(name).samples) << "seeded, so every run sounds the same";
    }
    EXPECT_EQ(art::SoundNames().size(), 8u);
    EXPECT_TRUE(art::MakeSound("nothing").samples.empty());
}

TEST(Sounds, LoopsJoinWithoutAClick)
{
    for (const char* name : {"engine", "ambience", "radio"}) {
        SCOPED_TRACE(name);
        std::vector<float> w = Floats(art::MakeSound(name));
        // The step from the last sample to the first is no larger than the steps inside the clip.
        std::vector<float> steps;
        for (size_t i = 1; i < w.size(); ++i)
            steps.push_back(std::abs(w[i] - w[i - 1]));
        std::sort(steps.begin(), steps.end());
        float seam = std::abs(w.front() - w.back());
        EXPECT_LE(seam, steps[steps.size() * 99 / 100]) << "the seam is within the clip's usual steps";
    }
}

TEST(Sounds, OneShotsStartAtOnceAndEndInSilence)
{
    for (const char* name : {"horn", "blast", "gameover", "coin", "splash"}) {
        SCOPED_TRACE(name);
        std::vector<float> w = Floats(art::MakeSound(name));
        EXPECT_EQ(w.back(), 0.0f);
        EXPECT_GT(Peak(w, 0, size_t(0.1 * art::cSoundRate)), 0.1f) << "audible within 0.1 s";
    }
}

// The strongest period of the signal between inMinHz and inMaxHz, by autocorrelation.
double FundamentalHz(const std::vector<float>& inWave, double inMinHz, double inMaxHz)
{
    size_t lo = size_t(cRate / inMaxHz), hi = size_t(cRate / inMinHz);
    double best = -1e30;
    size_t bestLag = lo;
    size_t n = inWave.size() - hi;
    for (size_t lag = lo; lag <= hi; ++lag) {
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i)
            sum += double(inWave[i]) * inWave[i + lag];
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return cRate / double(bestLag);
}

// The sound above inHz, through a fourth-order high-pass.
std::vector<double> HighPassed(const std::vector<float>& inWave, double inHz)
{
    const double w = 2 * std::numbers::pi * inHz / cRate, c = std::cos(w), a = std::sin(w) / (2 * 0.7071), n = 1 + a;
    const double b0 = (1 + c) / 2 / n, b1 = -(1 + c) / n, b2 = b0, a1 = -2 * c / n, a2 = (1 - a) / n;
    std::vector<double> x(inWave.begin(), inWave.end());
    for (int stage = 0; stage < 2; ++stage) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return x;
}

double HighRms(const std::vector<float>& inWave, double inHz)
{
    double sum = 0;
    for (double v : HighPassed(inWave, inHz))
        sum += v * v;
    return inWave.empty() ? 0.0 : std::sqrt(sum / double(inWave.size()));
}

// The share of a sound's energy above inHz, so harsh, hissing clips show.
double ShareAbove(const std::vector<float>& inWave, double inHz)
{
    const std::vector<double> x = HighPassed(inWave, inHz);
    double high = 0, all = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        high += x[i] * x[i];
        all += double(inWave[i]) * inWave[i];
    }
    return all > 0 ? high / all : 0.0;
}

TEST(Sounds, NoneIsShrillOrHissing)
{
    struct Case {
        const char* name;
        double maxShare; // of the energy above 4 kHz
    };
    // A bright coin is meant to ring; the others keep their energy low and round.
    const Case cases[]
        = {{"horn", 0.002}, {"blast", 0.01}, {"gameover", 0.005}, {"coin", 0.02}, {"ambience", 0.01}, {"radio", 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(ShareAbove(Floats(art::MakeSound(c.name)), 4000.0), c.maxShare);
    }
}

TEST(Sounds, TheHornSoundsItsTwoNotesAndTheRadioKeepsItsBeat)
{
    // The horn's two notes, F3 and A3, are its strongest periods.
    const std::vector<float> horn = Floats(art::MakeSound("horn"));
    const std::vector<float> held(horn.begin() + long(0.3 * cRate), horn.begin() + long(0.6 * cRate));
    const double hz = FundamentalHz(held, 150.0, 260.0);
    EXPECT_TRUE(std::abs(hz - 174.61) < 3.0 || std::abs(hz - 220.0) < 3.0) << hz << " Hz";

    // The radio's loudness rises and falls with its beat: its envelope in 10 ms steps repeats every half
    // second (120 beats a minute) and every bar, and not off the beat.
    const std::vector<float> radio = Floats(art::MakeSound("radio"));
    EXPECT_NEAR(art::MakeSound("radio").Seconds(), 8.0, 1e-3) << "four bars";
    const size_t step = size_t(0.01 * cRate);
    std::vector<double> env;
    for (size_t i = 0; i + step <= radio.size(); i += step)
        env.push_back(Rms(radio, i, i + step));
    const auto correlation = [&](size_t inLag) {
        double mean = 0;
        for (double e : env)
            mean += e / double(env.size());
        double sum = 0, norm = 0;
        for (size_t i = 0; i < env.size(); ++i) {
            sum += (env[i] - mean) * (env[(i + inLag) % env.size()] - mean);
            norm += (env[i] - mean) * (env[i] - mean);
        }
        return sum / norm;
    };
    EXPECT_GT(correlation(200), 0.6) << "every bar alike in its rhythm";
    EXPECT_GT(correlation(50), 0.2) << "on the beat";
    EXPECT_GT(correlation(50), correlation(37) + 0.3) << "off the beat";
}

using EngineSound = AudioFixture;

// At full throttle the engine plays its loop at volume 1 and pitch 1; "Horn" plays the horn at 0.5 beside it
// on the camera's source. A press must be plainly heard while driving: about as loud as the engine overall,
// and well above it where the ear hears best.
TEST_F(EngineSound, TheHornCarriesOverTheEngineAtFullThrottle)
{
    art::RegisterSounds(audio);
    eng::AudioSource* engine = Source("engine");
    engine->volume = 1.0f;
    engine->pitch = 1.0f;
    engine->Play();
    Frames(2);
    const std::vector<float> alone = Frames(48);
    eng::AudioSource* camera = Source("", false, "camera");
    camera->PlayOneShot("horn", 0.5f);
    Frames(12); // its swell
    const std::vector<float> both = Frames(48);
    EXPECT_GT(Rms(both), 1.3 * Rms(alone)) << "the horn at least nearly as loud as the engine";
    EXPECT_GT(HighRms(both, 500.0), 2.5 * HighRms(alone, 500.0)) << "and far above it over 500 Hz";
}

TEST_F(EngineSound, FiresAtItsRateTimesThePitch)
{
    art::RegisterSounds(audio);
    eng::AudioSource* s = Source("engine");
    s->Play();
    const double fullHz = art::EngineFiringHz();
    EXPECT_NEAR(fullHz, 119.8, 0.1);
    for (float pitch : {1.0f, 0.3f}) {
        SCOPED_TRACE(pitch);
        s->pitch = pitch;
        Frames(2);
        std::vector<float> w = Frames(20);
        EXPECT_GT(Rms(w), 0.05);
        // The two cylinders differ a little, so the true period spans two firings.
        double hz = FundamentalHz(w, fullHz * pitch * 0.4, fullHz * pitch * 1.5);
        bool firing = std::abs(hz - fullHz * pitch) < fullHz * pitch * 0.03;
        bool pair = std::abs(hz - fullHz * pitch / 2) < fullHz * pitch * 0.03;
        EXPECT_TRUE(firing || pair) << hz << " Hz";
    }
}

} // namespace
