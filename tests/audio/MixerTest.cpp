// The mixer through the loopback device: levels, silence, pitch, one-shots, lifetimes, unknown clips,
// time scale, app pause and the sample count that follows unscaled time.
#include "AudioFixture.h"

#include "platform/engine/Clock.h"

namespace {

using namespace audiotest;

using Mixer = AudioFixture;

// OpenAL dithers its 16-bit output, so silence reads as a least significant bit or two.
constexpr float cSilence = 2.5f / 32768.0f;

TEST_F(Mixer, LoopbackIsOpenAndSilentWithNothingPlaying)
{
    ASSERT_EQ(audio.Output(), eng::AudioOutput::Loopback);
    std::vector<float> mix = Frames(10);
    EXPECT_EQ(mix.size(), 7350u);
    EXPECT_LT(Peak(mix), cSilence);
}

TEST_F(Mixer, LoopedSourcePlaysAtTheClipsLevelScaledByVolume)
{
    eng::AudioSource* s = Source("tone");
    s->Play();
    std::vector<float> full = Frames(30);
    // A centred mono sound reaches each stereo channel at about -4.5 dB (OpenAL Soft's stereo panning).
    const double clipRms = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(Rms(full, 2000) / clipRms, 0.6, 0.06);
    EXPECT_NEAR(Rms(std::vector<float>(right.begin() + 2000, right.end())), Rms(full, 2000), 1e-3) << "centred";
    EXPECT_NEAR(CrossingHz(std::vector<float>(full.begin() + 2000, full.end())), 441.0, 5.0);

    s->volume = 0.5f;
    std::vector<float> half = Frames(30);
    EXPECT_NEAR(Rms(half, 2000) / Rms(full, 2000), 0.5, 0.02);
    s->volume = 7.0f; // clamped to 1
    std::vector<float> over = Frames(30);
    EXPECT_NEAR(Rms(over, 2000) / Rms(full, 2000), 1.0, 0.02);
    EXPECT_TRUE(s->isPlaying()) << "a loop never ends by itself";
}

TEST_F(Mixer, VolumeZeroMuteStopInactiveAndDisabledAreSilent)
{
    struct Case {
        const char* what;
        void (*silence)(eng::AudioSource&);
        void (*restore)(eng::AudioSource&);
    };
    const Case cases[] = {
        {"volume 0", [](eng::AudioSource& s) { s.volume = 0.0f; }, [](eng::AudioSource& s) { s.volume = 1.0f; }},
        {"negative volume", [](eng::AudioSource& s) { s.volume = -2.0f; }, [](eng::AudioSource& s) { s.volume = 1.0f; }},
        {"mute", [](eng::AudioSource& s) { s.mute = true; }, [](eng::AudioSource& s) { s.mute = false; }},
        {"Stop", [](eng::AudioSource& s) { s.Stop(); }, [](eng::AudioSource& s) { s.Play(); }},
        {"inactive object", [](eng::AudioSource& s) { s.gameObject()->SetActive(false); },
            [](eng::AudioSource& s) { s.gameObject()->SetActive(true); }},
        {"disabled source", [](eng::AudioSource& s) { s.SetEnabled(false); }, [](eng::AudioSource& s) { s.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::AudioSource* s = Source("tone");
        s->Play();
        ASSERT_GT(Rms(Frames(5), 1000), 0.1);
        c.silence(*s);
        Frames(2); // a change fades out over the mixer's next update, which may end in the following frame
        EXPECT_LT(Peak(Frames(10)), cSilence);
        c.restore(*s);
        Frames(1);
        EXPECT_GT(Rms(Frames(10)), 0.1) << "sounds again";
        eng::Destroy(s->gameObject());
        Frames(2);
    }
}

TEST_F(Mixer, PitchChangesThePlaybackRateWithinItsClamp)
{
    struct Case {
        float pitch;
        double hz;
    };
    const Case cases[] = {{1.0f, 441.0}, {2.0f, 882.0}, {0.3f, 132.3}, {0.5f, 220.5}, {10.0f, 1764.0} /* clamped to 4 */};
    eng::AudioSource* s = Source("tone");
    s->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        s->pitch = c.pitch;
        Frames(2);
        EXPECT_NEAR(CrossingHz(Frames(30)), c.hz, c.hz * 0.02);
    }
    s->pitch = std::nanf("");
    Frames(2);
    EXPECT_NEAR(CrossingHz(Frames(30)), 441.0, 9.0) << "a pitch that is no number plays at 1";
}

TEST_F(Mixer, OneShotsOverlapBesideTheSourceAndEnd)
{
    eng::AudioSource* s = Source("blip", false);
    s->PlayOneShot("blip", 1.0f);
    std::vector<float> one = Frames(4); // 2940 samples, inside the 4410 of the blip
    EXPECT_EQ(audio.VoiceCount(), 1u);
    Frames(10);
    EXPECT_EQ(audio.VoiceCount(), 0u) << "a one-shot frees its voice at its end";

    s->PlayOneShot("blip", 1.0f);
    s->PlayOneShot("blip", 1.0f);
    std::vector<float> two = Frames(4);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    EXPECT_NEAR(Peak(two) / Peak(one), 2.0, 0.05) << "two at once add up";
    std::vector<float> after = Frames(10);
    EXPECT_LT(Peak(after, 2000), cSilence) << "both ended";
    EXPECT_EQ(audio.VoiceCount(), 0u);

    // One-shots play beside the source's own clip, at the one-shot's volume times the source's.
    s->clip = "tone";
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    Frames(5);
    s->PlayOneShot("blip", 0.5f);
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    Frames(12);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "the loop plays on after the one-shot";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Mixer, ManyOneShotsStopTheOldestBeyondThePool)
{
    eng::AudioSource* s = Source("", false);
    for (int i = 0; i < 40; ++i)
        s->PlayOneShot("tone", 0.05f);
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 32u);
}

TEST_F(Mixer, AClipThatDoesNotLoopEndsAndClearsIsPlaying)
{
    eng::AudioSource* s = Source("blip", false);
    s->Play();
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    Frames(10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
    s->Play();
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Peak(Frames(1)), 0.1f) << "plays again from the start";
}

TEST_F(Mixer, DestroyedObjectsStopTheirSoundsWithoutCrashing)
{
    eng::AudioSource* a = Source("tone");
    a->Play();
    a->PlayOneShot("tone", 1.0f);
    eng::AudioSource* b = Source("tone", true, "other");
    b->Play();
    Frames(3);
    ASSERT_EQ(audio.VoiceCount(), 3u);

    eng::Destroy(a->gameObject());
    Frames(2);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "the loop and the one-shot of the destroyed object stop";

    eng::Destroy(b); // the source alone, mid-sound
    Frames(2);
    EXPECT_LT(Peak(Frames(5)), cSilence);
    EXPECT_EQ(audio.VoiceCount(), 0u);

    // Destroyed in the very frame it asks to play: nothing plays and nothing breaks.
    eng::AudioSource* c = Source("tone");
    c->Play();
    c->PlayOneShot("blip");
    eng::Destroy(c->gameObject());
    EXPECT_LT(Peak(Frames(3)), cSilence);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(Mixer, UnknownClipIsLoggedOnceAndPlaysNothing)
{
    eng::AudioSource* a = Source("no-such-clip");
    a->Play();
    eng::AudioSource* b = Source("no-such-clip", true, "second");
    b->Play();
    b->PlayOneShot("no-such-clip");
    EXPECT_LT(Peak(Frames(20)), cSilence);
    EXPECT_EQ(world.CountContaining("no-such-clip"), 1);
    EXPECT_EQ(audio.VoiceCount(), 0u);
    // A clip registered later plays from then on.
    audio.AddClip("no-such-clip", Tone(441.0, 1.0, 0.5f));
    Frames(1);
    EXPECT_GT(Rms(Frames(5)), 0.1);
}

TEST_F(Mixer, ReplacingAPlayingClipStopsItsVoicesSafely)
{
    eng::AudioSource* s = Source("tone");
    s->Play();
    s->PlayOneShot("tone");
    Frames(3);
    audio.AddClip("tone", Tone(882.0, 1.0, 0.5f));
    Frames(2);
    EXPECT_NEAR(CrossingHz(Frames(30)), 882.0, 10.0) << "the source restarts with the new clip";
}

TEST_F(Mixer, TimeScaleZeroDoesNotStopSound)
{
    eng::AudioSource* s = Source("tone");
    s->Play();
    Frames(3);
    eng::Time::SetTimeScale(0.0f);
    std::vector<float> frozen = Frames(30);
    EXPECT_EQ(frozen.size(), 22050u) << "rendering follows unscaled time";
    EXPECT_GT(Rms(frozen), 0.2);
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(Mixer, AppPausePausesEverySoundAndResumesIt)
{
    eng::AudioSource* s = Source("tone");
    s->Play();
    Frames(3);
    world.Engine().SetApplicationPaused(true);
    s->PlayOneShot("blip"); // asked for while paused: dropped
    Frames(2);
    std::vector<float> paused = Frames(20);
    EXPECT_EQ(paused.size(), 14700u) << "the recording keeps in step while paused";
    EXPECT_LT(Peak(paused), cSilence);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "the loop is kept, paused";
    world.Engine().SetApplicationPaused(false);
    Frames(1);
    EXPECT_GT(Rms(Frames(10)), 0.2);
    EXPECT_EQ(audio.VoiceCount(), 1u);
}

TEST_F(Mixer, RenderedSamplesFollowUnscaledTimeWithoutDrift)
{
    // Frame times whose sample counts are not whole numbers: the running count keeps the total exact.
    const double frameTimes[] = {1.0 / 7.0, 1.0 / 60.0, 0.0123, 0.5, 1.0 / 144.0};
    double t = 0.0;
    for (int round = 0; round < 20; ++round)
        for (double dt : frameTimes) {
            world.Frames(1, dt);
            t += dt;
        }
    EXPECT_EQ(audio.RenderedFrames(), uint64_t(std::llround(t * cRate)));
    EXPECT_EQ(left.size(), audio.RenderedFrames());
}

TEST(MixerWithoutOutput, KeepsSourcesAndChecksClipNames)
{
    TestWorld world;
    eng::AudioSystem audio; // no output
    world.AddService(audio);
    audio.AddClip("tone", Tone(441.0, 1.0, 0.5f));
    eng::GameObject* o = eng::GameObject::Create("speaker", nullptr);
    auto* s = o->AddComponent<eng::AudioSource>();
    s->clip = "tone";
    s->loop = true;
    s->Play();
    s->PlayOneShot("missing");
    world.Frames(5, cFrame);
    EXPECT_EQ(audio.Output(), eng::AudioOutput::None);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_EQ(audio.RenderedFrames(), 0u);
    EXPECT_TRUE(s->TakeOneShots().empty()) << "one-shots do not pile up";
    EXPECT_EQ(world.CountContaining("\"missing\""), 1);
}

} // namespace
