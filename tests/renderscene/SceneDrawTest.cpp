// A scene file drawn through the render subsystem: the 3D view from the cameras, the UI over it, the sea's motion.
#include "SceneRenderFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/PointerDispatcher.h"

namespace {

// A camera 5 m behind a red box, a light, no fog; a half-filled green bar bottom-left and a white title top-centre.
const char* cBoxScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [
      { "type": "Camera", "clear": "color", "backgroundColor": [0, 0, 0, 1] } ] },
  { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light", "intensity": 1.0 } ] },
  { "name": "Environment", "components": [ { "type": "RenderEnvironment", "fog": false } ] },
  { "name": "Box", "components": [
      { "type": "MeshFilter", "mesh": "box" },
      { "type": "MeshRenderer", "materials": [ { "name": "Red", "color": [1, 0, 0, 1] } ] } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Bar", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 80], "anchoredPosition": [40, 40] },
        { "type": "Image", "color": [0, 1, 0, 1], "fillAmount": 0.5 } ] },
    { "name": "Title", "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [1000, 160], "anchoredPosition": [0, -20] },
        { "type": "Text", "text": "HELLO", "fontSize": 120, "color": [1, 1, 1, 1] } ] }
  ] }
] })";

bool IsRed(const glm::ivec3& inC) { return inC.r > 90 && inC.g < 25 && inC.b < 25; }
bool IsWhite(const glm::ivec3& inC) { return inC.r > 200 && inC.g > 200 && inC.b > 200; }

TEST_F(SceneRenderTest, SceneFileDrawsBoxBarAndText)
{
    ASSERT_TRUE(Load("Box", cBoxScene));
    world->Frames();
    Picture p = Shot("box");

    EXPECT_TRUE(IsRed(p.At(cWidth / 2, cHeight / 2))) << "box at the centre";
    EXPECT_TRUE(Near(p.At(cWidth / 2 + 150, cHeight / 2), {0, 0, 0})) << "background beside the box";
    // The bar is 400 x 80 canvas units at (40, 40): 200 x 40 pixels at (20, 20) at this size; half filled.
    EXPECT_TRUE(Near(p.At(70, 40), {0, 255, 0}));
    EXPECT_TRUE(Near(p.At(115, 40), {0, 255, 0}));
    EXPECT_TRUE(Near(p.At(125, 40), {0, 0, 0})) << "past the fill";
    EXPECT_TRUE(Near(p.At(200, 40), {0, 0, 0}));
    EXPECT_TRUE(Near(p.At(70, 15), {0, 0, 0})) << "below the bar";
    const int green = p.Count(0, 0, cWidth, 100, [](glm::ivec3 c) { return c.g > 200 && c.r < 40; });
    EXPECT_NEAR(green, 100 * 40, 200) << "half of 200 x 40";
    // The title: a 500 x 80 pixel box at the top centre with white glyphs, not a white block.
    const int white = p.Count(70, 270, 500, 80, IsWhite);
    EXPECT_GT(white, 400);
    EXPECT_LT(white, 500 * 80 / 2);
    EXPECT_EQ(p.Count(0, 100, 60, 150, IsWhite), 0) << "no text outside its box";

    const eng::RenderStats& stats = render->LastStats();
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_GT(stats.drawCalls, 1);
    EXPECT_EQ(render->FramesDrawn(), 1u);
}

TEST_F(SceneRenderTest, LayoutFollowsTheScreenSize)
{
    // The same bar at the reference size in canvas units covers a quarter of the pixels at half the size.
    ASSERT_TRUE(Load("Box", cBoxScene));
    world->Frames();
    EXPECT_EQ(world->Engine().ScreenWidth(), cWidth);
    EXPECT_EQ(world->Engine().ScreenHeight(), cHeight);
    Picture p = Shot("layout");
    EXPECT_TRUE(Near(p.At(21, 21), {0, 255, 0}));
    EXPECT_TRUE(Near(p.At(21, 58), {0, 255, 0}));
    EXPECT_TRUE(Near(p.At(21, 62), {0, 0, 0}));
}

