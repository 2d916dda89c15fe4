// The OpenAL mixer: one pooled OpenAL source per sounding AudioSource or one-shot, synced once a frame.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {

// A sound server's socket, a sound card, or drivers the user chose: worth opening a device.
bool SoundOutputLikely()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER"))
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        if (fs::exists(fs::path(runtime) / "pulse" / "native", ec) || fs::exists(fs::path(runtime) / "pipewire-0", ec))
            return true;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0)
            return true;
    return false;
}

AudioSystem* sInstance = nullptr;

constexpr float cMinPitch = 0.01f;
constexpr float cMaxPitch = 4.0f;

uint64_t Key(const AudioSource& inSource)
{
    Handle h = inSource.GetHandle();
    return (uint64_t(h.index) << 32) | h.generation;
}

float Clamp01(float inValue) { return inValue > 0.0f ? std::min(inValue, 1.0f) : 0.0f; } // NaN → 0

float SourcePitch(const AudioSource& inSource)
{
    float p = inSource.pitch;
    if (!std::isfinite(p))
        return 1.0f;
    return std::clamp(p, cMinPitch, cMaxPitch);
}

std::string OwnerName(const AudioSource& inSource) { return inSource.gameObject() ? inSource.gameObject()->name : std::string(); }

} // namespace

struct AudioSystem::Impl {
    struct ClipEntry {
        AudioClip clip;
        std::function<AudioClip()> make; // pending until the clip is first played
        ALuint buffer = 0; // made on first use
    };
    struct Voice {
        Ref<AudioSource> owner;
        ALuint source = 0;
        std::string clip;
        uint32_t playCount = 0;
    };
    struct Shot {
        Ref<AudioSource> owner;
        ALuint source = 0;
        float volume = 1.0f;
    };

    AudioSettings settings;
    AudioOutput output = AudioOutput::None;
    bool recording = false; // Loopback asked for: frames are handed on even if the loopback failed (silence)
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

    std::unordered_map<std::string, ClipEntry> clips;
    std::unordered_map<uint64_t, Voice> voices;
    std::vector<Shot> shots; // oldest first
    std::vector<ALuint> pool; // sources not in use
    std::set<std::string> unknownLogged;
    bool sourceLimitLogged = false;
    bool paused = false;
    float masterVolume = 1.0f;
    float groupVolume[size_t(AudioGroup::Count)] = {1.0f, 1.0f};

    float SourceGain(const AudioSource& inSource) const
    {
        const size_t g = size_t(inSource.group);
        const float group = g < size_t(AudioGroup::Count) ? groupVolume[g] : 1.0f;
        return inSource.mute ? 0.0f : Clamp01(inSource.volume) * group;
    }

    double time = 0.0;
    uint64_t rendered = 0;
    std::vector<int16_t> mix;

    bool Live() const { return context != nullptr; }

