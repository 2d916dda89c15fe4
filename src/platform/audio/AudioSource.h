// A sound source on an object: clip, loop, volume, pitch, mute, play and one-shots. The AudioSystem plays
// every live source through OpenAL; a source keeps its state and stays silent when there is no output.
#pragma once

#include "platform/engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Which of the player's volumes a source follows: the event sounds, or the lasting loops (music, ambience,
// the engine's hum). A source's one-shots follow its group too.
enum class AudioGroup { Effects, Music, Count };

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::string clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.0f; // the mixer clamps it to 0..1
    float pitch = 1.0f; // playback rate; the mixer clamps it to a sane range
    AudioGroup group = AudioGroup::Effects;

    // Play while playing starts the clip again from its beginning.
    void Play()
    {
        mPlaying = true;
        ++mPlayCount;
    }
    void Stop() { mPlaying = false; }
    bool isPlaying() const { return mPlaying; }
    // Plays inClip once to its end beside whatever this source plays; overlapping one-shots overlap.
    void PlayOneShot(const std::string& inClip, float inVolume = 1.0f) { mOneShots.push_back({inClip, inVolume}); }

    struct OneShot {
        std::string clip;
        float volume;
    };
    // One-shots requested since the mixer last took them.
    std::vector<OneShot> TakeOneShots() { return std::move(mOneShots); }

    // Mixer side: which Play() a voice belongs to, and the end of a clip that does not loop.
    uint32_t PlayCount() const { return mPlayCount; }
    void ClipEnded(uint32_t inPlayCount)
    {
        if (inPlayCount == mPlayCount)
            mPlaying = false;
    }
    // Every source that exists, live or not (main thread only); the mixer walks it each frame.
    static const std::vector<AudioSource*>& All();

    void Awake() override
    {
        if (playOnAwake)
            Play();
    }

private:
    bool mPlaying = false;
    uint32_t mPlayCount = 0;
    size_t mIndex = 0; // place in All()
    std::vector<OneShot> mOneShots;
};

} // namespace eng