TEST_F(SceneRenderTest, OnlyActiveEnabledRenderersInTheCameraMaskDraw)
{
    ASSERT_TRUE(Load("Masks", R"({ "objects": [
      { "name": "Cam", "position": [0, 0, -5], "components": [ { "type": "Camera", "clear": "color", "cullingMask": 1 } ] },
      { "name": "Shown", "components": [ { "type": "MeshFilter", "mesh": "box" }, { "type": "MeshRenderer" } ] },
      { "name": "Disabled", "components": [ { "type": "MeshFilter", "mesh": "box" }, { "type": "MeshRenderer", "enabled": false } ] },
      { "name": "Inactive", "active": false, "components": [ { "type": "MeshFilter", "mesh": "box" }, { "type": "MeshRenderer" } ] },
      { "name": "Parent", "active": false, "children": [
        { "name": "Child", "components": [ { "type": "MeshFilter", "mesh": "sphere" }, { "type": "MeshRenderer" } ] } ] },
      { "name": "OtherLayer", "components": [ { "type": "MeshFilter", "mesh": "box" }, { "type": "MeshRenderer", "layer": 3 } ] },
      { "name": "NoFilter", "components": [ { "type": "MeshRenderer" } ] }
    ] })"));
    world->Frames();
    EXPECT_EQ(render->LastStats().meshDraws, 1);

    // A second camera that sees every layer draws both boxes again.
    eng::GameObject* second = eng::GameObject::Create("Second");
    second->transform()->localPosition = {0, 0, -5};
    second->AddComponent<eng::Camera>()->depth = 1;
    world->Frames();
    EXPECT_EQ(render->LastStats().meshDraws, 1 + 2);

    eng::GameObject::Find("Disabled")->GetComponent<eng::MeshRenderer>()->SetEnabled(true);
    world->Frames();
    EXPECT_EQ(render->LastStats().meshDraws, 2 + 3);
}

TEST_F(SceneRenderTest, CamerasDrawInDepthOrder)
{
    struct Case {
        float redDepth, blueDepth;
        glm::ivec3 expected;
    };
    const Case cases[] = {{0, 1, {0, 0, 255}}, {1, 0, {255, 0, 0}}, {-2, -2, {0, 0, 255}} /* equal: scene order */};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "red " << c.redDepth << ", blue " << c.blueDepth);
        ASSERT_TRUE(Load("Order", R"({ "objects": [
          { "name": "Red", "components": [ { "type": "Camera", "clear": "color", "backgroundColor": [1, 0, 0, 1] } ] },
          { "name": "Blue", "components": [ { "type": "Camera", "clear": "color", "backgroundColor": [0, 0, 1, 1] } ] } ] })"));
        eng::GameObject::Find("Red")->GetComponent<eng::Camera>()->depth = c.redDepth;
        eng::GameObject::Find("Blue")->GetComponent<eng::Camera>()->depth = c.blueDepth;
        world->Frames();
        EXPECT_TRUE(Near(Shot("order").At(cWidth / 2, cHeight / 2), c.expected));
    }
}

TEST_F(SceneRenderTest, MainCameraIsTheTaggedOneElseTheFirst)
{
    ASSERT_TRUE(Load("Cams", R"({ "objects": [
      { "name": "First", "components": [ { "type": "Camera" } ] },
      { "name": "Tagged", "tag": "MainCamera", "components": [ { "type": "Camera" } ] } ] })"));
    eng::GameObject* first = eng::GameObject::Find("First");
    eng::GameObject* tagged = eng::GameObject::Find("Tagged");
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_EQ(eng::Camera::main()->gameObject(), tagged);
    tagged->SetActive(false);
    EXPECT_EQ(eng::Camera::main()->gameObject(), first);
    first->GetComponent<eng::Camera>()->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(SceneRenderTest, PoseOverrideMovesTheDrawnBodyOnly)
{
    ASSERT_TRUE(Load("Box", cBoxScene));
    eng::GameObject* box = eng::GameObject::Find("Box");
    box->transform()->localPosition = {3, 0, 0};
    world->Frames();
    EXPECT_FALSE(IsRed(Shot("moved").At(cWidth / 2, cHeight / 2)));

    render->poseOverride = [box](const eng::GameObject& inObject, eng::Vec3& outPos, eng::Quat& outRot) {
        if (&inObject != box)
            return false;
        outPos = eng::Vec3(0.0f);
        outRot = eng::Quat(1, 0, 0, 0);
        return true;
    };
    world->Frames();
    EXPECT_TRUE(IsRed(Shot("override").At(cWidth / 2, cHeight / 2)));
    EXPECT_EQ(box->transform()->localPosition, eng::Vec3(3, 0, 0));
}

TEST_F(SceneRenderTest, HeldButtonDrawsDarker)
{
    eng::InputSystem input;
    eng::PointerDispatcher pointers(input);
    world->Engine().AddSubsystem(&input);
    ui.SetPointerDispatcher(&pointers);
    ASSERT_TRUE(Load("Button", R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "BTN", "components": [
            { "type": "RectTransform", "sizeDelta": [400, 200] },
            { "type": "Image", "color": [1, 0.8, 0.4, 1] },
            { "type": "Button" } ] } ] } ] })"));
    const glm::ivec3 normal{255, 204, 102};
    world->Frames();
    EXPECT_TRUE(Near(Shot("up").At(cWidth / 2, cHeight / 2), normal));

    input.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerDown, 0, eng::Vec2(cWidth / 2, cHeight / 2)));
    world->Frames();
    EXPECT_TRUE(Near(Shot("held").At(cWidth / 2, cHeight / 2), glm::ivec3(glm::vec3(normal) * eng::UiPresenter::cPressedShade)));

    input.Push(eng::InputEvent::Pointer(eng::InputEvent::Type::PointerUp, 0, eng::Vec2(cWidth / 2, cHeight / 2)));
    world->Frames();
    EXPECT_TRUE(Near(Shot("released").At(cWidth / 2, cHeight / 2), normal));
    ui.SetPointerDispatcher(nullptr);
    world->Engine().RemoveSubsystem(&input);
}

