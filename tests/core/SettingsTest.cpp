// The player's volumes and full-screen choice: their keys read with defaults (bad values never crash),
// stored only when changed, and handed to the mixer's groups and to the window's full-screen switch.
#include "CoreWorld.h"

#include "core/AppServices.h"
#include "core/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/FullScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace {

using Stored = std::variant<std::monostate, int, std::string>; // absent, an integer, a text

void Put(eng::Store& ioStore, const std::string& inKey, const Stored& inValue)
{
    if (const int* i = std::get_if<int>(&inValue))
        ioStore.SetInt(inKey, *i);
    else if (const std::string* s = std::get_if<std::string>(&inValue))
        ioStore.SetString(inKey, *s);
}

// A window that refuses to switch, as a display without full-screen support would.
class RefusingFullScreen final : public eng::FullScreenSwitch {
public:
    bool IsFullScreen() const override { return false; }
    bool SetFullScreen(bool) override { return false; }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { AppServices::fullScreen = nullptr; }
    eng::MemoryStore store;
};

} // namespace

TEST_F(SettingsTest, KeysReadWithTheirDefaultsWhateverTheStoreHolds)
{
    World world(store);
    struct Case {
        const char* what;
        Stored stored;
        int volume; // either volume key holding it
        bool fullScreen; // the full-screen key holding it
    };
    const Case cases[] = {
        {"absent", std::monostate{}, 100, false},
        {"zero", 0, 0, false},
        {"in range", 35, 35, true}, // 35 is no full-screen choice: only 0 and 1 are
        {"one", 1, 1, true},
        {"top", 100, 100, true},
        {"above", 250, 100, true},
        {"below", -40, 0, true},
        {"huge", 2147483647, 100, true},
        {"text", std::string("loud"), 100, false},
        {"empty text", std::string(""), 100, false},
        {"number as text", std::string("60"), 60, true},
        {"real as text", std::string("0.5"), 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : {GameSettings::sEffectsVolumeKey, GameSettings::sMusicVolumeKey, GameSettings::sFullScreenKey}) {
            store.DeleteKey(key);
            Put(store, key, c.stored);
        }
        EXPECT_EQ(GameSettings::EffectsVolume(), c.volume);
        EXPECT_EQ(GameSettings::MusicVolume(), c.volume);
        const bool isOne = std::holds_alternative<int>(c.stored) && std::get<int>(c.stored) == 1;
        const bool textOne = std::holds_alternative<std::string>(c.stored) && std::get<std::string>(c.stored) == "1";
        EXPECT_EQ(GameSettings::FullScreen(), isOne || textOne) << "anything but 1 is a window";
    }
}

