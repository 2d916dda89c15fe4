// The radar on a small HUD: marker placement by distance and bearing (rim, pinned, hidden, the cull boundary),
// heading-up and north-up, registration and removal, the start-up messages, the mini-map camera and the needles.
#include "TestWorld.h"

#include "boat/BinnacleScript.h"
#include "boat/BinnacleTrackedObjectScript.h"
#include "platform/engine/GameObject.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float cRadarPx = 200.0f; // the radar's rect: 200 x 200 canvas units, so 1 radius = 100 px
const char* const cNoPlayer = "RADAR: You must assign a player!";
const char* const cNoCamera = "RADAR: You must assign a playerCamera!";

eng::RectTransform* AddRect(eng::GameObject* inObject, eng::Vec2 inSize, eng::Vec2 inAnchor = eng::Vec2(0.5f))
{
    auto* rt = inObject->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = inAnchor;
    rt->sizeDelta = inSize;
    return rt;
}

// Where an element's pivot is on the screen, in pixels.
eng::Vec2 ScreenPivot(const eng::GameObject& inObject)
{
    return inObject.GetComponent<eng::RectTransform>()->LocalToScreen().Apply(eng::Vec2(0.0f));
}

// Markers whose owner still exists (earlier tests' worlds leave only empty references behind).
int LiveMarkers()
{
    int n = 0;
    for (const RadarObject& entry : BinnacleScript::RadarMarkers())
        n += entry.owner && entry.icon ? 1 : 0;
    return n;
}

struct HudOptions {
    bool player = true;
    bool camera = true;
    bool defaultImage = true;
    bool layer = true;
};

class RadarTest : public ::testing::Test {
protected:
    // Radar first in scene order, so its start copies the default picture before the tracked objects start.
    void Build(const HudOptions& inOptions = {})
    {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        radar = eng::GameObject::Create("Radar", canvas->transform());
        AddRect(radar, eng::Vec2(cRadarPx), eng::Vec2(0.8f, 0.3f));
        if (inOptions.layer)
            layer = eng::GameObject::Create("__RadarLayer", radar->transform());
        if (layer)
            AddRect(layer, eng::Vec2(cRadarPx));
        eng::GameObject* markers = eng::GameObject::Create("Markers", radar->transform());
        AddRect(markers, eng::Vec2(cRadarPx));
        markers->SetActive(false); // the templates never show; their copies do
        spotTemplate = eng::GameObject::Create("Spot", markers->transform());
        AddRect(spotTemplate, eng::Vec2(20.0f));
        spotImage = spotTemplate->AddComponent<eng::Image>();
        eng::GameObject* fallback = eng::GameObject::Create("Default", markers->transform());
        AddRect(fallback, eng::Vec2(16.0f));
        fallbackImage = fallback->AddComponent<eng::Image>();
        needle = eng::GameObject::Create("Needle", radar->transform());
        AddRect(needle, eng::Vec2(10.0f, 80.0f));
        reverseNeedle = eng::GameObject::Create("ReverseNeedle", radar->transform());
        AddRect(reverseNeedle, eng::Vec2(10.0f, 80.0f));

        eng::GameObject* cameraObject = eng::GameObject::Create("MiniMapCamera", radar->transform());
        miniMap = cameraObject->AddComponent<eng::Camera>();
        miniMap->orthographic = true;

        script = radar->AddComponent<BinnacleScript>();
        script->miniMapCamera = miniMap;
        script->defaulMarkerImage = inOptions.defaultImage ? fallbackImage : nullptr;
        script->compassingObjects = {needle};
        script->reverseCompassingObjects = {reverseNeedle};

        if (inOptions.player) {
            boat = eng::GameObject::Create("Boat");
            boat->tag = "Player";
        }
        if (inOptions.camera) {
            eng::GameObject* main = eng::GameObject::Create("Main Camera");
            main->tag = "MainCamera";
        }
        world.Frames();
    }

