// Pointer dispatch like a finger: the topmost raycast target takes the press, drags and the release follow
// it, a release inside a button presses it; pointer-event entries call code and scene bindings.
#include "UiFixture.h"

#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

#include <functional>

using eng::GameObject;
using eng::Vec2;

// A click target for button and entry bindings.
class ClickCounter : public eng::Component {
public:
    int hits = 0;
    std::string last;
    void Hit() { ++hits; }
    void Say(std::string inWhat) { last = std::move(inWhat); }
};
ENG_REFLECT(ClickCounter, eng::Component) { r.Method("Hit", &ClickCounter::Hit).Method("Say", &ClickCounter::Say); }

static std::vector<std::string> TakeLog()
{
    std::vector<std::string> out;
    out.swap(PointerLog::Lines());
    return out;
}

TEST_F(UiTest, TopmostRaycastTargetTakesThePress)
{
    struct Row {
        const char* what;
        std::function<void(GameObject* inA, GameObject* inB)> setup;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"the later sibling is on top", [](GameObject*, GameObject*) {}, {"B.down@640,360"}},
        {"an inactive element is not hit", [](GameObject*, GameObject* b) { b->SetActive(false); }, {"A.down@640,360"}},
        {"an image that is no raycast target lets the press through",
            [](GameObject*, GameObject* b) { b->GetComponent<eng::Image>()->raycastTarget = false; }, {"A.down@640,360"}},
        {"a disabled image lets the press through",
            [](GameObject*, GameObject* b) { b->GetComponent<eng::Image>()->SetEnabled(false); }, {"A.down@640,360"}},
        {"a disabled handler hears nothing, and the graphic still covers what is below",
            [](GameObject*, GameObject* b) { b->GetComponent<PointerLog>()->SetEnabled(false); }, {}},
        {"a plain image on top covers what lies below",
            [this](GameObject*, GameObject*) {
                Element("Cover", {.size = {50, 50}});
            },
            {}},
        {"a later sibling also covers the children of the earlier one",
            [this](GameObject* a, GameObject*) {
                Element("C", {.size = {50, 50}}, a)->AddComponent<PointerLog>();
            },
            {"B.down@640,360"}},
        {"a child's press without a handler goes to the parent's handler",
            [this](GameObject*, GameObject* b) {
                Element("Label", {.size = {50, 50}}, b);
            },
            {"B.down@640,360"}},
        {"a point outside both hits nothing",
            [](GameObject* a, GameObject* b) {
                a->GetComponent<eng::RectTransform>()->anchoredPosition = Vec2(300, 0);
                b->GetComponent<eng::RectTransform>()->anchoredPosition = Vec2(-300, 0);
            },
            {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        GameObject* a = Element("A", {.size = {200, 200}});
        a->AddComponent<PointerLog>();
        GameObject* b = Element("B", {.size = {200, 200}});
        b->AddComponent<PointerLog>();
        r.setup(a, b);
        world.PointerDown(640, 360);
        world.Frames();
        EXPECT_EQ(TakeLog(), r.expected);
        world.PointerUp(640, 360);
        world.Frames();
        TakeLog();
        eng::Destroy(canvas);
        world.Frames();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
}

TEST_F(UiTest, DragsAndReleaseGoToThePressedElementEvenOutsideIt)
{
    Element("Wheel", {.size = {100, 100}, .position = {-300, 0}})->AddComponent<PointerLog>();
    Element("Other", {.size = {100, 100}, .position = {300, 0}})->AddComponent<PointerLog>();
    world.PointerDown(340, 360);
    world.Frames();
    world.PointerMove(700, 300); // over Other
    world.PointerMove(950, 360);
    world.Frames();
    world.PointerUp(940, 350);
    world.Frames();
    EXPECT_EQ(TakeLog(),
        (std::vector<std::string>{"Wheel.down@340,360", "Wheel.drag@700,300", "Wheel.drag@950,360", "Wheel.up@940,350"}));
    world.PointerMove(340, 360); // nothing is pressed any more
    world.Frames();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UiTest, EachFingerPressesItsOwnElement)
{
    Element("Wheel", {.size = {100, 100}, .position = {-300, 0}})->AddComponent<PointerLog>();
    Element("Throttle", {.size = {100, 100}, .position = {300, 0}})->AddComponent<PointerLog>();
    world.PointerDown(340, 360, 0);
    world.PointerDown(940, 360, 1);
    world.Frames();
    world.PointerMove(345, 365, 0);
    world.PointerMove(945, 370, 1);
    world.PointerUp(345, 365, 0);
    world.Frames();
    EXPECT_EQ(TakeLog(),
        (std::vector<std::string>{
            "Wheel.down@340,360", "Throttle.down@940,360", "Wheel.drag@345,365", "Throttle.drag@945,370", "Wheel.up@345,365"}));
    EXPECT_NE(dispatcher->Pressed(1), nullptr);
    EXPECT_EQ(dispatcher->Pressed(0), nullptr);
}

TEST_F(UiTest, ButtonIsPressedOnReleaseInsideItsRectOnly)
{
    struct Row {
        const char* what;
        std::function<void(UiTest&)> gesture;
        int hits;
    };
    const std::vector<Row> rows = {
        {"tap inside", [](UiTest& t) { t.Tap(640, 360); }, 1},
        {"release outside",
            [](UiTest& t) {
                t.world.PointerDown(640, 360);
                t.world.Frames();
                t.world.PointerUp(900, 360);
                t.world.Frames();
            },
            0},
        {"out and back in",
            [](UiTest& t) {
                t.world.PointerDown(640, 360);
                t.world.PointerMove(900, 360);
                t.world.Frames();
                t.world.PointerUp(650, 350);
                t.world.Frames();
            },
            1},
        {"press outside, release inside",
            [](UiTest& t) {
                t.world.PointerDown(900, 360);
                t.world.Frames();
                t.world.PointerUp(640, 360);
                t.world.Frames();
            },
            0},
        {"cancelled",
            [](UiTest& t) {
                t.world.PointerDown(640, 360);
                t.world.Frames();
                t.world.Input().ReleaseAll();
                t.world.Frames();
            },
            0},
        {"press and release in one frame",
            [](UiTest& t) {
                t.world.PointerDown(640, 360);
                t.world.PointerUp(640, 360);
                t.world.Frames();
                t.world.Frames();
            },
            1},
    };
    GameObject* target = GameObject::Create("Target");
    auto* counter = target->AddComponent<ClickCounter>();
    GameObject* btn = Element("BTN", {.size = {200, 100}});
    btn->AddComponent<eng::Button>()->onClick.push_back({target, "ClickCounter", "Hit", ""});
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        counter->hits = 0;
        r.gesture(*this);
        EXPECT_EQ(counter->hits, r.hits);
    }
    btn->GetComponent<eng::Button>()->interactable = false;
    counter->hits = 0;
    Tap(640, 360);
    EXPECT_EQ(counter->hits, 0) << "a button that is not interactable";
}

TEST_F(UiTest, PressedElementDestroyedWhileHeldGetsNoMoreEvents)
{
    GameObject* e = Element("Gone", {.size = {100, 100}});
    e->AddComponent<PointerLog>();
    world.PointerDown(640, 360);
    world.Frames();
    eng::Destroy(e);
    world.PointerMove(650, 360);
    world.Frames();
    world.PointerUp(650, 360);
    world.Frames();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Gone.down@640,360"}));
}

TEST_F(UiTest, PointerEventEntriesCallCodeWithThePointerPositionAndSceneBindings)
{
    GameObject* target = GameObject::Create("Target");
    auto* counter = target->AddComponent<ClickCounter>();
    GameObject* wheel = Element("Wheel", {.size = {100, 100}});
    auto* events = wheel->AddComponent<eng::PointerEvents>();
    std::vector<std::string> calls;
    auto note = [&](const char* inWhat) {
        return [&calls, inWhat](const eng::PointerEventData& d) {
            calls.push_back(std::string(inWhat) + "@" + std::to_string(int(d.position.x)) + ","
                + std::to_string(int(d.position.y)) + " from " + std::to_string(int(d.pressPosition.x)));
        };
    };
    events->Add(eng::PointerEventType::PointerDown, note("press"));
    events->Add(eng::PointerEventType::Drag, note("drag"));
    events->Add(eng::PointerEventType::PointerUp, note("release"));
    eng::PointerEventEntry bound;
    bound.eventID = eng::PointerEventType::PointerUp;
    bound.bindings.push_back({target, "ClickCounter", "Say", "let go"});
    events->triggers.push_back(bound);

    world.PointerDown(630, 350);
    world.Frames();
    world.PointerMove(700, 400);
    world.Frames();
    world.PointerUp(710, 410);
    world.Frames();
    EXPECT_EQ(calls, (std::vector<std::string>{"press@630,350 from 630", "drag@700,400 from 630", "release@710,410 from 630"}));
    EXPECT_EQ(counter->last, "let go");
}

TEST_F(UiTest, PointerEventEntriesFromSceneDataAndCopies)
{
    GameObject* target = GameObject::Create("Target");
    target->AddComponent<ClickCounter>();
    eng::FieldContext ctx;
    ctx.resolvePath = [&](GameObject*, const std::string& inPath) { return inPath == "/Target" ? target : nullptr; };
    eng::PointerEventEntry e;
    auto read = [&](const char* inJson) {
        ctx.error.clear();
        ctx.deferred.clear();
        bool ok = eng::FieldTraits<eng::PointerEventEntry>::Read(eng::Json::parse(inJson), e, ctx);
        for (auto& d : ctx.deferred)
            ok = ok && d(ctx);
        return ok;
    };
    EXPECT_TRUE(
        read(R"({"eventID": "Drag", "bindings": [{"target": "/Target", "component": "ClickCounter", "method": "Hit"}]})"));
    EXPECT_EQ(e.eventID, eng::PointerEventType::Drag);
    ASSERT_EQ(e.bindings.size(), 1u);
    EXPECT_EQ(e.bindings[0].target.Get(), target);
    EXPECT_FALSE(read(R"({"eventID": "Click"})"));
    EXPECT_NE(ctx.error.find("Click"), std::string::npos);
    EXPECT_FALSE(read(R"({"eventID": "Drag", "callback": []})"));
    EXPECT_NE(ctx.error.find("callback"), std::string::npos);
    EXPECT_FALSE(read(R"(["Drag"])"));

    // A copy keeps the scene bindings; code callbacks belong to whoever registered them.
    GameObject* wheel = Element("Wheel", {.size = {100, 100}});
    auto* events = wheel->AddComponent<eng::PointerEvents>();
    events->triggers.push_back(e);
    int codeCalls = 0;
    events->Add(eng::PointerEventType::Drag, [&](const eng::PointerEventData&) { ++codeCalls; });
    GameObject* copy = eng::Instantiate(*wheel, canvas->transform());
    auto* copied = copy->GetComponent<eng::PointerEvents>();
    ASSERT_EQ(copied->triggers.size(), 2u);
    EXPECT_EQ(copied->triggers[0].bindings.size(), 1u);
    EXPECT_TRUE(copied->triggers[1].callback.empty());
}
