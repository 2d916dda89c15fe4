// The game's own Menu and LevelSelection scenes: they load, every button is handled by its controller under a
// name its table knows, the fields point at the objects the conventions name, and the panels open and close.
#include "MenuFixture.h"

#include "art/Sprites.h"
#include "core/GlobalVariables.h"
#include "core/MyAppStart.h"
#include "menus/LevelSelection.h"
#include "menus/MenuPageHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {
// Every name the menu's dispatch acts on.
const std::set<std::string> cMenuNames
    = {"BTN_PLAY", "BTN_SETTING", "BTN_BACK_SETTINGS", "BTN_RATEUS", "BTN_LIKE", "BTN_MG", "privacy", "terms", "Cross", "yes"};
} // namespace

// Loads the game's own scenes, where the other menu tests use fixture scenes, and checks that the
// data in them fits the code. Buttons are collected by name, and their bindings are compared with
// the names the handler acts on, or they are pressed and the result is observed. Tests run on a
// store that starts empty, so the menu behaves as on a first start unless a key is set beforehand.
// Panels that open through the click dispatch need frames to pass before they are checked.
class MenuScenesTest : public MenuTest {
protected:
    // The base constructor has already built a world on the fixture assets; this replaces it with
    // one on the game's own.
    void SetUp() override { Relaunch(GameAssets()); }
    // Every button of the loaded scene (active or not) by its object's name.
    std::map<std::string, eng::Button*> Buttons()
    {
        // Tests look buttons up by name, so names must be unique: a duplicate fails here and the
        // first one found is kept. The pointers are good only while the scene stays loaded.
        // Indexing the result with a name that is not there gives a null button, so the name must
        // exist.
        std::map<std::string, eng::Button*> out;
        world->Engine().ForEachObject(
            [&](eng::GameObject& o) {
                if (auto* b = o.GetComponent<eng::Button>())
                    EXPECT_TRUE(out.emplace(o.name, b).second) << "two buttons named " << o.name;
                return true;
            },
            true);
        return out;
    }
    // A null reference turns into a text that matches no path, so an unset field fails a
    // comparison instead of crashing it.
    static std::string PathOf(const eng::Ref<eng::GameObject>& inRef) { return inRef ? inRef->Path() : "(none)"; }
};

TEST_F(MenuScenesTest, MenuButtonsPassNamesTheHandlerKnowsAndEachNameHasItsButton)
{
    Start("Menu");
    MenuPageHandler* handler = MenuPageHandler::Instance();
    ASSERT_NE(handler, nullptr);
    std::set<std::string> dispatched;
    for (auto& [name, button] : Buttons()) {
        SCOPED_TRACE(name);
        // A button may carry several bindings, such as a click and a press effect. Those meant for
        // other components are passed over, as they follow other rules.
        for (const eng::ButtonBinding& b : button->onClick) {
            if (b.component != "MenuPageHandler")
                continue;
            EXPECT_EQ(b.target.Get(), handler->gameObject());
            if (b.method == "OnClick") {
                // Names that the dispatch does not know are ignored without a sound when clicked,
                // so a typing error in the scene would otherwise only show as a dead button.
                EXPECT_EQ(cMenuNames.count(b.argument), 1u) << "not in the table: " << b.argument;
                EXPECT_EQ(b.argument, name) << "a button is named by its click name";
                dispatched.insert(b.argument);
            } else if (b.method == "OnButtonActiveEffect") {
                EXPECT_EQ(b.argument, name) << "a button springs itself";
            } else {
                EXPECT_EQ(b.method, "ClosePromo");
            }
        }
    }
    // The loop shows that each button's name is known; this equality shows the reverse, that no
    // known name is left without a button.
    EXPECT_EQ(dispatched, cMenuNames);

    EXPECT_EQ(PathOf(handler->PrivacyPopUp), "Canvas/PrivacyPopUp");
    EXPECT_EQ(PathOf(handler->likeBtn), "Canvas/BTN_LIKE");
    EXPECT_EQ(PathOf(handler->settingBtn), "Canvas/BTN_SETTING");
    EXPECT_EQ(PathOf(handler->SettingPage), "Canvas/SettingPage");
    EXPECT_EQ(PathOf(handler->crossPromo), "Canvas/CrossPopUp");
    ASSERT_NE(handler->playBG.Get(), nullptr);
    EXPECT_FALSE(handler->playBG->enabled()) << "the light is off until its moment";
    // These objects are not reached through the handler's fields checked above, so they are looked
    // up by path. Object() also finds inactive ones, which matters because several sit in closed
    // panels.
    for (const char* path :
        {"Canvas/PrivacyPopUp/PrivacyOK", "Canvas/Exit", "Canvas/ExitPopUp/Board/yes", "Canvas/CrossPopUp/Board/crossImageSprite",
            "Canvas/CrossPopUp/Board/ClosePromo", "Canvas/CrossPopUp/Board/Cross", "Canvas/SettingPage/Board/Sound"})
        EXPECT_NE(Object(path), nullptr) << path;
    EXPECT_FALSE(Shown("Canvas/CrossPopUp")) << "hidden until the feed fills it";
    EXPECT_FALSE(Shown("Canvas/SettingPage"));
    EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
}

