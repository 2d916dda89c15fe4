// Canvas scaling and rect layout: anchors, pivot, size, parents, scale and rotation, to screen pixels.
#include "UiFixture.h"

#include "platform/ui/RectTransformUtility.h"

#include <array>
#include <cmath>

using eng::RectTransform;
using eng::Vec2;
using eng::Vec3;

// Sets a screen size, lays out elements through the fixture and compares the resulting pixels with
// values worked out by hand. Canvas units become pixels through the scale factor, which is 1 at
// the default 1280 x 720 and 2 at 2560 x 1440. Pixel y grows upwards, and the layout is read
// straight after a change, with no frame run in between.
static std::array<Vec3, 4> Corners(eng::GameObject* inObject)
{
    std::array<Vec3, 4> c;
    inObject->GetComponent<RectTransform>()->GetWorldCorners(c);
    return c;
}

TEST_F(UiTest, CanvasScaleMatchesWidthAndHeightGeometrically)
{
    struct Row {
        int w, h;
        float match;
        float expected;
    };
    // The expected scale is (w / 1280)^(1 - match) x (h / 720)^match. For 1920 x 720 at 0.5 that
    // is sqrt(1.5 x 1), about 1.225; at match 0 only the width counts, giving 1.5, and at 1 only
    // the height, giving 1.
    const Row rows[] = {
        {1280, 720, 0.5f, 1.0f},
        {2560, 1440, 0.5f, 2.0f},
        {640, 360, 0.5f, 0.5f},
        {1920, 720, 0.5f, std::sqrt(1.5f)}, // wider: between 1 (height) and 1.5 (width)
        {1280, 1440, 0.5f, std::sqrt(2.0f)},
        {1920, 720, 0.0f, 1.5f},
        {1920, 720, 1.0f, 1.0f},
    };
    auto* c = canvas->GetComponent<eng::Canvas>();
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " match " + std::to_string(r.match));
        world.Engine().SetScreenSize(r.w, r.h);
        c->matchWidthOrHeight = r.match;
        EXPECT_NEAR(c->ScaleFactor(), r.expected, 1e-5f);
        // Canvas units times scale must give the screen back: 1920 x 720 at scale 1.5 is a canvas
        // of 1280 x 480 units.
        EXPECT_TRUE(Near(c->CanvasRect().size * c->ScaleFactor(), Vec2(float(r.w), float(r.h))));
    }
}

// Expanding, the smaller ratio decides whatever the match: the canvas is never below the reference either way.
TEST_F(UiTest, ExpandingCanvasNeverShrinksBelowTheReference)
{
    struct Row {
        int w, h;
        float expected;
    };
    // The scale is the smaller of w / 1280 and h / 720. For 800 x 600 these are 0.625 and 0.833,
    // so 0.625 wins and the canvas becomes 1280 x 960 units.
    const Row rows[] = {
        {1280, 720, 1.0f},
        {720, 1280, 0.5625f}, // upright: the width decides
        {2560, 1080, 1.5f}, // very wide: the height decides
        {800, 600, 0.625f},
        {640, 360, 0.5f},
    };
    auto* c = canvas->GetComponent<eng::Canvas>();
    c->expand = true;
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        world.Engine().SetScreenSize(r.w, r.h);
        for (float match : {0.0f, 0.5f, 1.0f}) {
            c->matchWidthOrHeight = match;
            EXPECT_NEAR(c->ScaleFactor(), r.expected, 1e-5f);
        }
        const Vec2 size = c->CanvasRect().size;
        // The small allowance is for float rounding, as one side lands right on the reference
        // size.
        EXPECT_GE(size.x, 1280.0f - 0.01f);
        EXPECT_GE(size.y, 720.0f - 0.01f);
    }
}

TEST_F(UiTest, CornersFollowAnchorsPivotAndSizeUnderAParentAtTheCanvasScale)
{
    world.Engine().SetScreenSize(2560, 1440); // scale 2
    eng::GameObject* parent = Element("Panel", {.size = {400, 200}, .position = {100, 50}});
    // Anchored along the parent's bottom edge, so the width is the parent's 400 plus -20, which is
    // 380 units, while the height is the plain 50.
    eng::GameObject* bar = Element(
        "Bar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0}, .size = {-20, 50}, .position = {10, 5}}, parent);

    // The panel's pivot sits at the screen centre plus 2 x (100, 50); it is 800 x 400 pixels.
    EXPECT_TRUE(Near(parent->GetComponent<RectTransform>()->ScreenRect().min, Vec2(1080, 620)));
    auto c = Corners(bar);
    // The panel's corner (1080, 620) plus 2 x (10, 5) gives (1100, 630); adding 2 x (380, 50)
    // gives the far corner (1860, 730).
    const Vec2 expected[4] = {{1100, 630}, {1100, 730}, {1860, 730}, {1860, 630}}; // BL, TL, TR, BR
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(Vec2(c[size_t(i)]), expected[i])) << "corner " << i;
        EXPECT_EQ(c[size_t(i)].z, 0.0f);
    }
    eng::Rect r = bar->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Near(r.min, Vec2(1100, 630)));
    EXPECT_TRUE(Near(r.size, Vec2(760, 100)));
    EXPECT_TRUE(Near(bar->GetComponent<RectTransform>()->rect().size, Vec2(380, 50))); // canvas units
}

