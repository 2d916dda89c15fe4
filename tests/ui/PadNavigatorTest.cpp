// Keyboard and gamepad focus on a small screen: arrows move it by position between the buttons a finger could
// press now, Enter presses the focused one through the pointer path, bound keys hold their buttons, a panel on
// top keeps the focus to its own buttons, and a drag control on screen leaves the arrows to driving.
#include "UiFixture.h"

#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/PadNavigator.h"
#include "platform/ui/UiPresenter.h"

#include <map>

using eng::GameObject;
using eng::Key;

// Counts the presses of each button it is bound from.
class FocusPressCounter : public eng::Component {
public:
    static std::map<std::string, int>& Presses()
    {
        static std::map<std::string, int> sPresses;
        return sPresses;
    }
    void Hit(std::string inName) { ++Presses()[inName]; }
};
ENG_REFLECT(FocusPressCounter, eng::Component) { r.Method("Hit", &FocusPressCounter::Hit); }

namespace {

class PadNavigatorTest : public UiTest {
public:
    PadNavigatorTest()
    {
        FocusPressCounter::Presses().clear();
        world.AddService(nav);
        counter = canvas->AddComponent<FocusPressCounter>();
        // A B C
        // D E
        for (auto [name, x, y] : {std::tuple{"A", -200.0f, 100.0f}, {"B", 0.0f, 100.0f}, {"C", 200.0f, 100.0f},
                 {"D", -200.0f, -100.0f}, {"E", 0.0f, -100.0f}})
            MakeButton(name, {x, y});
    }

    GameObject* MakeButton(const std::string& inName, eng::Vec2 inAt, GameObject* inParent = nullptr)
    {
        GameObject* o = Element(inName, {.size = {120, 60}, .position = inAt}, inParent);
        o->AddComponent<eng::Button>()->onClick.push_back({eng::Ref<GameObject>(canvas), "FocusPressCounter", "Hit", inName});
        return o;
    }
    // A full-screen panel over everything with two buttons of its own.
    GameObject* Popup()
    {
        GameObject* panel = Element("Popup", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        MakeButton("Yes", {-100, -200}, panel);
        MakeButton("No", {100, -200}, panel);
        return panel;
    }
    void Tap(Key inKey)
    {
        world.KeyDown(inKey);
        world.Frames(2);
        world.KeyUp(inKey);
        world.Frames(2);
    }
    std::string Focus() const
    {
        GameObject* o = nav.Focused();
        return o ? o->name : "-";
    }
    int Presses(const std::string& inName) { return FocusPressCounter::Presses()[inName]; }

    eng::PadNavigator nav{world.Input()};
    FocusPressCounter* counter = nullptr;
};

TEST_F(PadNavigatorTest, ArrowsMoveTheFocusByScreenPosition)
{
    EXPECT_EQ(Focus(), "-") << "no focus until a key asks for it";
    const std::pair<Key, const char*> steps[] = {
        {Key::Right, "A"}, // the first arrow shows the first button, and moves nothing
        {Key::Right, "B"},
        {Key::Right, "C"},
        {Key::Right, "C"}, // nothing further right: it stays
        {Key::Down, "E"}, // the nearest below, sideways distance counting double
        {Key::Left, "D"},
        {Key::Up, "A"},
        {Key::Down, "D"},
    };
    for (const auto& [key, expected] : steps) {
        SCOPED_TRACE(std::string(eng::KeyName(key)) + " to " + expected);
        Tap(key);
        EXPECT_EQ(Focus(), expected);
    }
    for (const char* name : {"A", "B", "C", "D", "E"})
        EXPECT_EQ(Presses(name), 0) << "moving presses nothing";
}

TEST_F(PadNavigatorTest, EnterPressesTheFocusedButtonThroughThePointerPath)
{
    Tap(Key::Enter);
    EXPECT_EQ(Focus(), "A") << "the first Enter shows the focus";
    EXPECT_EQ(Presses("A"), 0);
    Tap(Key::Right);
    world.KeyDown(Key::Enter);
    world.Frames(2);
    EXPECT_EQ(dispatcher->Pressed(eng::PadNavigator::cFirstFinger), world.Engine().FindObject("Canvas/B"))
        << "held like a finger while Enter is held";
    EXPECT_EQ(Presses("B"), 0) << "a button presses on release";
    world.KeyUp(Key::Enter);
    world.Frames(2);
    EXPECT_EQ(Presses("B"), 1);
    EXPECT_EQ(Presses("A"), 0);

    UiTest::Tap(640 - 200, 360 - 100); // the mouse on D
    EXPECT_EQ(Presses("D"), 1);
    EXPECT_EQ(Focus(), "-") << "pointing hides the focus";
    Tap(Key::Enter);
    EXPECT_EQ(Presses("B"), 1) << "a hidden focus presses nothing";
}

TEST_F(PadNavigatorTest, PanelOnTopKeepsTheFocusToItsButtons)
{
    Tap(Key::Right);
    Tap(Key::Right);
    ASSERT_EQ(Focus(), "B");
    Popup();
    world.Frames();
    EXPECT_EQ(Focus(), "-") << "the focused button is covered";
    std::vector<std::string> reachable;
    for (GameObject* o : eng::PadNavigator::Reachable())
        reachable.push_back(o->name);
    EXPECT_EQ(reachable, (std::vector<std::string>{"Yes", "No"}));

    Tap(Key::Down);
    EXPECT_EQ(Focus(), "Yes");
    Tap(Key::Up);
    EXPECT_EQ(Focus(), "Yes") << "nothing of the screen below is reachable";
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "No");