TEST_F(SceneRenderTest, StatsOverlayShowsLastFrameCounts)
{
    ASSERT_TRUE(Load("Box", cBoxScene));
    world->Frames(2);
    const int before = Shot("plain").Count(0, cHeight - 30, 200, 30, IsWhite);
    render->ToggleStatsOverlay();
    world->Frames(2);
    const int after = Shot("stats").Count(0, cHeight - 30, 200, 30, IsWhite);
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 100);
    EXPECT_EQ(eng::FormatRenderStats(60.0f, render->LastStats()).rfind("fps 60  draws ", 0), 0u);
    render->ToggleStatsOverlay();
    EXPECT_FALSE(render->StatsOverlay());
}

TEST_F(SceneRenderTest, PicturesByNameForImagesAndCameraTargets)
{
    // A camera drawing into "MiniMap" (red), shown by one image; a registered picture (blue) by another;
    // an unknown picture falls back to the image's colour and is reported once.
    const uint8_t blue[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(render->AddTexture("Blue", 2, 2, blue));
    EXPECT_FALSE(render->AddTexture("Empty", 0, 2, blue));
    ASSERT_TRUE(Load("Pictures", R"({ "objects": [
      { "name": "MapCam", "components": [ { "type": "Camera", "clear": "color", "backgroundColor": [1, 0, 0, 1], "targetTexture": "MiniMap" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Map", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [-300, 0] },
                                         { "type": "Image", "sprite": "MiniMap" } ] },
        { "name": "Flag", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [0, 0] },
                                          { "type": "Image", "sprite": "Blue" } ] },
        { "name": "Lost", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [300, 0] },
                                          { "type": "Image", "sprite": "Nowhere", "color": [0, 1, 0, 1] } ] } ] } ] })"));
    world->Frames(2);
    Picture p = Shot("pictures");
    EXPECT_TRUE(Near(p.At(cWidth / 2 - 150, cHeight / 2), {255, 0, 0})) << "the camera's picture";
    EXPECT_TRUE(Near(p.At(cWidth / 2, cHeight / 2), {0, 0, 255}));
    EXPECT_TRUE(Near(p.At(cWidth / 2 + 150, cHeight / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(p.At(5, 5), {0, 0, 0})) << "the screen itself has no camera";
    EXPECT_EQ(world->CountContaining("no picture named \"Nowhere\""), 1);
}

// A camera's picture exists before the UI that shows it is drawn, so it shows from the very first frame (the
// level's radar starts with its mini-map), at the size the camera asks for.
TEST_F(SceneRenderTest, CameraPictureShowsInTheUiFromTheFirstFrame)
{
    ASSERT_TRUE(Load("FirstFrame", R"({ "objects": [
      { "name": "MapCam", "components": [ { "type": "Camera", "clear": "color", "backgroundColor": [1, 0, 0, 1],
                                            "targetTexture": "FirstMap", "targetSize": 64 } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Map", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] },
                                         { "type": "Image", "sprite": "FirstMap", "color": [1, 1, 1, 1] } ] } ] } ] })"));
    world->Frames(1);
    Picture p = Shot("first-frame");
    EXPECT_TRUE(Near(p.At(cWidth / 2, cHeight / 2), {255, 0, 0})) << "the camera's picture, not the image's white";
    EXPECT_EQ(world->CountContaining("no picture named \"FirstMap\""), 0);
    EXPECT_TRUE(render->RenderTarget("FirstMap"));
}

TEST_F(SceneRenderTest, WithoutRendererNothingIsDrawn)
{
    render->SetRenderer(nullptr);
    ASSERT_TRUE(Load("Box", cBoxScene));
    world->Frames(3);
    EXPECT_EQ(render->FramesDrawn(), 0u);
    EXPECT_EQ(render->CachedMeshCount(), 0u);
}

} // namespace

TEST_F(SceneRenderTest, UnsupportedLightTypeIsDrawnAsDirectionalAndReportedOnce)
{
    std::string scene = cBoxScene;
    const std::string light = R"({ "type": "Light", "intensity": 1.0 })";
    scene.replace(scene.find(light), light.size(), R"({ "component": "Light", "type": "point", "intensity": 1.0 })");
    ASSERT_TRUE(Load("Point", scene));
    world->Frames(3);
    EXPECT_TRUE(IsRed(Shot("point").At(cWidth / 2, cHeight / 2))) << "lit like the sun";
    EXPECT_EQ(world->CountContaining("light type \"point\" is not supported"), 1);
}