    // A tracked object at (x, 0, z) with its own picture (or the fallback when inOwnPicture is false).
    eng::GameObject* Track(float inX, float inZ, bool inOwnPicture = true)
    {
        eng::GameObject* o = eng::GameObject::Create("Tracked");
        o->transform()->localPosition = eng::Vec3(inX, 0.0f, inZ);
        auto* tracked = o->AddComponent<BinnacleTrackedObjectScript>();
        tracked->radarMarkerImage = inOwnPicture ? spotImage : nullptr;
        world.Frames();
        return o;
    }
    // The marker of the last registered owner.
    eng::GameObject* LastMarker() const
    {
        const auto& markers = BinnacleScript::RadarMarkers();
        return markers.empty() || !markers.back().icon ? nullptr : markers.back().icon->gameObject();
    }
    // A marker's place on the screen relative to the radar's centre, in pixels.
    eng::Vec2 Offset(const eng::GameObject& inMarker) const { return ScreenPivot(inMarker) - ScreenPivot(*radar); }
    void SetHeading(float inDegrees) { boat->transform()->SetEulerAngles(eng::Vec3(0.0f, inDegrees, 0.0f)); }

    TestWorld world;
    BinnacleScript* script = nullptr;
    eng::GameObject* radar = nullptr;
    eng::GameObject* layer = nullptr;
    eng::GameObject* spotTemplate = nullptr;
    eng::Image* spotImage = nullptr;
    eng::Image* fallbackImage = nullptr;
    eng::GameObject* needle = nullptr;
    eng::GameObject* reverseNeedle = nullptr;
    eng::Camera* miniMap = nullptr;
    eng::GameObject* boat = nullptr;
};

// Distances in a north-up frame (the object due +z, so straight up): where the marker sits and its scale,
// starting from a scale of 0.5 so "unchanged" shows.
TEST_F(RadarTest, DistanceDecidesRimPinnedAndHidden)
{
    Build();
    struct Case {
        float distance;
        float pixelsUp; // from the radar's centre
        float scale; // after the frame
        const char* what;
    };
    const Case cases[] = {
        {10.0f, 50.0f, 0.5f, "inside: half a radius, scale untouched"},
        {20.0f, 100.0f, 0.5f, "one radius: on the rim, scale untouched"},
        {25.0f, 100.0f, 1.0f, "1.25 radii: pinned to the rim, scale 1"},
        {30.0f, 150.0f, 0.5f, "exactly 1.5 radii: placed at 1.5 radii, scale untouched"},
        {31.0f, 0.0f, 0.0f, "1.55 radii: hidden"},
    };
    script->markerCompassing = false;
    eng::GameObject* target = Track(0.0f, 1.0f);
    eng::GameObject* marker = LastMarker();
    ASSERT_NE(marker, nullptr);
    for (const Case& c : cases) {
        marker->transform()->localScale = eng::Vec3(0.5f);
        marker->transform()->localPosition = eng::Vec3(0.0f);
        target->transform()->localPosition = eng::Vec3(0.0f, 0.0f, c.distance);
        world.Frames();
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(marker->transform()->localScale.x, c.scale, 1e-6f);
        if (c.scale == 0.0f)
            continue;
        EXPECT_EQ(marker->transform()->parent(), layer->transform());
        EXPECT_NEAR(Offset(*marker).x, 0.0f, 1e-3f);
        EXPECT_NEAR(Offset(*marker).y, c.pixelsUp, 1e-3f);
    }
}

// Height is ignored: an object high above the sea shows by its distance over the water.
TEST_F(RadarTest, HeightDoesNotCountTowardsDistance)
{
    Build();
    script->markerCompassing = false;
    eng::GameObject* target = Track(0.0f, 10.0f);
    target->transform()->localPosition.y = 50.0f;
    world.Frames();
    EXPECT_NEAR(Offset(*LastMarker()).y, 50.0f, 1e-3f);
}