    void OpenDevice()
    {
        // OpenAL's own error lines would repeat ours on stderr; a developer can still ask for them.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // With no sound server and no sound card, trying anyway only fills stderr with ALSA's complaints.
        if (!SoundOutputLikely()) {
            Debug::Log("no sound device; the game plays silently");
            return;
        }
        device = alcOpenDevice(nullptr);
        if (!device) {
            Debug::Log("no sound device; the game plays silently");
            return;
        }
        context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            Debug::Log("the sound device could not be set up; the game plays silently");
            CloseAll();
            return;
        }
        output = AudioOutput::Device;
    }

    void OpenLoopback()
    {
        recording = true;
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Debug::Log("sound: OpenAL has no loopback rendering; the recording is silent");
            return;
        }
        auto openLoopback
            = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto formatSupported
            = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback)
            device = openLoopback(nullptr);
        if (!device || !formatSupported || !renderSamples
            || !formatSupported(device, settings.sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            Debug::Log("sound: loopback rendering of 16-bit stereo at " + std::to_string(settings.sampleRate)
                + " Hz is not available; the recording is silent");
            CloseAll();
            return;
        }
        std::vector<ALCint> attrs = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, settings.sampleRate};
        // Plain stereo panning: a recording must not depend on the machine's HRTF settings.
        if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF"))
            attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
        attrs.push_back(0);
        context = alcCreateContext(device, attrs.data());
        if (!context || !alcMakeContextCurrent(context)) {
            Debug::Log("sound: the loopback mix could not be set up; the recording is silent");
            CloseAll();
            return;
        }
        output = AudioOutput::Loopback;
    }

    void CloseAll()
    {
        if (context) {
            for (auto& [key, v] : voices)
                alDeleteSources(1, &v.source);
            for (Shot& s : shots)
                alDeleteSources(1, &s.source);
            if (!pool.empty())
                alDeleteSources(ALsizei(pool.size()), pool.data());
            for (auto& [name, c] : clips)
                if (c.buffer)
                    alDeleteBuffers(1, &c.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        voices.clear();
        shots.clear();
        pool.clear();
        for (auto& [name, c] : clips)
            c.buffer = 0;
        context = nullptr;
        if (device)
            alcCloseDevice(device);
        device = nullptr;
        output = AudioOutput::None;
    }

    void SetupListener()
    {
        // Every sound is flat in the mix: no distance fall-off, no panning by position.
        alDistanceModel(AL_NONE);
        alListenerf(AL_GAIN, masterVolume);
    }

    // The clip's buffer, 0 when the clip is unknown (logged once per name) or nothing plays.
    ALuint Buffer(const std::string& inName, const AudioSource& inSource)
    {
        auto it = clips.find(inName);
        if (it == clips.end()) {
            if (unknownLogged.insert(inName).second)
                Debug::Log(
                    "AudioSource on '" + OwnerName(inSource) + "': no sound clip named \"" + inName + "\"; it plays nothing");
            return 0;
        }
        ClipEntry& c = it->second;
        if (!Live())
            return 0;
        if (c.make) {
            c.clip = c.make();
            c.make = nullptr;
            if (c.clip.sampleRate <= 0)
                c.clip.samples.clear();
        }
        if (c.clip.samples.empty())
            return 0;
        if (!c.buffer) {
            alGetError();
            alGenBuffers(1, &c.buffer);
            alBufferData(c.buffer, AL_FORMAT_MONO16, c.clip.samples.data(), ALsizei(c.clip.samples.size() * sizeof(int16_t)),
                c.clip.sampleRate);
            if (alGetError() != AL_NO_ERROR) {
                Debug::Log("sound: the clip \"" + inName + "\" could not be loaded; it plays nothing");
                alDeleteBuffers(1, &c.buffer);
                c.buffer = 0;
                c.clip.samples.clear();
                return 0;
            }
        }
        return c.buffer;
    }

    ALuint TakeSource()
    {
        if (!pool.empty()) {
            ALuint s = pool.back();
            pool.pop_back();
            return s;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!sourceLimitLogged)
                Debug::Log("sound: out of OpenAL sources; further sounds are skipped");
            sourceLimitLogged = true;
            return 0;
        }
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return s;
    }

    void GiveBack(ALuint inSource)
    {
        alSourceStop(inSource);
        alSourcei(inSource, AL_BUFFER, 0);
        pool.push_back(inSource);
    }

    static ALint State(ALuint inSource)
    {
        ALint state = AL_STOPPED;
        alGetSourcei(inSource, AL_SOURCE_STATE, &state);
        return state;
    }

    void ApplyVoice(const Voice& inVoice, const AudioSource& inSource)
    {
        alSourcef(inVoice.source, AL_GAIN, SourceGain(inSource));
        alSourcef(inVoice.source, AL_PITCH, SourcePitch(inSource));
        alSourcei(inVoice.source, AL_LOOPING, inSource.loop ? AL_TRUE : AL_FALSE);
    }

    void StartVoice(AudioSource& ioSource)
    {
        ALuint buffer = Buffer(ioSource.clip, ioSource);
        if (!buffer)
            return;
        ALuint s = TakeSource();
        if (!s)
            return;
        Voice v{Ref<AudioSource>(&ioSource), s, ioSource.clip, ioSource.PlayCount()};
        alSourcei(s, AL_BUFFER, ALint(buffer));
        ApplyVoice(v, ioSource);
        alSourcePlay(s);
        voices.emplace(Key(ioSource), std::move(v));
    }

    void StartShot(AudioSource& ioSource, const AudioSource::OneShot& inShot)
    {
        ALuint buffer = Buffer(inShot.clip, ioSource);
        if (!buffer)
            return;
        if (int(shots.size()) >= std::max(1, settings.maxOneShots)) {
            GiveBack(shots.front().source);
            shots.erase(shots.begin());
        }
        ALuint s = TakeSource();
        if (!s)
            return;
        alSourcei(s, AL_BUFFER, ALint(buffer));
        alSourcei(s, AL_LOOPING, AL_FALSE);
        alSourcef(s, AL_GAIN, SourceGain(ioSource) * Clamp01(inShot.volume));
        alSourcef(s, AL_PITCH, SourcePitch(ioSource));
        alSourcePlay(s);
        shots.push_back({Ref<AudioSource>(&ioSource), s, inShot.volume});
    }

    void ReleaseClipVoices(const std::string& inName)
    {
        for (auto it = voices.begin(); it != voices.end();)
            if (it->second.clip == inName) {
                GiveBack(it->second.source);
                it = voices.erase(it);
            } else {
                ++it;
            }
        // One-shots do not remember their clip by name; stop them all rather than play a freed buffer.
        for (Shot& s : shots)
            GiveBack(s.source);
        shots.clear();
    }

    void Sync()
    {
        // Voices that ended, whose source went away, stopped, or asked for a fresh start.
        for (auto it = voices.begin(); it != voices.end();) {
            Voice& v = it->second;
            AudioSource* src = v.owner.Get();
            bool ended = State(v.source) == AL_STOPPED;
            if (ended && src)
                src->ClipEnded(v.playCount);
            bool keep = src && !ended && src->IsActiveAndEnabled() && src->isPlaying() && src->clip == v.clip
                && src->PlayCount() == v.playCount;
            if (keep) {
                ++it;
                continue;
            }
            GiveBack(v.source);
            it = voices.erase(it);
        }
        std::erase_if(shots, [&](const Shot& inShot) {
            AudioSource* src = inShot.owner.Get();
            if (src && src->IsActiveAndEnabled() && State(inShot.source) != AL_STOPPED)
                return false;
            GiveBack(inShot.source);
            return true;
        });

        for (AudioSource* src : AudioSource::All()) {
            std::vector<AudioSource::OneShot> asked = src->TakeOneShots();
            if (!src->IsActiveAndEnabled())
                continue;
            if (src->isPlaying() && !src->clip.empty()) {
                auto it = voices.find(Key(*src));
                if (it != voices.end())
                    ApplyVoice(it->second, *src);
                else if (!paused)
                    StartVoice(*src);
            }
            if (!paused)
                for (const auto& shot : asked)
                    StartShot(*src, shot);
        }
        for (const Shot& s : shots)
            if (AudioSource* src = s.owner.Get()) {
                alSourcef(s.source, AL_GAIN, SourceGain(*src) * Clamp01(s.volume));
                alSourcef(s.source, AL_PITCH, SourcePitch(*src));
            }
    }

    // Without an output nothing sounds, but clip names are still checked and one-shots still taken.
    void SyncSilent()
    {
        for (AudioSource* src : AudioSource::All()) {
            std::vector<AudioSource::OneShot> asked = src->TakeOneShots();
            if (!src->IsActiveAndEnabled())
                continue;
            if (src->isPlaying() && !src->clip.empty())
                Buffer(src->clip, *src);
            for (const auto& shot : asked)
                Buffer(shot.clip, *src);
        }
    }

    void Render(double inSeconds)
    {
        if (!recording)
            return;
        time += inSeconds;
        // A running count from the start, so rounding never drifts from the unscaled clock.
        uint64_t target = uint64_t(std::llround(time * double(settings.sampleRate)));
        if (target <= rendered)
            return;
        size_t frames = size_t(target - rendered);
        mix.assign(frames * 2, 0);
        if (Live())
            renderSamples(device, mix.data(), ALCsizei(frames));
        rendered = target;
        if (settings.onRender)
            settings.onRender(mix.data(), frames);
    }
};

