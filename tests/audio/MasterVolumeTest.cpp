// The whole mix's level (the game's sound switch) through the loopback device, and one-shots on a busy
// source such as the main camera's, which must play to their end whatever that source does meanwhile.
#include "AudioFixture.h"

#include <cmath>

namespace {

using namespace audiotest;

using MasterVolume = AudioFixture;

constexpr float cSilence = 2.5f / 32768.0f; // OpenAL dithers its 16-bit output

TEST_F(MasterVolume, ScalesSourcesAndOneShotsAndRestores)
{
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    eng::AudioSource* loop = Source("tone");
    loop->Play();
    Frames(3);
    const double full = Rms(Frames(20), 1000);
    ASSERT_GT(full, 0.1);

    struct Case {
        float set;
        float reads;
        double level; // of the full mix
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5},
        {0.0f, 0.0f, 0.0},
        {1.0f, 1.0f, 1.0},
        {0.25f, 0.25f, 0.25},
        {7.0f, 1.0f, 1.0},
        {-3.0f, 0.0f, 0.0},
        {std::nanf(""), 0.0f, 0.0},
        {1.0f, 1.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        audio.SetMasterVolume(c.set);
        EXPECT_FLOAT_EQ(audio.MasterVolume(), c.reads);
        Frames(2); // a change fades in over the mixer's next update
        const std::vector<float> mix = Frames(20);
        if (c.level == 0.0)
            EXPECT_LT(Peak(mix), cSilence) << "all sound off";
        else
            EXPECT_NEAR(Rms(mix, 1000) / full, c.level, 0.03);
    }
    EXPECT_TRUE(loop->isPlaying()) << "the switch leaves the sources playing";

    // A one-shot asked for while the sound is off is silent, and heard once it is back on.
    loop->Stop();
    audio.SetMasterVolume(0.0f);
    eng::AudioSource* shots = Source("", false, "shots");
    shots->PlayOneShot("tone", 1.0f);
    Frames(2);
    EXPECT_LT(Peak(Frames(10)), cSilence);
    EXPECT_EQ(audio.VoiceCount(), 1u) << "it plays on, silenced";
    audio.SetMasterVolume(1.0f);
    Frames(2);
    EXPECT_GT(Rms(Frames(10)), 0.1);
}

// The player's two volumes: each scales its own group's sources and one-shots in the mix, and leaves the
// other group alone.
TEST_F(MasterVolume, GroupVolumesScaleOnlyTheirOwnGroup)
{
    eng::AudioSource* music = Source("tone", true, "radio");
    music->group = eng::AudioGroup::Music;
    music->Play();
    Frames(3);
    const double full = Rms(Frames(20), 1000);
    ASSERT_GT(full, 0.1);

    struct Case {
        float effects, music;
        double level; // of the music's loop
    };
    const Case cases[] = {{0.0f, 1.0f, 1.0}, {1.0f, 0.5f, 0.5}, {0.0f, 0.0f, 0.0}, {1.0f, 1.0f, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects * 10 + c.music);
        audio.SetGroupVolume(eng::AudioGroup::Effects, c.effects);
        audio.SetGroupVolume(eng::AudioGroup::Music, c.music);
        Frames(2);
        const std::vector<float> mix = Frames(20);
        if (c.level == 0.0)
            EXPECT_LT(Peak(mix), cSilence);
        else
            EXPECT_NEAR(Rms(mix, 1000) / full, c.level, 0.03);
    }

    // A one-shot on an effects source is silent with the effects at 0 while the music plays on.
    music->Stop();
    eng::AudioSource* camera = Source("", false, "camera");
    audio.SetGroupVolume(eng::AudioGroup::Effects, 0.0f);
    camera->PlayOneShot("tone", 1.0f);
    Frames(2);
    EXPECT_LT(Peak(Frames(10)), cSilence);
    audio.SetGroupVolume(eng::AudioGroup::Effects, 1.0f);
    Frames(2);
    EXPECT_GT(Rms(Frames(10)), 0.1) << "and heard once the effects are back up";
    EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Music), 1.0f);
    audio.SetGroupVolume(eng::AudioGroup::Music, std::nanf(""));
    EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Music), 0.0f) << "not a number reads as off";
}

TEST(MasterVolumeWithoutOutput, IsKeptAndAppliedWhenNothingPlays)
{
    TestWorld world;
    eng::AudioSystem audio;
    audio.SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.3f);
}

TEST_F(MasterVolume, AOneShotOnTheCamerasSourcePlaysToItsEndWhateverTheSourceDoes)
{
    audio.AddClip("jingle", Tone(1102.5, 0.6, 0.4f)); // 40 samples a period, 26460 samples long
    eng::AudioSource* camera = Source("tone", true, "Main Camera");
    camera->volume = 0.5f;
    camera->Play();
    Frames(3);
    camera->PlayOneShot("jingle", 1.0f);
    Frames(12); // 0.2 s in: the source stops its own clip
    camera->Stop();
    Frames(2);
    const std::vector<float> alone = Frames(4);
    EXPECT_NEAR(CrossingHz(alone), 1102.5, 20.0) << "the one-shot plays on alone";
    EXPECT_GT(Rms(alone), 0.05) << "at its volume times the source's";
    camera->Play(); // and starts it again from the beginning
    Frames(1);
    EXPECT_EQ(audio.VoiceCount(), 2u);
    Frames(20); // past the jingle's end, 0.6 s after it began
    EXPECT_EQ(audio.VoiceCount(), 1u);
    EXPECT_NEAR(CrossingHz(Frames(20)), 441.0, 5.0) << "only the loop after the one-shot's end";
    EXPECT_TRUE(camera->isPlaying());
}

} // namespace
