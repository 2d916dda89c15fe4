// The mixer: plays every live AudioSource and its one-shots through OpenAL Soft, on a sound device, on a
// loopback device that renders in step with the game's unscaled time (recordings, tests), or not at all.
// This folder is bg_audio: this mixer, the AudioSource component (clip, loop, volume, one-shots), code-made
// clips by name (AudioClip.h) and the checked WAV writer for recordings (WavWriter.h). OpenAL stays in the .cpp.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Subsystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

enum class AudioOutput {
    None, // silent: sources keep their state, nothing is opened
    Device, // the default sound device; none there → silent, logged once
    Loopback, // rendered on demand, each frame exactly the samples of its unscaled time
};

struct AudioSettings {
    AudioOutput output = AudioOutput::None;
    int sampleRate = 44100; // of the loopback mix
    int maxOneShots = 32; // sounding at once; a further one stops the oldest
    // Loopback: every frame's mix, interleaved 16-bit stereo, inFrames sample pairs.
    std::function<void(const int16_t* inSamples, size_t inFrames)> onRender;
};

// Volume is clamped to 0..1 (mute → 0) and pitch to 0.01..4 every frame. Time scale 0 changes nothing:
// sound runs on unscaled time. App pause pauses every sound where it is and resumes it on return; a
// one-shot asked for while paused is dropped. A source that is inactive or disabled is silent (its voice is
// released) and keeps its playing flag, so it starts its clip afresh when it is active again; a destroyed
// source's sounds, one-shots included, stop at the next frame.
class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(const AudioSettings& inSettings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* TryGet();

    // Registers or replaces a clip; sources name it in their clip field.
    void AddClip(const std::string& inName, AudioClip inClip);
    // A clip made on its first use, so a silent run never spends time making sounds.
    void AddClip(const std::string& inName, std::function<AudioClip()> inMake);
    bool HasClip(const std::string& inName) const;

    // What actually plays: Device falls back to None when no device opens.
    AudioOutput Output() const;
    int SampleRate() const;
    uint64_t RenderedFrames() const;
    // OpenAL sources in use: playing AudioSources plus sounding one-shots.
    size_t VoiceCount() const;

    // The level of the whole mix, 0 (all sound off) to 1 (the default); every source and one-shot and the
    // recording follow it at once. Out of range is clamped, not-a-number reads as 0. Kept with no output too.
    void SetMasterVolume(float inVolume);
    float MasterVolume() const;

    // The level of one group of sources (AudioSource::group), 0 to 1 (the default), clamped as the master
    // volume is; it multiplies each source's own volume and its one-shots'.
    void SetGroupVolume(AudioGroup inGroup, float inVolume);
    float GroupVolume(AudioGroup inGroup) const;
    // What a source's own clip plays at, before the master volume: 0 when muted, else its clamped volume
    // times its group's.
    float Gain(const AudioSource& inSource) const;

    // Follows the app's pause; the frame loop calls it from AfterLateUpdate, the app also while it idles.
    void SetAppPaused(bool inPaused);

    void AfterLateUpdate(double inUnscaledFrameTime) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace eng