TEST_F(SettingsTest, AFreshInstallsStoreHoldsNoneOfThem)
{
    {
        World world(store);
        ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
        world.Frames(5);
        GameSettings::ApplyAudio();
        GameSettings::ApplyFullScreen();
    }
    for (const char* key : {GameSettings::sEffectsVolumeKey, GameSettings::sMusicVolumeKey, GameSettings::sFullScreenKey})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(SettingsTest, WrittenOnlyWhenThePlayerChangesThem)
{
    World world(store);
    eng::RecordedFullScreen window;
    AppServices::fullScreen = &window;
    struct Step {
        const char* what;
        void (*act)();
        int writes; // store writes the step makes
        std::optional<int> effects, music, fullScreen; // stored afterwards (nullopt: absent)
    };
    const Step steps[] = {
        {"effects set to its default", [] { GameSettings::SetEffectsVolume(100); }, 0, {}, {}, {}},
        {"effects above the top", [] { GameSettings::SetEffectsVolume(180); }, 0, {}, {}, {}},
        {"full screen off while a window", [] { GameSettings::SetFullScreen(false); }, 0, {}, {}, {}},
        {"effects down", [] { GameSettings::SetEffectsVolume(70); }, 1, 70, {}, {}},
        {"effects to the same", [] { GameSettings::SetEffectsVolume(70); }, 0, 70, {}, {}},
        {"music below zero", [] { GameSettings::SetMusicVolume(-5); }, 1, 70, 0, {}},
        {"full screen on", [] { GameSettings::ToggleFullScreen(); }, 1, 70, 0, 1},
        {"full screen on again", [] { GameSettings::SetFullScreen(true); }, 0, 70, 0, 1},
        {"full screen off", [] { GameSettings::ToggleFullScreen(); }, 1, 70, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t before = store.WriteCount();
        s.act();
        EXPECT_EQ(store.WriteCount() - before, uint64_t(s.writes));
        auto stored
            = [&](const char* inKey) { return store.HasKey(inKey) ? std::optional<int>(store.GetInt(inKey)) : std::nullopt; };
        EXPECT_EQ(stored(GameSettings::sEffectsVolumeKey), s.effects);
        EXPECT_EQ(stored(GameSettings::sMusicVolumeKey), s.music);
        EXPECT_EQ(stored(GameSettings::sFullScreenKey), s.fullScreen);
    }
    EXPECT_FALSE(window.IsFullScreen());

    // A bad stored value the player does not touch stays as it is; a change replaces it.
    store.SetString(GameSettings::sMusicVolumeKey, "very loud");
    const uint64_t before = store.WriteCount();
    GameSettings::SetMusicVolume(100);
    EXPECT_EQ(store.WriteCount(), before);
    GameSettings::SetMusicVolume(40);
    EXPECT_EQ(store.GetInt(GameSettings::sMusicVolumeKey), 40);
}

TEST_F(SettingsTest, VolumesReachTheMixersGroups)
{
    World world(store);
    eng::AudioSystem audio; // silent: the gains are still worked out
    eng::GameObject* o = eng::GameObject::Create("Sources", nullptr);
    auto* effect = o->AddComponent<eng::AudioSource>();
    auto* music = o->AddComponent<eng::AudioSource>();
    music->group = eng::AudioGroup::Music;
    effect->volume = 0.5f;

    struct Case {
        int effects, music;
        float effectGain, musicGain;
    };
    const Case cases[]
        = {{100, 100, 0.5f, 1.0f}, {40, 100, 0.2f, 1.0f}, {40, 0, 0.2f, 0.0f}, {0, 75, 0.0f, 0.75f}, {100, 100, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects * 1000 + c.music);
        GameSettings::SetEffectsVolume(c.effects);
        GameSettings::SetMusicVolume(c.music);
        EXPECT_FLOAT_EQ(audio.Gain(*effect), c.effectGain);
        EXPECT_FLOAT_EQ(audio.Gain(*music), c.musicGain);
    }
    // A muted source stays silent, and the sound switch (the master volume) is left alone.
    effect->mute = true;
    EXPECT_FLOAT_EQ(audio.Gain(*effect), 0.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(SettingsTest, StoredVolumesReachTheMixerAtStart)
{
    store.SetInt(GameSettings::sEffectsVolumeKey, 20);
    store.SetInt(GameSettings::sMusicVolumeKey, 60);
    World world(store);
    eng::AudioSystem audio;
    ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Splash"));
    world.Frames(2);
    EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Effects), 0.2f);
    EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Music), 0.6f);
}

TEST_F(SettingsTest, FullScreenGoesThroughTheWindowsSwitch)
{
    World world(store);
    // The stored choice applies at start; without one the window is left as it opened.
    eng::RecordedFullScreen fresh;
    AppServices::fullScreen = &fresh;
    GameSettings::ApplyFullScreen();
    EXPECT_EQ(fresh.Sets(), 0);
    store.SetInt(GameSettings::sFullScreenKey, 1);
    eng::RecordedFullScreen next;
    AppServices::fullScreen = &next;
    GameSettings::ApplyFullScreen();
    EXPECT_TRUE(next.IsFullScreen());

    // A window that refuses keeps the choice as it was, says so, and the call says it failed.
    store.SetInt(GameSettings::sFullScreenKey, 0);
    RefusingFullScreen refusing;
    AppServices::fullScreen = &refusing;
    const uint64_t before = store.WriteCount();
    EXPECT_FALSE(GameSettings::ToggleFullScreen());
    EXPECT_EQ(store.WriteCount(), before);
    EXPECT_EQ(store.GetInt(GameSettings::sFullScreenKey), 0);
    EXPECT_EQ(world.CountContaining("Settings: the window could not switch to full screen"), 1);

    // No switch at all (bare tests): the choice is still kept.
    AppServices::fullScreen = nullptr;
    EXPECT_TRUE(GameSettings::ToggleFullScreen());
    EXPECT_TRUE(GameSettings::FullScreen());
}
