// The level's sounds: event one-shots, the ambience muted at the end of a run, and music that falls off
// with the distance from the camera and stops with the run.
#include "LevelFixture.h"

#include "level/DjSoundController.h"
#include "platform/engine/Clock.h"

#include <algorithm>

namespace {

// Plays the level's sounds inside a running level and checks them by their traces: recorded
// one-shots, the mute flag and source volumes. The constructor starts the level, so each test
// begins with its objects in place. Changes go through the sound manager, the UI handler or the
// profile, and frames must run before the polling components react. Music sources are built by
// hand at chosen distances from the camera.
class SoundTest : public LevelTest {
protected:
    SoundTest() { Start(); }
    eng::AudioSource* Ambience() { return Get<eng::AudioSource>("Ambience"); }
    // A music object inDistance ahead of the camera.
    eng::AudioSource* Radio(float inDistance)
    {
        eng::GameObject* o = eng::GameObject::Create("Radio");
        o->transform()->SetPosition(Object("MainCamera")->transform()->position() + eng::Vec3(0.0f, 0.0f, inDistance));
        auto* source = o->AddComponent<eng::AudioSource>();
        source->clip = "music";
        source->loop = true;
        source->Play();
        o->AddComponent<DjSoundController>();
        return source;
    }
    // The raw volume may leave the 0 to 1 range close to the camera, so the comparison uses the
    // clamped value.
    static float Heard(const eng::AudioSource* inSource) { return std::clamp(inSource->volume, 0.0f, 1.0f); }
};

} // namespace

TEST_F(SoundTest, EventSoundsPlayTheirClipsAtTheirVolumes)
{
    SoundManager* sound = SoundManager::instance.Get();
    ASSERT_EQ(sound, Get<SoundManager>("SoundManager"));
    // Empties the camera's list, so that the next read holds only the three calls below.
    CameraOneShots();
    sound->BlowHorn();
    sound->GameOverSound();
    sound->GameFailSound();
    // Three calls leave two entries: one of the two end-of-run sounds adds nothing here.
    EXPECT_EQ(CameraOneShots(), (std::vector<std::string>{"horn@0.5", "jingle@0.75"}));
    sound->CoinHitEffect();
    EXPECT_TRUE(CameraOneShots().empty()) << "the coin plays on its own source";
    auto coins = Ambience()->TakeOneShots();
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].clip, "coin");
    EXPECT_FLOAT_EQ(coins[0].volume, 0.3f);
}

TEST_F(SoundTest, AmbienceIsMutedOnceTheRunIsOverAndNotBefore)
{
    Ui()->OnClick("Pause");
    Frames(30);
    EXPECT_TRUE(Ambience()->isPlaying());
    EXPECT_FALSE(Ambience()->mute) << "the pause leaves the sound alone";
    // The pause is closed first, so the mute that follows can only come from the run's end.
    Ui()->OnClick("pClose");
    Profile()->isGameOver = true;
    Frames();
    EXPECT_TRUE(Ambience()->mute);
    Profile()->isGameOver = false;
    Frames(10);
    EXPECT_TRUE(Ambience()->mute) << "never unmuted within the scene";
}

TEST_F(SoundTest, MusicFallsOffWithDistanceAndStopsWithTheRun)
{
    struct Case {
        float distance, heard;
    };
    // The values fit 50 / distance, capped at 1: 50 / 200 = 0.25, while 50 / 25 = 2 is heard as 1.
    // Distance 0 must come out as full volume too.
    const Case cases[] = {{100.0f, 0.5f}, {200.0f, 0.25f}, {50.0f, 1.0f}, {25.0f, 1.0f}, {0.0f, 1.0f}};
    std::vector<eng::AudioSource*> radios;
    for (const Case& c : cases)
        radios.push_back(Radio(c.distance));
    Frames();
    for (size_t i = 0; i < radios.size(); ++i) {
        SCOPED_TRACE(cases[i].distance);
        EXPECT_FLOAT_EQ(Heard(radios[i]), cases[i].heard);
    }
    Profile()->isGameOver = true;
    Frames();
    for (eng::AudioSource* r : radios)
        EXPECT_EQ(r->volume, 0.0f);
}
