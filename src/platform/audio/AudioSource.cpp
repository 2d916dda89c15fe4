// Reflection of the sound source and the list of sources the mixer walks.
#include "platform/audio/AudioSource.h"

#include "platform/engine/Reflection.h"

namespace eng {

namespace {
std::vector<AudioSource*>& Sources()
{
    // Never destroyed, so a source that outlives static destruction still finds it.
    static auto* sSources = new std::vector<AudioSource*>;
    return *sSources;
}
} // namespace

AudioSource::AudioSource()
{
    mIndex = Sources().size();
    Sources().push_back(this);
}

AudioSource::~AudioSource()
{
    // Swap-remove keeps this constant time; the order of the list means nothing.
    auto& all = Sources();
    AudioSource* last = all.back();
    all[mIndex] = last;
    last->mIndex = mIndex;
    all.pop_back();
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

ENG_REFLECT(AudioSource, eng::Component)
{
    r.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("group", &AudioSource::group);
    r.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

} // namespace eng