    // The ring goes round it, over everything else drawn.
    const eng::Rect button = world.Engine().FindObject("Canvas/Popup/No")->GetComponent<eng::RectTransform>()->ScreenRect();
    const std::optional<eng::Rect> ring = nav.Ring();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(Near(ring->min, button.min - eng::Vec2(eng::PadNavigator::cRingMargin)));
    EXPECT_TRUE(Near(ring->size, button.size + eng::Vec2(2 * eng::PadNavigator::cRingMargin)));
    eng::UiPresenter presenter;
    presenter.SetFocus(&nav);
    eng::UiDrawList list;
    presenter.Collect(world.Engine(), list);
    ASSERT_GE(list.size(), 4u);
    for (size_t i = list.size() - 4; i < list.size(); ++i) {
        const auto* quad = std::get_if<eng::UiDrawQuad>(&list[i]);
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->color, eng::UiPresenter::cRingColor);
    }

    Tap(Key::Enter);
    EXPECT_EQ(Presses("No"), 1);
    EXPECT_EQ(Presses("B"), 0);
}

TEST_F(PadNavigatorTest, DragControlOnScreenLeavesTheArrowsToDriving)
{
    GameObject* wheel = Element("Wheel", {.size = {200, 200}, .position = {-450, -200}});
    wheel->AddComponent<PointerLog>();
    world.Frames();
    EXPECT_TRUE(eng::PadNavigator::Driving());
    Tap(Key::Right);
    Tap(Key::Enter);
    EXPECT_EQ(Focus(), "-");
    EXPECT_EQ(Presses("A"), 0);

    Popup(); // a pause panel covers the wheel: the arrows work the panel
    world.Frames();
    EXPECT_FALSE(eng::PadNavigator::Driving());
    Tap(Key::Left);
    EXPECT_EQ(Focus(), "Yes");
}

TEST_F(PadNavigatorTest, BoundKeyHoldsItsButtonWhileReachable)
{
    nav.BindKey(Key::PadX, "C");
    nav.BindKey(Key::PadY, "Missing");
    world.KeyDown(Key::PadX);
    world.Frames(2);
    EXPECT_NE(dispatcher->Pressed(eng::PadNavigator::cFirstFinger + 1), nullptr) << "held while the key is";
    world.KeyUp(Key::PadX);
    world.Frames(2);
    EXPECT_EQ(Presses("C"), 1);
    EXPECT_EQ(Focus(), "-") << "holding a control shows no focus";

    Tap(Key::PadY); // no such button: nothing
    Popup();
    world.Frames();
    Tap(Key::PadX);
    EXPECT_EQ(Presses("C"), 1) << "a covered button is not pressed from under the panel";
    EXPECT_EQ(Presses("Yes") + Presses("No"), 0);
}

} // namespace
