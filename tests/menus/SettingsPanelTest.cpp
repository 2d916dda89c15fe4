// The settings panel in the real scenes: the menu's settings page holds it with its policy pages, the pause
// panel opens it over itself and gets back; its buttons are handled, reachable by the keyboard's focus, and
// each control changes its setting (the stored value, the mixer's group, the window's full screen).
#include "MenuFixture.h"

#include "core/AppServices.h"
#include "core/GameSettings.h"
#include "menus/SettingsPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/FullScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/PadNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <set>

namespace {

class SettingsPanelTest : public MenuTest {
protected:
    void SetUp() override
    {
        Relaunch(GameAssets());
        AppServices::fullScreen = &window;
    }
    void TearDown() override { AppServices::fullScreen = nullptr; }

    void Press(const std::string& inPath)
    {
        eng::Button* b = Get<eng::Button>(inPath);
        ASSERT_NE(b, nullptr) << inPath;
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << inPath;
        b->Press();
        Step(0.2); // the menu's clicks act a tenth of a second later
    }
    std::set<std::string> ReachableNames()
    {
        std::set<std::string> out;
        for (eng::GameObject* o : eng::PadNavigator::Reachable())
            out.insert(o->name);
        return out;
    }
    std::string TextOf(const std::string& inPath)
    {
        eng::Text* t = Get<eng::Text>(inPath);
        return t ? t->text : "(none)";
    }
    // Every control of the panel on inBoard works its setting.
    void ControlsWork(const std::string& inBoard)
    {
        eng::AudioSystem audio;
        struct Case {
            const char* button;
            int effects, music;
        };
        const Case cases[] = {{"MusicDown", 100, 90}, {"MusicDown", 100, 80}, {"EffectsDown", 90, 80}, {"EffectsUp", 100, 80},
            {"EffectsUp", 100, 80}, {"MusicUp", 100, 90}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            Press(inBoard + "/" + c.button);
            EXPECT_EQ(GameSettings::EffectsVolume(), c.effects);
            EXPECT_EQ(GameSettings::MusicVolume(), c.music);
            EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Effects), float(c.effects) / 100.0f);
            EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Music), float(c.music) / 100.0f);
            EXPECT_EQ(TextOf(inBoard + "/EffectsValue"), std::to_string(c.effects) + "%");
            EXPECT_EQ(TextOf(inBoard + "/MusicValue"), std::to_string(c.music) + "%");
        }
        EXPECT_EQ(store.GetInt(GameSettings::sEffectsVolumeKey), 100) << "back at its default, as the player set it";

        // The pointer sets the value where it presses and drags along the track.
        auto* slider = Get<VolumeSlider>(inBoard + "/MusicTrack");
        ASSERT_NE(slider, nullptr);
        const eng::Rect r = slider->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
        eng::PointerEventData at;
        at.position = {r.min.x + r.width() * 0.25f, r.center().y};
        slider->OnPointerDown(at);
        EXPECT_EQ(GameSettings::MusicVolume(), 25);
        at.position.x = r.min.x - 50.0f; // past the left end
        slider->OnDrag(at);
        EXPECT_EQ(GameSettings::MusicVolume(), 0);
        EXPECT_FLOAT_EQ(audio.GroupVolume(eng::AudioGroup::Music), 0.0f);
        Step(0.02);
        EXPECT_EQ(TextOf(inBoard + "/MusicValue"), "0%");

        // Full screen goes through the window's switch, and its label follows.
        Press(inBoard + "/FullScreen");
        EXPECT_TRUE(window.IsFullScreen());
        EXPECT_EQ(store.GetInt(GameSettings::sFullScreenKey), 1);
        EXPECT_EQ(TextOf(inBoard + "/FullScreen/Label"), "ON");
        window.SetFullScreen(false); // as F11 would
        Step(0.02);
        EXPECT_EQ(TextOf(inBoard + "/FullScreen/Label"), "OFF");
    }

    eng::RecordedFullScreen window;
};

