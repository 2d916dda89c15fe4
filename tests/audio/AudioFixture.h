// The test world for mixer tests, with an AudioSystem rendering through OpenAL's loopback device
// (no sound card needed), stepped in 1/60 s frames, with the rendered mix kept for measuring.
#pragma once

#include "TestWorld.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

constexpr double cFrame = 1.0 / 60.0;
constexpr int cRate = 44100;

// A pure tone clip of whole periods, so it loops without a seam.
inline eng::AudioClip Tone(double inHz, double inSeconds, float inAmplitude)
{
    eng::AudioClip c;
    c.sampleRate = cRate;
    c.samples.resize(size_t(std::lround(inSeconds * cRate)));
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = int16_t(std::lround(inAmplitude * 32767.0 * std::sin(2 * std::numbers::pi * inHz * double(i) / cRate)));
    return c;
}

inline double Rms(const std::vector<float>& inWave, size_t inFrom = 0, size_t inTo = size_t(-1))
{
    inTo = std::min(inTo, inWave.size());
    if (inTo <= inFrom)
        return 0.0;
    double sum = 0.0;
    for (size_t i = inFrom; i < inTo; ++i)
        sum += double(inWave[i]) * inWave[i];
    return std::sqrt(sum / double(inTo - inFrom));
}

inline float Peak(const std::vector<float>& inWave, size_t inFrom = 0, size_t inTo = size_t(-1))
{
    float p = 0.0f;
    for (size_t i = inFrom; i < std::min(inTo, inWave.size()); ++i)
        p = std::max(p, std::abs(inWave[i]));
    return p;
}

// Frequency from rising zero crossings.
inline double CrossingHz(const std::vector<float>& inWave)
{
    int rising = 0;
    for (size_t i = 1; i < inWave.size(); ++i)
        if (inWave[i - 1] < 0.0f && inWave[i] >= 0.0f)
            ++rising;
    return double(rising) * cRate / double(inWave.size());
}

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture()
    {
        world.AddService(audio);
        audio.AddClip("tone", Tone(441.0, 1.0, 0.5f)); // 100 samples a period
        audio.AddClip("blip", Tone(441.0, 0.1, 0.25f)); // one-shot length: 4410 samples
    }

    eng::AudioSettings Loopback()
    {
        eng::AudioSettings s;
        s.output = eng::AudioOutput::Loopback;
        s.onRender = [this](const int16_t* inSamples, size_t inFrames) {
            for (size_t i = 0; i < inFrames; ++i) {
                left.push_back(float(inSamples[2 * i]) / 32768.0f);
                right.push_back(float(inSamples[2 * i + 1]) / 32768.0f);
            }
        };
        return s;
    }

    // Runs frames and returns the left channel they rendered.
    std::vector<float> Frames(int inCount)
    {
        size_t from = left.size();
        world.Frames(inCount, cFrame);
        return std::vector<float>(left.begin() + long(from), left.end());
    }

    eng::AudioSource* Source(const std::string& inClip, bool inLoop = true, const char* inName = "speaker")
    {
        eng::GameObject* o = eng::GameObject::Create(inName, nullptr);
        auto* s = o->AddComponent<eng::AudioSource>();
        s->clip = inClip;
        s->loop = inLoop;
        return s;
    }

    std::vector<float> left, right;
    TestWorld world;
    eng::AudioSystem audio{Loopback()}; // goes before the world, as in the app
};

} // namespace audiotest