AudioSystem::AudioSystem(const AudioSettings& inSettings)
    : m(std::make_unique<Impl>())
{
    assert(!sInstance && "only one audio system at a time: OpenAL has one current context");
    sInstance = this;
    m->settings = inSettings;
    if (m->settings.sampleRate <= 0)
        m->settings.sampleRate = 44100;
    if (inSettings.output == AudioOutput::Device)
        m->OpenDevice();
    else if (inSettings.output == AudioOutput::Loopback)
        m->OpenLoopback();
    if (m->Live())
        m->SetupListener();
}

AudioSystem::~AudioSystem()
{
    m->CloseAll();
    if (sInstance == this)
        sInstance = nullptr;
}

AudioSystem* AudioSystem::TryGet() { return sInstance; }

void AudioSystem::AddClip(const std::string& inName, AudioClip inClip)
{
    auto it = m->clips.find(inName);
    if (it != m->clips.end() && it->second.buffer) {
        m->ReleaseClipVoices(inName);
        alDeleteBuffers(1, &it->second.buffer);
    }
    if (inClip.sampleRate <= 0)
        inClip.samples.clear();
    m->clips[inName] = Impl::ClipEntry{std::move(inClip), nullptr, 0};
}

void AudioSystem::AddClip(const std::string& inName, std::function<AudioClip()> inMake)
{
    AddClip(inName, AudioClip{});
    m->clips[inName].make = std::move(inMake);
}