TEST_F(UiTest, StretchedElementFollowsTheScreenSize)
{
    world.Engine().SetScreenSize(1920, 1080); // scale 1.5: the canvas is 1280 x 720 units
    // With anchors on all four sides the size is added to the canvas size: 1180 x 670 units. The
    // centred pivot splits the loss, 50 units left and right and 25 above and below, which are 75
    // and 37.5 pixels.
    eng::GameObject* e = Element("Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-100, -50}});
    eng::Rect r = e->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Near(r.min, Vec2(75, 37.5f)));
    EXPECT_TRUE(Near(r.size, Vec2(1770, 1005)));
}

TEST_F(UiTest, RotationTurnsTheCornersAboutThePivotButNotTheHitRect)
{
    eng::GameObject* wheel = Element("Wheel", {.size = {100, 50}});
    wheel->transform()->SetLocalEulerAngles(Vec3(0, 0, -90)); // a quarter turn clockwise on the screen
    auto c = Corners(wheel);
    // The corner starts at (-50, -25) from the pivot (640, 360); the turn takes (x, y) to (y, -x),
    // so it ends at (-25, 50) from it.
    EXPECT_TRUE(Near(Vec2(c[0]), Vec2(615, 410))); // bottom-left went to the top-left
    EXPECT_TRUE(Near(Vec2(c[2]), Vec2(665, 310)));
    // The middle from two opposite corners is the pivot whatever the turn.
    EXPECT_TRUE(Near((Vec2(c[0]) + Vec2(c[2])) * 0.5f, Vec2(640, 360)));
    // The screen rect leaves the rotation out and stays 100 x 50 around the same centre.
    eng::Rect r = wheel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Near(r.min, Vec2(590, 335)));
    EXPECT_TRUE(Near(r.size, Vec2(100, 50)));
}

TEST_F(UiTest, ParentScaleShrinksChildrenAboutTheParentPivot)
{
    eng::GameObject* panel = Element("Panel", {.size = {400, 400}});
    eng::GameObject* child
        = Element("Child", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {100, 100}}, panel);
    panel->transform()->localScale = Vec3(0.5f, 0.5f, 1.0f);
    eng::Rect r = child->GetComponent<RectTransform>()->ScreenRect();
    // The panel's top-right corner is 200 units from its pivot on each axis, halved to 100: (640 +
    // 100, 360 + 100). The child's pivot is pinned there, so its own size halves without moving
    // that corner.
    EXPECT_TRUE(Near(r.max(), Vec2(740, 460)));
    EXPECT_TRUE(Near(r.size, Vec2(50, 50)));
}

TEST_F(UiTest, ElementOutsideAnyCanvasIsLaidOutInPixels)
{
    // A canvas would scale by 2 at this size; the numbers below must come out undoubled.
    world.Engine().SetScreenSize(2560, 1440);
    eng::GameObject* loose = eng::GameObject::Create("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0, 0);
    rt->sizeDelta = Vec2(10, 20);
    rt->anchoredPosition = Vec2(5, 6);
    EXPECT_TRUE(Near(rt->ScreenRect().min, Vec2(5, 6)));
    EXPECT_TRUE(Near(rt->ScreenRect().size, Vec2(10, 20)));
}

TEST_F(UiTest, ScreenPointHelpers)
{
    eng::GameObject* e = Element("Box", {.size = {100, 100}});
    auto* rt = e->GetComponent<RectTransform>();
    // The point is already in pixels, so only z is dropped.
    EXPECT_EQ(eng::RectTransformUtility::WorldToScreenPoint(Vec3(12, 34, 56)), Vec2(12, 34));
    EXPECT_TRUE(eng::RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(590, 310))); // edges count
    // The box spans x 590 to 690, so this is one pixel beyond its left edge.
    EXPECT_FALSE(eng::RectTransformUtility::RectangleContainsScreenPoint(*rt, Vec2(589, 360)));
}

TEST_F(UiTest, TransformPositionOffsetsThePivotInParentUnits)
{
    world.Engine().SetScreenSize(2560, 1440); // scale 2
    eng::GameObject* e = Element("Popup", {.size = {100, 100}, .position = {10, 0}});
    e->transform()->localPosition = Vec3(0, 50, 0); // as a move tween would
    // Both offsets add up in canvas units before scaling: 10 x 2 pixels across from the anchored
    // position, 50 x 2 up from the local one.
    EXPECT_TRUE(Near(e->GetComponent<RectTransform>()->ScreenRect().center(), Vec2(1280 + 20, 720 + 100)));
}