TEST_F(MenuScenesTest, MenuPanelsOpenAndCloseFromTheirButtons)
{
    Start("Menu");
    world->Frames(30);
    auto buttons = Buttons();
    EXPECT_TRUE(Shown("Canvas/PrivacyPopUp")) << "the first start";
    // The notice closes within the press itself, and so do the exit panel's opening and closing
    // below; no frame is needed between press and check.
    buttons["PrivacyOK"]->Press();
    EXPECT_FALSE(Shown("Canvas/PrivacyPopUp"));

    buttons["Exit"]->Press();
    EXPECT_TRUE(Shown("Canvas/ExitPopUp"));
    buttons["no"]->Press();
    EXPECT_FALSE(Shown("Canvas/ExitPopUp"));
    // Rules out a quit caused by "no", so the request seen at the end can only come from "yes".
    EXPECT_FALSE(world->Engine().QuitRequested());

    buttons["BTN_SETTING"]->Press();
    // Settings go through the delayed click dispatch, so the page changes only after 0.1 s of
    // frames.
    world->Frames(10);
    EXPECT_TRUE(Shown("Canvas/SettingPage"));
    buttons["BTN_BACK_SETTINGS"]->Press();
    world->Frames(10);
    EXPECT_FALSE(Shown("Canvas/SettingPage"));

    buttons["Exit"]->Press();
    buttons["yes"]->Press();
    world->Frames(10);
    EXPECT_TRUE(world->Engine().QuitRequested());
}

