// Test world for the UI, and the reflection of the test handler.
#include "UiFixture.h"

#include "platform/engine/Reflection.h"

// Builds the world the UI tests run in: a screen of the asked size with input on, a pointer
// dispatcher listening to it, and one canvas that elements hang from. Pointer handlers write to
// one list shared by the whole process, which the fixture's constructor empties so that no test
// sees another's events.
ENG_REFLECT(PointerLog, eng::Component) { }

std::vector<std::string>& PointerLog::Lines()
{
    static std::vector<std::string> sLines;
    return sLines;
}

void PointerLog::Note(const char* inWhat, const eng::PointerEventData& inData)
{
    // The casts cut the fraction off, so 640.9 is logged as 640.
    Lines().push_back(gameObject()->name + "." + inWhat + "@" + std::to_string(int(inData.position.x)) + ","
        + std::to_string(int(inData.position.y)));
}

namespace {
TestWorldSettings OfSize(int inWidth, int inHeight)
{
    // Made in a function because the world needs its settings in the initializer list, before the
    // constructor's body runs.
    TestWorldSettings s;
    s.input = true;
    s.engine.screenWidth = inWidth;
    s.engine.screenHeight = inHeight;
    return s;
}
} // namespace

UiTest::UiTest(int inWidth, int inHeight)
    : world(OfSize(inWidth, inHeight))
    , dispatcher(std::make_unique<eng::PointerDispatcher>(world.Input()))
{
    PointerLog::Lines().clear();
    canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
}

eng::GameObject* UiTest::Element(const std::string& inName, const Layout& inLayout, eng::GameObject* inParent, bool inImage)
{
    // Parented at creation, so the rect values set below are relative to that parent.
    eng::GameObject* o = eng::GameObject::Create(inName, (inParent ? inParent : canvas)->transform());
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = inLayout.anchorMin;
    rt->anchorMax = inLayout.anchorMax;
    rt->pivot = inLayout.pivot;
    rt->sizeDelta = inLayout.size;
    rt->anchoredPosition = inLayout.position;
    if (inImage)
        o->AddComponent<eng::Image>();
    return o;
}

void UiTest::Tap(float inX, float inY)
{
    world.PointerDown(inX, inY);
    // Press and release fall in separate frames, so each is seen on its own.
    world.Frames();
    world.PointerUp(inX, inY);
    world.Frames();
}

::testing::AssertionResult Near(const eng::Vec2& inActual, const eng::Vec2& inExpected, float inTolerance)
{
    // Each axis is compared by itself and the tolerance is inclusive; a NaN fails.
    if (glm::all(glm::lessThanEqual(glm::abs(inActual - inExpected), eng::Vec2(inTolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inActual.x << ", " << inActual.y << ") is not near (" << inExpected.x << ", "
                                         << inExpected.y << ")";
}