const std::set<std::string> cControls = {"Sound", "EffectsDown", "EffectsUp", "MusicDown", "MusicUp", "FullScreen"};

} // namespace

TEST_F(SettingsPanelTest, TheMenusSettingsPageHoldsTheControlsBesideItsPages)
{
    Start("Menu");
    for (int i = 0; i < 4 * 60; ++i)
        Step(1.0 / 60.0); // the side buttons have slid in
    Press("Canvas/PrivacyPopUp/PrivacyOK");
    Press("Canvas/BTN_SETTING");
    ASSERT_TRUE(Shown("Canvas/SettingPage"));
    for (int i = 0; i < 30; ++i)
        Step(1.0 / 60.0); // the board has grown in
    EXPECT_NE(Get<SettingsPanel>("Canvas/SettingPage"), nullptr);
    std::set<std::string> expected = cControls;
    expected.insert({"privacy", "terms", "BTN_BACK_SETTINGS"});
    EXPECT_EQ(ReachableNames(), expected) << "only the page's buttons, every one of them, and no track";
    EXPECT_FALSE(eng::PadNavigator::Driving()) << "the arrows move the focus";

    ControlsWork("Canvas/SettingPage/Board");

    Press("Canvas/SettingPage/Board/BTN_BACK_SETTINGS");
    EXPECT_FALSE(Shown("Canvas/SettingPage"));
}

TEST_F(SettingsPanelTest, ThePausePanelOpensThePanelOverItselfAndGetsBack)
{
    Start("Level1");
    Step(1.0 / 60.0);
    // The lasting loops (engine, ambience, radio) follow the music volume; the camera's one-shots the effects'.
    int loops = 0;
    world->Engine().ForEachObject([&](eng::GameObject& o) {
        if (auto* a = o.GetComponent<eng::AudioSource>()) {
            SCOPED_TRACE(o.Path());
            EXPECT_EQ(a->group, a->loop ? eng::AudioGroup::Music : eng::AudioGroup::Effects);
            loops += a->loop ? 1 : 0;
        }
        return true;
    });
    EXPECT_GE(loops, 3);
    Press("Canvas/Pause");
    ASSERT_TRUE(Shown("Canvas/PausePopUp"));
    for (int i = 0; i < 30; ++i)
        Step(1.0 / 60.0);
    EXPECT_TRUE(ReachableNames().count("pSettings"));
    Press("Canvas/PausePopUp/Board/pSettings");
    ASSERT_TRUE(Shown("Canvas/PausePopUp/SettingsPanel"));
    for (int i = 0; i < 30; ++i)
        Step(1.0 / 60.0);
    std::set<std::string> expected = cControls;
    expected.insert("SettingsBack");
    EXPECT_EQ(ReachableNames(), expected) << "the pause panel's buttons lie under it";

    ControlsWork("Canvas/PausePopUp/SettingsPanel/Board");

    Press("Canvas/PausePopUp/SettingsPanel/Board/SettingsBack");
    EXPECT_FALSE(Shown("Canvas/PausePopUp/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/PausePopUp"));
    EXPECT_TRUE(ReachableNames().count("pClose")) << "back on the pause panel";
}

// Scene data naming a volume the game does not have: the slider says so once, shows the default and stores nothing.
TEST_F(SettingsPanelTest, ASliderForAnUnknownVolumeChangesNothing)
{
    Start("Menu");
    eng::GameObject* o = eng::GameObject::Create("BassTrack", nullptr);
    auto* slider = o->AddComponent<VolumeSlider>();
    slider->channel = "bass";
    const uint64_t writes = store.WriteCount();
    EXPECT_EQ(slider->Value(), GameSettings::cDefaultVolume);
    slider->Up();
    slider->Set(20);
    EXPECT_EQ(store.WriteCount(), writes);
    EXPECT_EQ(world->CountContaining("no volume named \"bass\""), 1);
}