bool AudioSystem::HasClip(const std::string& inName) const { return m->clips.count(inName) > 0; }

AudioOutput AudioSystem::Output() const { return m->output; }

int AudioSystem::SampleRate() const { return m->settings.sampleRate; }

uint64_t AudioSystem::RenderedFrames() const { return m->rendered; }

size_t AudioSystem::VoiceCount() const { return m->voices.size() + m->shots.size(); }

void AudioSystem::SetMasterVolume(float inVolume)
{
    // The listener's gain scales the whole mix: sources, one-shots and what the loopback records.
    m->masterVolume = Clamp01(inVolume);
    if (m->Live())
        alListenerf(AL_GAIN, m->masterVolume);
}

float AudioSystem::MasterVolume() const { return m->masterVolume; }

void AudioSystem::SetGroupVolume(AudioGroup inGroup, float inVolume)
{
    // Sources and sounding one-shots take it at the next frame's sync.
    if (size_t g = size_t(inGroup); g < size_t(AudioGroup::Count))
        m->groupVolume[g] = Clamp01(inVolume);
}

float AudioSystem::GroupVolume(AudioGroup inGroup) const
{
    const size_t g = size_t(inGroup);
    return g < size_t(AudioGroup::Count) ? m->groupVolume[g] : 1.0f;
}

float AudioSystem::Gain(const AudioSource& inSource) const { return m->SourceGain(inSource); }

void AudioSystem::SetAppPaused(bool inPaused)
{
    if (m->paused == inPaused)
        return;
    m->paused = inPaused;
    if (!m->Live())
        return;
    std::vector<ALuint> sources;
    for (auto& [key, v] : m->voices)
        sources.push_back(v.source);
    for (auto& s : m->shots)
        sources.push_back(s.source);
    for (ALuint s : sources) {
        if (inPaused && Impl::State(s) == AL_PLAYING)
            alSourcePause(s);
        else if (!inPaused && Impl::State(s) == AL_PAUSED)
            alSourcePlay(s);
    }
}

void AudioSystem::AfterLateUpdate(double inUnscaledFrameTime)
{
    if (Engine* e = Engine::TryGet())
        SetAppPaused(e->ApplicationPaused());
    if (m->Live())
        m->Sync();
    else
        m->SyncSilent();
    m->Render(inUnscaledFrameTime);
}

} // namespace eng