// Hidden beyond the cull distance, it stays hidden when it jumps inside the rim; passing through the band
// between the rim and the cull distance shows it again.
TEST_F(RadarTest, HiddenMarkerReturnsOnlyThroughTheBand)
{
    Build();
    eng::GameObject* target = Track(0.0f, 31.0f);
    eng::GameObject* marker = LastMarker();
    EXPECT_EQ(marker->transform()->localScale, eng::Vec3(0.0f));
    target->transform()->localPosition.z = 10.0f;
    world.Frames(3);
    EXPECT_EQ(marker->transform()->localScale, eng::Vec3(0.0f)) << "jumped inside without passing the band";
    target->transform()->localPosition.z = 25.0f;
    world.Frames();
    EXPECT_EQ(marker->transform()->localScale, eng::Vec3(1.0f));
    target->transform()->localPosition.z = 10.0f;
    world.Frames();
    EXPECT_EQ(marker->transform()->localScale, eng::Vec3(1.0f));
    EXPECT_NEAR(Offset(*marker).y, 50.0f, 1e-3f);
}

// Heading-up puts what lies ahead at the top; north-up puts +z at the top whatever the heading;
// northModifier turns both. Objects 10 units away (half a radius: 50 px).
TEST_F(RadarTest, HeadingUpAndNorthUp)
{
    Build();
    struct Case {
        bool compassing;
        float heading;
        float north;
        eng::Vec2 object; // x, z relative to the boat
        eng::Vec2 expectedPx; // right, up from the radar's centre
        const char* what;
    };
    const Case cases[] = {
        {false, 0.0f, 0.0f, {0, 10}, {0, 50}, "north-up: +z at the top"},
        {false, 90.0f, 0.0f, {0, 10}, {0, 50}, "north-up: +z at the top while heading east"},
        {false, 0.0f, 0.0f, {10, 0}, {50, 0}, "north-up: +x to the right"},
        {false, 0.0f, 0.0f, {0, -10}, {0, -50}, "north-up: -z at the bottom"},
        {true, 0.0f, 0.0f, {0, 10}, {0, 50}, "heading-up, facing +z: ahead at the top"},
        {true, 90.0f, 0.0f, {10, 0}, {0, 50}, "heading-up, facing +x: ahead at the top"},
        {true, 90.0f, 0.0f, {0, 10}, {-50, 0}, "heading-up, facing +x: +z on the left"},
        {true, 180.0f, 0.0f, {0, 10}, {0, -50}, "heading-up, facing -z: +z at the bottom"},
        {true, -90.0f, 0.0f, {0, 10}, {50, 0}, "heading-up, facing -x: +z on the right"},
        {false, 0.0f, 90.0f, {0, 10}, {50, 0}, "north-up turned by 90: +z on the right"},
        {true, 90.0f, 90.0f, {10, 0}, {50, 0}, "heading-up turned by 90: ahead on the right"},
    };
    eng::GameObject* target = Track(0.0f, 10.0f);
    eng::GameObject* marker = LastMarker();
    boat->transform()->localPosition = eng::Vec3(5.0f, 0.5f, -7.0f); // away from the origin: relative bearings
    for (const Case& c : cases) {
        script->markerCompassing = c.compassing;
        script->northModifier = c.north;
        SetHeading(c.heading);
        target->transform()->localPosition = boat->transform()->localPosition + eng::Vec3(c.object.x, 0.0f, c.object.y);
        world.Frames();
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Offset(*marker).x, c.expectedPx.x, 1e-2f);
        EXPECT_NEAR(Offset(*marker).y, c.expectedPx.y, 1e-2f);
    }
}

// The radar's rect size scales the placement: a wide radar spreads markers wider than tall.
TEST_F(RadarTest, PlacementFollowsTheRadarRectSize)
{
    Build();
    radar->GetComponent<eng::RectTransform>()->sizeDelta = eng::Vec2(300.0f, 100.0f);
    script->markerCompassing = false;
    eng::GameObject* target = Track(20.0f, 0.0f);
    eng::GameObject* marker = LastMarker();
    EXPECT_NEAR(Offset(*marker).x, 150.0f, 1e-3f);
    target->transform()->localPosition = eng::Vec3(0.0f, 0.0f, 20.0f);
    world.Frames();
    EXPECT_NEAR(Offset(*marker).y, 50.0f, 1e-3f);
}

