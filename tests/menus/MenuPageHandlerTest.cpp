// The main menu's handler: the privacy notice once per installation, the entrance slides and the light, the
// delayed click dispatch (names, log lines, pages, panels, quitting), the press effect and the promotion panel.
#include "MenuFixture.h"

#include "BuildConfig.h"
#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "menus/MenuPageHandler.h"
#include "platform/anim/Animator.h"
#include "platform/tween/Tweener.h"
#include "promo/ReadXML.h"

#include <vector>

namespace {
// Drives the main menu's handler in a small fixture scene and watches its effects: panels, log
// lines, opened pages, the destination scene, tweens and the quit request. Most tests start the
// menu, let half a second pass and then call the handler directly, without going through a button.
// Clicks take effect only after a delay, so time must be stepped before a result is read. Frame
// lengths are chosen so that checks just before and just after a deadline fall on the intended
// side.
constexpr double cFrame = 1.0 / 64.0; // exact in binary, so times add up without rounding
}

class MenuPageHandlerTest : public MenuTest {
protected:
    MenuPageHandler* Handler() { return Get<MenuPageHandler>("MenuPageHandler"); }
    // Starts the menu and runs to 0.5 s, a time the following steps add to exactly.
    void StartMenu()
    {
        Start("MenuFixture");
        // Half a second is 32 frames of 1/64 s. The entrance slides are still in their delay at
        // this point, so their tweens are alive in the tests below.
        world->RunUntil(0.5, cFrame);
        ASSERT_NE(Handler(), nullptr);
    }
    // A click at the current time and the 0.1 s after it.
    void ClickAndWait(const std::string& inName)
    {
        // The click only schedules its action; the single frame of 0.1 s after it carries the
        // action out.
        Handler()->OnClick(inName);
        Step(0.1);
    }
    const std::vector<std::string>& Urls() { return world->Engine().OpenedUrls(); }
    size_t LogSize() { return world->Log().size(); }
    // Copies the lines added since inFrom, which must be an earlier LogSize() of the same world,
    // since a relaunch brings a new log.
    std::vector<std::string> LogSince(size_t inFrom) { return {world->Log().begin() + long(inFrom), world->Log().end()}; }
};

TEST_F(MenuPageHandlerTest, PrivacyNoticeShowsOncePerInstallationAndIsStoredAtOnce)
{
    Start("MenuFixture");
    EXPECT_TRUE(Shown("/Canvas/PrivacyPopUp")) << "first start";
    EXPECT_EQ(store.GetInt("privacy"), 1) << "stored in the same frame, before the player reads it";

    // The next launch, whether or not the notice was closed.
    Relaunch();
    Start("MenuFixture");
    EXPECT_FALSE(Shown("/Canvas/PrivacyPopUp")) << "second start";

    // A first run stopped right after the notice: the store holds the key and nothing else.
    for (const eng::Store::Entry& e : store.Entries())
        store.DeleteKey(e.key);
    // Only the key is put back, which shows that the notice depends on nothing else in the store.
    store.SetInt("privacy", 1);
    Relaunch();
    Start("MenuFixture");
    EXPECT_FALSE(Shown("/Canvas/PrivacyPopUp")) << "after a run killed during the first start";
    EXPECT_EQ(store.GetInt("privacy"), 1);
}

TEST_F(MenuPageHandlerTest, LikeAndSettingButtonsSlideInAfterTwoSecondsOverOne)
{
    Start("MenuFixture");
    eng::Transform* like = Object("/Canvas/Row/BTN_LIKE")->transform();
    eng::Transform* setting = Object("/Canvas/Row/BTN_SETTING")->transform();
    world->RunUntil(1.98, cFrame);
    EXPECT_FLOAT_EQ(like->localPosition.x, -900.0f) << "still at the scene's start during the delay";
    EXPECT_FLOAT_EQ(setting->localPosition.x, 900.0f);
    // The buttons travel 543 units, from 900 to 357 on either side. Halfway through, the usual
    // exponential curve has 1/32 of the way left, about 17 units, which puts them near 374 and
    // inside the limits below.
    world->RunUntil(2.5, cFrame);
    // Exponential ease-out: most of the way after half the time, not yet there.
    EXPECT_GT(like->localPosition.x, -400.0f);
    EXPECT_LT(like->localPosition.x, -357.0f);
    EXPECT_LT(setting->localPosition.x, 400.0f);
    EXPECT_GT(setting->localPosition.x, 357.0f);
    world->RunUntil(3.1, cFrame);
    EXPECT_EQ(like->localPosition, eng::Vec3(-357.0f, 0.0f, 0.0f)) << "only x moves";
    EXPECT_EQ(setting->localPosition, eng::Vec3(357.0f, 0.0f, 0.0f));
}