// On the first start the privacy band is up while the player opens a panel (the band points to SETTINGS):
// every button of the open panel must be what a finger on its centre presses.
TEST_F(MenuScenesTest, PanelsOpenedOverTheFirstStartBandHaveEveryButtonWithinReach)
{
    // One panel, the button that opens it and the buttons in it that must be reachable.
    struct Case {
        const char* opener;
        const char* panel;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {"BTN_SETTING", "Canvas/SettingPage", {"Sound", "privacy", "terms", "BTN_BACK_SETTINGS"}},
        {"Exit", "Canvas/ExitPopUp", {"yes", "no"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        Relaunch(GameAssets());
        // The first case's start has stored this key. Unless it is removed, the second case would
        // count as a later start, the band would stay hidden and there would be nothing to test
        // against.
        store.DeleteKey("privacy");
        Start("Menu");
        // Leaves time for the menu's entrance to run before the panel is opened over it.
        world->Frames(150);
        ASSERT_TRUE(Shown("Canvas/PrivacyPopUp"));
        auto buttons = Buttons();
        buttons[c.opener]->Press();
        // Covers the click delay and the panel's own entrance, so that the button rectangles are
        // read at rest.
        world->Frames(60);
        ASSERT_TRUE(Shown(c.panel));
        for (const char* name : c.buttons) {
            SCOPED_TRACE(name);
            eng::GameObject* button = buttons[name]->gameObject();
            const eng::Rect r = button->GetComponent<eng::RectTransform>()->ScreenRect();
            // The front hit is what a finger touches first. It may be a label on the button, so it
            // is resolved to the object that handles the press; a band lying over the button would
            // resolve to something else and fail.
            const auto hits = eng::PointerDispatcher::RaycastAll(r.center());
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(eng::PointerDispatcher::HandlerObject(hits.front()), button) << "under " << hits.front()->Path();
        }
    }
}

TEST_F(MenuScenesTest, SettingsSoundSwitchIsTheLevelsStoredChoice)
{
    Start("Menu");
    // Opened directly instead of through BTN_SETTING, so this test does not depend on the click
    // delay.
    Object("Canvas/SettingPage")->SetActive(true);
    world->Frames(1);
    eng::Image* icon = Get<eng::Image>("Canvas/SettingPage/Board/Sound/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, "icon_sound");
    Buttons()["Sound"]->Press();
    EXPECT_EQ(store.GetInt(MyAppStart::sSoundOnKey), 0);
    EXPECT_FALSE(MyAppStart::IsSoundOn());
    // The choice is stored within the press, but the icon follows on the next frame.
    world->Frames(1);
    EXPECT_EQ(icon->sprite, "icon_sound_off");
    Buttons()["Sound"]->Press();
    EXPECT_EQ(store.GetInt(MyAppStart::sSoundOnKey), 1);
    EXPECT_TRUE(MyAppStart::IsSoundOn());
}

TEST_F(MenuScenesTest, LevelSelectionHasElevenButtonsInOrderEachPassingItsNumber)
{
    // Three open levels make both looks appear among the eleven buttons.
    store.SetInt("UnloackedLevelsCount", 3);
    Start("LevelSelection");
    LevelSelection* selection = LevelSelection::instance.Get();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->LevelButton.size(), 11u);
    // Sprite names are plain text in the scene, so they are checked against the sprites the game
    // really builds; a misspelled look would otherwise go unnoticed.
    std::set<std::string> sprites;
    for (const art::Sprite& s : art::BuildSprites())
        sprites.insert(s.name);
    ASSERT_EQ(selection->_sprites.size(), 2u);
    for (const std::string& look : selection->_sprites)
        EXPECT_EQ(sprites.count(look), 1u) << look;
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        // Levels count from 1 and the list from 0, so level 3 is entry 2.
        eng::GameObject* button = selection->LevelButton[size_t(n - 1)].Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->name, "LevelButton" + std::to_string(n));
        auto* click = button->GetComponent<eng::Button>();
        ASSERT_NE(click, nullptr);
        ASSERT_EQ(click->onClick.size(), 1u);
        EXPECT_EQ(click->onClick[0].method, "OnLevelClick");
        // The binding carries the level number as text, and it has to agree with the button's
        // place in the list.
        EXPECT_EQ(click->onClick[0].argument, std::to_string(n));
        ASSERT_FALSE(button->Children().empty());
        auto* label = button->Children().front()->GetComponent<eng::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::to_string(n));
        EXPECT_EQ(label->IsEnabled(), n <= 3);
        // Entry 0 is the open look and entry 1 the locked one: level 3 shows the first, level 4
        // the second.
        EXPECT_EQ(button->GetComponent<eng::Image>()->sprite, selection->_sprites[n <= 3 ? 0 : 1]);
    }
    auto buttons = Buttons();
    ASSERT_EQ(buttons.count("BTN_BACK"), 1u);
    // No frame runs between these presses. A requested load replaces the scene only after a frame,
    // so the button pointers stay usable for all three.
    buttons["BTN_BACK"]->Press();
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Upgrade");

    buttons["LevelButton4"]->Press();
    // "Upgrade" is left from the back button, so a locked click that wrote its own destination
    // would replace it.
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Upgrade") << "locked";
    buttons["LevelButton2"]->Press();
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level2");
    EXPECT_EQ(GlobalVariables::iCurrentLevel, 2);
}

// The level's pause panel opens while the game stands still: its entrance runs on the unscaled clock.
TEST_F(MenuScenesTest, LevelPausePanelGrowsInWhileTheGameIsPaused)
{
    Start("Level1");
    world->Frames(5);
    eng::GameObject* board = Object("Canvas/PausePopUp/Board");
    ASSERT_NE(board, nullptr);
    auto buttons = Buttons();
    ASSERT_EQ(buttons.count("Pause"), 1u);
    buttons["Pause"]->Press();
    // Checked before any frame runs: the press itself has to set the starting scale, or the board
    // would flash at full size first.
    EXPECT_EQ(board->transform()->localScale, eng::Vec3(0.0f)) << "grows from nothing";
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/PausePopUp")->color.a, 0.0f) << "the darkening fades in";
    // The entrance must be over within 24 frames. On the game's stopped clock the scale would
    // still be 0 here, and the player could not see the panel.
    world->Frames(24);
    EXPECT_EQ(board->transform()->localScale, eng::Vec3(1.0f));
    EXPECT_FLOAT_EQ(Get<eng::Image>("Canvas/PausePopUp")->color.a, 0.6f);
}