TEST_F(RadarTest, RegisteredTwiceRemovesBothAndRemovingAgainKeepsTheRest)
{
    Build();
    eng::GameObject* twice = Track(0.0f, 5.0f);
    BinnacleScript::RegisterRadarObject(twice, spotImage);
    eng::GameObject* other = Track(5.0f, 0.0f);
    ASSERT_EQ(LiveMarkers(), 3);
    std::vector<eng::GameObject*> twiceMarkers;
    for (const RadarObject& entry : BinnacleScript::RadarMarkers())
        if (entry.owner == twice)
            twiceMarkers.push_back(entry.icon->gameObject());
    ASSERT_EQ(twiceMarkers.size(), 2u);
    const eng::Ref<eng::GameObject> first = twiceMarkers[0], second = twiceMarkers[1];

    BinnacleScript::RemoveRadarObject(twice);
    world.Frames();
    EXPECT_EQ(LiveMarkers(), 1);
    EXPECT_FALSE(first) << "the first marker was destroyed";
    EXPECT_FALSE(second) << "the second marker was destroyed";

    BinnacleScript::RemoveRadarObject(twice); // again: nothing left of it, the other one stays
    BinnacleScript::RemoveRadarObject(nullptr);
    world.Frames();
    ASSERT_EQ(LiveMarkers(), 1);
    EXPECT_EQ(BinnacleScript::RadarMarkers().back().owner, other);
}

// A tracked object's destruction takes its marker with it; a tracked object without a picture of its own
// gets a copy of the radar's default.
TEST_F(RadarTest, TrackedObjectLifetimeAndFallbackPicture)
{
    Build();
    eng::GameObject* own = Track(0.0f, 5.0f, true);
    EXPECT_EQ(LastMarker()->name, "Spot");
    Track(0.0f, 6.0f, false);
    EXPECT_EQ(LastMarker()->name, "Default");
    EXPECT_EQ(LiveMarkers(), 2);
    EXPECT_TRUE(LastMarker()->activeInHierarchy()) << "copies show although the templates' holder is hidden";
    eng::Ref<eng::GameObject> ownMarker
        = BinnacleScript::RadarMarkers()[BinnacleScript::RadarMarkers().size() - 2].icon->gameObject();
    eng::Destroy(own);
    world.Frames();
    EXPECT_EQ(LiveMarkers(), 1);
    EXPECT_FALSE(ownMarker);
}

// The list outlives the scene, but leaving the scene takes every tracked object with it, and so every entry.
TEST_F(RadarTest, LeavingTheSceneEmptiesTheList)
{
    Build();
    Track(0.0f, 5.0f);
    Track(5.0f, 0.0f);
    ASSERT_EQ(LiveMarkers(), 2);
    world.Engine().DestroySceneObjects();
    EXPECT_TRUE(BinnacleScript::RadarMarkers().empty());
}

TEST_F(RadarTest, MissingPlayerAndCameraAreReportedAndNothingMoves)
{
    Build({.player = false, .camera = false});
    EXPECT_EQ(world.CountLine(cNoPlayer), 1);
    EXPECT_EQ(world.CountLine(cNoCamera), 1);
    eng::GameObject* marker = (Track(0.0f, 5.0f), LastMarker());
    const eng::Quat needleBefore = needle->transform()->rotation();
    world.Frames(2);
    EXPECT_NE(marker->transform()->parent(), layer->transform()) << "no marker placed without a player";
    EXPECT_EQ(miniMap->transform()->parent(), radar->transform()) << "mini-map camera left alone";
    EXPECT_EQ(needle->transform()->rotation(), needleBefore);
    EXPECT_EQ(world.CountLine(cNoPlayer), 1) << "reported once, at start";
}

TEST_F(RadarTest, MissingCameraAloneIsReportedAndTheRadarStillWorks)
{
    Build({.camera = false});
    EXPECT_EQ(world.CountLine(cNoPlayer), 0);
    EXPECT_EQ(world.CountLine(cNoCamera), 1);
    script->markerCompassing = false;
    Track(0.0f, 10.0f);
    EXPECT_NEAR(Offset(*LastMarker()).y, 50.0f, 1e-3f);
}