TEST_F(MenuPageHandlerTest, LightIsOnFromOneAndAHalfToTwoAndAHalfSeconds)
{
    Start("MenuFixture");
    eng::Animator* light = Get<eng::Animator>("/Canvas/PlayBG");
    ASSERT_NE(light, nullptr);
    // Now() is already one frame past the handler's start, so that frame is taken off to count the
    // sample times from the start.
    const double start = Now() - cFrame; // the handler started in the first frame
    struct Sample {
        double at;
        bool on;
    };
    // Samples lie 0.05 s, a little over three frames, on either side of both switches. The last
    // one shows that the light does not come on again.
    for (Sample s : {Sample{1.45, false}, Sample{1.55, true}, Sample{2.45, true}, Sample{2.55, false}, Sample{4.0, false}}) {
        world->RunUntil(start + s.at, cFrame);
        EXPECT_EQ(light->enabled(), s.on) << "at " << s.at << " s";
    }
}

TEST_F(MenuPageHandlerTest, ClickActsAfterATenthOfASecondNotBefore)
{
    StartMenu();
    Handler()->OnClick("BTN_SETTING");
    // Just short of the 0.1 s delay: neither the panel nor the log line may be there yet. The next
    // step completes it.
    Step(0.09);
    EXPECT_FALSE(Shown("/Canvas/SettingPage")) << "at 0.09 s";
    EXPECT_EQ(world->CountLine("BTN_SETTING"), 0);
    Step(0.01);
    EXPECT_TRUE(Shown("/Canvas/SettingPage")) << "at 0.1 s";
    EXPECT_EQ(world->CountLine("BTN_SETTING"), 1);
}

TEST_F(MenuPageHandlerTest, PlayGoesToBoatSelectionThroughTheLoadingScreen)
{
    StartMenu();
    Handler()->OnClick("BTN_PLAY");
    Step(0.09);
    // GameUI is the destination held before anything is chosen, so seeing it means that the click
    // has not acted.
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "GameUI") << "nothing yet";
    Step(0.01);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Upgrade");
    EXPECT_EQ(world->CountLine("BTN_PLAY"), 1);
    EXPECT_EQ(world->Scene(), "Loading") << "replaced after the frame of the click";
}

TEST_F(MenuPageHandlerTest, EachNameDoesItsOwnThingAndWritesItsOwnLine)
{
    // What one click is expected to leave behind. An empty list or page means that the click must
    // add nothing, not that the check is skipped.
    struct Row {
        const char* click;
        std::vector<std::string> lines; // the debug log lines it writes
        std::string url; // the page it opens, if any
        bool settingsShownAfter;
    };
    // The order matters, since all rows run in one menu: the first opens the settings page, the
    // second closes it, and the rest expect it to stay closed.
    const Row rows[] = {
        {"BTN_SETTING", {"BTN_SETTING"}, "", true},
        {"BTN_BACK_SETTINGS", {"Settings Back"}, "", false},
        {"BTN_RATEUS", {"BTN_RATEUS"}, "", false},
        {"BTN_LIKE", {}, BOATGAME_STORE_PAGE, false},
        {"BTN_MG", {"MG Pressed"}, BOATGAME_DEVELOPER_PAGE, false},
        {"privacy", {}, BOATGAME_PRIVACY_PAGE, false},
        {"terms", {}, BOATGAME_TERMS_PAGE, false},
    };
    StartMenu();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.click);
        // The log and the list of pages keep growing across rows, so their sizes are noted first
        // and only what comes after counts for this click.
        const size_t logBefore = LogSize();
        const size_t urlsBefore = Urls().size();
        ClickAndWait(r.click);
        EXPECT_EQ(LogSince(logBefore), r.lines);
        // Copied once so that both iterators below belong to the same vector.
        const std::vector<std::string> all = Urls();
        std::vector<std::string> opened(all.begin() + long(urlsBefore), all.end());
        EXPECT_EQ(opened, r.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.url});
        EXPECT_EQ(Shown("/Canvas/SettingPage"), r.settingsShownAfter);
        EXPECT_EQ(world->Scene(), "MenuFixture");
        EXPECT_FALSE(world->Engine().QuitRequested());
    }
}

TEST_F(MenuPageHandlerTest, NamesDifferingInCaseUnknownOrEmptyDoNothing)
{
    StartMenu();
    // Names must match exactly. "CROSS" and "Privacy" differ from known names only in case, and
    // "BTN_PLAY " only by its trailing space.
    for (const char* name : {"btn_play", "Btn_Setting", "YES", "Privacy", "CROSS", "BTN_PLAY ", "BTN_NOPE", ""}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        const size_t logBefore = LogSize();
        ClickAndWait(name);
        // Waits well past the click delay, so that a late effect would be caught too.
        Step(0.5);
        EXPECT_TRUE(LogSince(logBefore).empty());
        EXPECT_TRUE(Urls().empty());
        EXPECT_FALSE(Shown("/Canvas/SettingPage"));
        // This panel is open in the fixture scene, so it would be gone if "CROSS" were taken for
        // "Cross".
        EXPECT_TRUE(Shown("/Canvas/CrossPopUp"));
        EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "GameUI");
        EXPECT_EQ(world->Scene(), "MenuFixture");
        EXPECT_FALSE(world->Engine().QuitRequested());
    }
}