TEST_F(RadarTest, MissingDefaultImageIsReportedAndUnpicturedObjectsGetNoMarker)
{
    Build({.defaultImage = false});
    EXPECT_EQ(world.CountContaining("RADAR: No default marker image assigned!"), 1);
    EXPECT_EQ(world.CountContaining("will not be displayed"), 1);
    EXPECT_FALSE(BinnacleScript::fallbackMarkerImage);
    Track(0.0f, 5.0f, false);
    EXPECT_EQ(LiveMarkers(), 0);
    Track(0.0f, 5.0f, true);
    EXPECT_EQ(LiveMarkers(), 1) << "an object with its own picture still shows";
}

// A radar without its layer says so once and still moves the mini-map and the needles.
TEST_F(RadarTest, MissingLayerIsReportedOnce)
{
    Build({.layer = false});
    Track(0.0f, 5.0f);
    world.Frames(2);
    EXPECT_EQ(world.CountContaining("has no child named \"__RadarLayer\""), 1);
    EXPECT_EQ(miniMap->transform()->parent(), boat->transform());
}

// The mini-map camera hangs under the boat, 10 above it, looking straight down, as wide as the radar.
TEST_F(RadarTest, MiniMapCameraFollowsTheBoat)
{
    Build();
    script->radarRadius = 35.0f;
    boat->transform()->localPosition = eng::Vec3(3.0f, 0.7f, -4.0f);
    struct Case {
        bool compassing;
        float heading;
        float north;
        float expectedYaw;
    };
    const Case cases[]
        = {{true, 30.0f, 0.0f, 30.0f}, {true, 30.0f, 10.0f, 20.0f}, {false, 30.0f, 0.0f, 0.0f}, {false, 30.0f, 10.0f, -10.0f}};
    for (const Case& c : cases) {
        script->markerCompassing = c.compassing;
        script->northModifier = c.north;
        SetHeading(c.heading);
        world.Frames();
        SCOPED_TRACE(c.compassing ? "heading-up" : "north-up");
        eng::Transform* t = miniMap->transform();
        EXPECT_EQ(t->parent(), boat->transform());
        EXPECT_NEAR(glm::distance(t->position(), eng::Vec3(3.0f, 10.0f, -4.0f)), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(miniMap->orthographicSize, 35.0f);
        const eng::Quat expected = eng::math::FromEuler(eng::Vec3(90.0f, c.expectedYaw, 0.0f));
        EXPECT_NEAR(std::fabs(glm::dot(t->rotation(), expected)), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(t->forward(), eng::Vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-4f) << "looks straight down";
    }
}

// Needles turn by the heading less northModifier about the view axis; the reversed ones the other way.
TEST_F(RadarTest, NeedlesNormalAndReversed)
{
    Build();
    struct Case {
        float heading;
        float north;
        float expectedZ; // local Euler z of the normal needle; the reversed one shows its negative
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 30.0f}, {30.0f, 10.0f, 20.0f}, {270.0f, 0.0f, 270.0f}};
    for (const Case& c : cases) {
        SetHeading(c.heading);
        script->northModifier = c.north;
        world.Frames();
        SCOPED_TRACE(c.heading);
        const float normal = needle->transform()->localEulerAngles().z;
        const float reversed = reverseNeedle->transform()->localEulerAngles().z;
        EXPECT_NEAR(std::remainder(normal - c.expectedZ, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(std::remainder(reversed + c.expectedZ, 360.0f), 0.0f, 1e-3f);
    }
    // Seen on the screen: a needle's top end turns counter-clockwise by the heading (north stays north on a
    // heading-up radar while the boat turns right).
    SetHeading(90.0f);
    script->northModifier = 0.0f;
    world.Frames();
    const eng::Affine2 m = needle->GetComponent<eng::RectTransform>()->LocalToScreen();
    const eng::Vec2 tip = m.Apply(eng::Vec2(0.0f, 40.0f)) - m.Apply(eng::Vec2(0.0f));
    EXPECT_NEAR(tip.x, -40.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 0.0f, 1e-3f);
}

} // namespace