TEST_F(MenuPageHandlerTest, TwoQuickClicksAreBothCarriedOutInOrder)
{
    StartMenu();
    Handler()->OnClick("BTN_SETTING");
    // The second click comes 1/32 s after the first, while the first is still waiting out its 0.1
    // s.
    Step(cFrame * 2);
    Handler()->OnClick("BTN_BACK_SETTINGS");
    world->RunUntil(0.8, cFrame);
    std::vector<std::string> lines;
    // The closed page alone would also fit two lost clicks, so the log has to show that both ran,
    // in this order.
    for (const std::string& l : world->Log())
        if (l == "BTN_SETTING" || l == "Settings Back")
            lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"BTN_SETTING", "Settings Back"}));
    EXPECT_FALSE(Shown("/Canvas/SettingPage"));
}

TEST_F(MenuPageHandlerTest, YesQuitsTheGame)
{
    StartMenu();
    ClickAndWait("yes");
    // Quitting is a request recorded by the engine, which is why the test can go on and read it.
    EXPECT_TRUE(world->Engine().QuitRequested());
}

TEST_F(MenuPageHandlerTest, CrossOpensThePromotedLinkAndClosesThePanelClosePromoOnlyCloses)
{
    StartMenu();
    // Closes the panel at once, with no step of time, unlike the names sent through OnClick.
    Handler()->ClosePromo();
    EXPECT_FALSE(Shown("/Canvas/CrossPopUp"));
    EXPECT_TRUE(Urls().empty());

    // Opened again, so that the second half can show that "Cross" closes it as well.
    Object("/Canvas/CrossPopUp")->SetActive(true);
    const std::string kept = ReadXML::crossPromoLink;
    ReadXML::crossPromoLink = "https://example.com/promoted";
    ClickAndWait("Cross");
    // The link is static and would carry over into later tests, so the old value is put back as
    // soon as the click has acted.
    ReadXML::crossPromoLink = kept;
    EXPECT_FALSE(Shown("/Canvas/CrossPopUp"));
    EXPECT_EQ(Urls(), std::vector<std::string>{"https://example.com/promoted"});
}

TEST_F(MenuPageHandlerTest, PressEffectSpringsBackAndASecondPressWhileItRunsIsSkipped)
{
    StartMenu();
    eng::Tweener& tweens = eng::Tweener::Get();
    eng::GameObject* play = Object("/Canvas/BTN_PLAY");
    // The entrance tweens are already counted here, so the press is measured against this number
    // and not against zero.
    const size_t before = tweens.ActiveCount();
    Handler()->OnButtonActiveEffect("BTN_PLAY");
    EXPECT_TRUE(tweens.IsTweening(play));
    world->RunUntil(0.75, cFrame);
    EXPECT_NE(play->transform()->localScale, eng::Vec3(1.0f)) << "pushed out";
    Handler()->OnButtonActiveEffect("BTN_PLAY"); // 0.25 s into the first
    EXPECT_EQ(tweens.ActiveCount(), before + 1) << "the second press is skipped";
    // The first effect began at 0.5 s and lasts 0.55 s, so it is over at 1.05 s. Had the second
    // press started afresh at 0.75 s, it would still be running until 1.30 s.
    world->RunUntil(1.06, cFrame);
    EXPECT_FALSE(tweens.IsTweening(play)) << "the first ends at 0.55 s, not extended by the second";
    EXPECT_EQ(play->transform()->localScale, eng::Vec3(1.0f)) << "back at rest";

    Handler()->OnButtonActiveEffect("BTN_PLAY");
    EXPECT_TRUE(tweens.IsTweening(play)) << "a press after the end springs again";

    // A button still sliding in carries a tween: no punch on top of it. Unknown names are ignored.
    eng::GameObject* like = Object("/Canvas/Row/BTN_LIKE");
    // Taken at about 1.06 s, when the like button still waits for its slide, so it counts as
    // tweening although it has not moved yet.
    const size_t during = tweens.ActiveCount();
    Handler()->OnButtonActiveEffect("BTN_LIKE");
    Handler()->OnButtonActiveEffect("NoSuchButton");
    Handler()->OnButtonActiveEffect("");
    EXPECT_EQ(tweens.ActiveCount(), during);
    EXPECT_EQ(like->transform()->localScale, eng::Vec3(1.0f));
}

TEST_F(MenuPageHandlerTest, RequestToLoadNextSceneSetsTheDestinationAtOnceAndLoadsLater)
{
    StartMenu();
    // The first name is the scene to load after the delay, the second the destination that the
    // loading scene is to lead to.
    Handler()->RequestToLoadNextScene(0.5f, "Loading", "Level3");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level3");
    // Two steps of 0.25 s add up to exactly 0.5 s, so the load is due on the second and not a
    // frame later.
    Step(0.25);
    EXPECT_EQ(world->Scene(), "MenuFixture");
    Step(0.25);
    EXPECT_EQ(world->Scene(), "Loading");
}

TEST_F(MenuPageHandlerTest, InstanceFindsTheSceneHandlerLazily)
{
    StartMenu();
    // With the stored instance cleared, the getter has to search the scene, and it must find the
    // handler already there, not make another.
    MenuPageHandler::SetInstance(nullptr);
    EXPECT_EQ(MenuPageHandler::Instance(), Handler());
}
