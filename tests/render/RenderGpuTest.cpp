// Pictures drawn through SDL's offscreen driver and read back from PNG: scene, fog, UI fill, text, water, stats,
// and batched draws against one draw per item. One file because the suite shares one offscreen window and
// renderer (opened once for all its tests); a second file would open a second.
#include "PngRead.h"

#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/gpu/OffscreenGpu.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace eng {
namespace {

constexpr int cWidth = 320;
constexpr int cHeight = 240;

class RenderGpuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OffscreenGpu gpu = OffscreenGpu::Open(cWidth, cHeight);
        sWindow = std::move(gpu.window);
        sRenderer = std::move(gpu.renderer);
        sSkipReason = gpu.error;
    }

    static void TearDownTestSuite()
    {
        sRenderer.reset();
        sWindow.reset();
    }

    void SetUp() override
    {
        if (sRenderer == nullptr)
            GTEST_SKIP() << "no GL context: " << sSkipReason;
        mDir = std::filesystem::temp_directory_path() / ("bg_render_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    Renderer& R() { return *sRenderer; }

    // Ends the frame, writes it to a PNG and reads it back as a player's picture would be.
    Picture Capture(const std::string& inName)
    {
        R().EndFrame();
        std::string path = (mDir / (inName + ".png")).string();
        std::string error;
        EXPECT_TRUE(R().SaveScreenshot(path, &error)) << error;
        Picture image;
        EXPECT_TRUE(ReadPng(path, image)) << path;
        EXPECT_EQ(image.width, cWidth);
        EXPECT_EQ(image.height, cHeight);
        return image;
    }

    // Camera 2 m above a calm sea, level, looking along +z.
    static CameraDesc EyeCamera()
    {
        CameraDesc camera;
        camera.position = {0, 2, 0};
        camera.fovY = 60.0f;
        return camera;
    }

    // Flat light so colours come out exactly as given.
    static LightDesc FlatLight()
    {
        LightDesc light;
        light.color = glm::vec3(0.0f);
        light.ambient = glm::vec3(1.0f);
        return light;
    }

    static FogDesc NoFog()
    {
        FogDesc fog;
        fog.enabled = false;
        return fog;
    }

    static SkyDesc TestSky()
    {
        SkyDesc sky;
        sky.top = {0.1f, 0.2f, 0.9f};
        sky.horizon = {0.8f, 0.9f, 1.0f};
        sky.exponent = 1.0f;
        return sky;
    }

    static WaterDesc GreenWater()
    {
        WaterDesc water;
        water.deepColor = water.shallowColor = {0.0f, 0.6f, 0.0f, 1.0f};
        return water;
    }

    static void ExpectColor(const Picture& inImage, int inX, int inY, glm::ivec3 inExpected, int inTolerance, const char* inWhat)
    {
        glm::ivec3 got = inImage.At(inX, inY);
        EXPECT_LE(glm::abs(got - inExpected).x, inTolerance) << inWhat << " r " << got.x << " g " << got.y << " b " << got.z;
        EXPECT_LE(glm::abs(got - inExpected).y, inTolerance) << inWhat << " r " << got.x << " g " << got.y << " b " << got.z;
        EXPECT_LE(glm::abs(got - inExpected).z, inTolerance) << inWhat << " r " << got.x << " g " << got.y << " b " << got.z;
    }

    static std::unique_ptr<Window> sWindow;
    static std::unique_ptr<Renderer> sRenderer;
    static std::string sSkipReason;
    std::filesystem::path mDir;
};

std::unique_ptr<Window> RenderGpuTest::sWindow;
std::unique_ptr<Renderer> RenderGpuTest::sRenderer;
std::string RenderGpuTest::sSkipReason;

glm::mat4 At(glm::vec3 inPosition) { return glm::translate(glm::mat4(1.0f), inPosition); }

TEST_F(RenderGpuTest, SceneShowsBoxSkyAndWater)
{
    MeshId red = R().CreateMesh(MakeBox(glm::vec3(1.0f), {1, 0, 0, 1}));
    MeshId green = R().CreateMesh(MakeBox(glm::vec3(1.0f), {0, 1, 0, 1}));
    ASSERT_TRUE(red && green);
    MaterialDesc plain;
    plain.name = "Paint";

    R().BeginFrame();
    R().DrawMesh(red, 0, plain, At({0, 2, 6}));
    R().DrawMesh(green, 0, plain, At({4, 2, 8})); // to the camera's right
    R().DrawWater(GreenWater());
    R().RenderScene(EyeCamera(), FlatLight(), NoFog(), TestSky());
    Picture image = Capture("scene");

    ExpectColor(image, cWidth / 2, cHeight / 2, {255, 0, 0}, 2, "box at the centre");
    ExpectColor(image, cWidth / 2, 2, {0, 153, 0}, 3, "water at the bottom");
    // The top row looks 30 degrees up: sin(30°) = 0.5 of the way from horizon to top.
    ExpectColor(image, cWidth / 2, cHeight - 1, {115, 140, 242}, 6, "sky at the top");
    EXPECT_EQ(image.At(cWidth * 3 / 4 + 10, cHeight / 2), glm::ivec3(0, 255, 0)) << "+x shows on the right";
    EXPECT_NE(image.At(cWidth / 4 - 10, cHeight / 2), glm::ivec3(0, 255, 0));

    R().DestroyMesh(red);
    R().DestroyMesh(green);
}

TEST_F(RenderGpuTest, DirectionalLightBrightensFacesItHits)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f), {1, 1, 1, 1}));
    MaterialDesc plain;
    LightDesc light;
    light.ambient = glm::vec3(0.2f);
    light.color = glm::vec3(0.8f);
    auto centreRed = [&](glm::vec3 inLightDirection, bool inUnlit) {
        light.direction = inLightDirection;
        plain.unlit = inUnlit;
        R().BeginFrame();
        R().DrawMesh(box, 0, plain, At({0, 2, 4}));
        R().RenderScene(EyeCamera(), light, NoFog(), TestSky());
        return Capture("lit").At(cWidth / 2, cHeight / 2).x;
    };
    // The camera sees the box's -z face.
    EXPECT_NEAR(centreRed({0, 0, 1}, false), 255, 2);
    EXPECT_NEAR(centreRed({0, 0, -1}, false), 51, 2);
    EXPECT_NEAR(centreRed({0, 0, -1}, true), 255, 2);
    R().DestroyMesh(box);
}

TEST_F(RenderGpuTest, FogHidesFarMeshesAndWater)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f), {1, 0, 0, 1}));
    FogDesc fog;
    fog.color = {1.0f, 1.0f, 0.0f};
    fog.start = 1.0f;
    fog.end = 2.0f;
    R().BeginFrame();
    R().DrawMesh(box, 0, MaterialDesc{}, At({0, 2, 6}));
    R().DrawWater(GreenWater());
    R().RenderScene(EyeCamera(), FlatLight(), fog, TestSky());
    Picture image = Capture("fog");
    ExpectColor(image, cWidth / 2, cHeight / 2, {255, 255, 0}, 2, "fogged box");
    ExpectColor(image, cWidth / 2, 2, {255, 255, 0}, 2, "fogged water");
    R().DestroyMesh(box);
}

TEST_F(RenderGpuTest, TransparentMeshesBlendOverWhatIsBehindThem)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    MaterialDesc red;
    red.color = {1, 0, 0, 1};
    MaterialDesc glass;
    glass.color = {1, 1, 1, 0.5f};
    glass.transparent = true;
    R().BeginFrame();
    R().DrawMesh(box, 0, glass, At({0, 2, 4})); // queued first, still drawn after the opaque box
    R().DrawMesh(box, 0, red, At({0, 2, 8}));
    R().RenderScene(EyeCamera(), FlatLight(), NoFog(), TestSky());
    Picture image = Capture("glass");
    ExpectColor(image, cWidth / 2, cHeight / 2, {255, 128, 128}, 2, "red behind half-clear glass");
    R().DestroyMesh(box);
}

TEST_F(RenderGpuTest, UiFillCoversOnlyItsShare)
{
    struct Case {
        bool fromRight;
        bool leftLit;
        bool rightLit;
    };
    const Case cases[] = {{false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        R().BeginFrame();
        UiQuad quad;
        quad.position = {160, 120};
        quad.size = {200, 100};
        quad.fill = 0.5f;
        quad.fillFromRight = c.fromRight;
        R().DrawUiQuad(quad);
        Picture image = Capture("fill");
        const glm::ivec3 white(255), black(0);
        EXPECT_EQ(image.At(110, 120), c.leftLit ? white : black) << "from right " << c.fromRight;
        EXPECT_EQ(image.At(210, 120), c.rightLit ? white : black) << "from right " << c.fromRight;
        EXPECT_EQ(image.At(160, 180), black) << "above the rect";
    }
}

TEST_F(RenderGpuTest, UiQuadTurnsAboutItsPivot)
{
    R().BeginFrame();
    UiQuad bar;
    bar.position = {160, 120};
    bar.size = {100, 10};
    bar.pivot = {0.0f, 0.5f};
    bar.rotation = 90.0f; // counter-clockwise: the bar now points up from its pivot
    bar.color = {0, 0, 1, 1};
    R().DrawUiQuad(bar);
    Picture image = Capture("turn");
    EXPECT_EQ(image.At(160, 200), glm::ivec3(0, 0, 255));
    EXPECT_EQ(image.At(160, 80), glm::ivec3(0));
    EXPECT_EQ(image.At(220, 120), glm::ivec3(0));
}

TEST_F(RenderGpuTest, TextDrawsDarkPixelsInsideItsRect)
{
    ASSERT_TRUE(R().HasFont());
    R().BeginFrame();
    UiQuad paper;
    paper.position = {160, 120};
    paper.size = {320, 240};
    R().DrawUiQuad(paper);
    UiText text;
    text.text = "Caught 3 fish \xE2\x80\x94 caf\xC3\xA9";
    text.pixelSize = 22.0f;
    text.position = {160, 120};
    text.size = {300, 40};
    R().DrawUiText(text);
    Picture image = Capture("text");

    int inside = 0, outside = 0;
    for (int y = 0; y < cHeight; ++y)
        for (int x = 0; x < cWidth; ++x) {
            bool dark = image.At(x, y).x < 100;
            bool inRect = x >= 10 && x < 310 && y >= 100 && y < 140;
            (inRect ? inside : outside) += dark ? 1 : 0;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);

    glm::vec2 size = R().MeasureText(text.text, text.pixelSize);
    EXPECT_GT(size.x, 100.0f);
    EXPECT_LT(size.x, 300.0f);
}

TEST_F(RenderGpuTest, WaterSurfaceMovesBetweenTwoTimes)
{
    CameraDesc camera = EyeCamera();
    camera.rotation = glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)); // tilted down at the sea
    LightDesc light; // a real light so the slopes show
    WaterDesc water;
    auto render = [&](float inTime) {
        water.time = inTime;
        R().BeginFrame();
        R().DrawWater(water);
        R().RenderScene(camera, light, FogDesc{}, SkyDesc{});
        return Capture("water");
    };
    Picture first = render(0.0f);
    Picture again = render(0.0f);
    Picture later = render(1.2f);
    EXPECT_EQ(first.rgb, again.rgb) << "the same time draws the same sea";
    size_t changed = 0;
    for (size_t i = 0; i < first.rgb.size(); i += 3)
        changed += std::abs(int(first.rgb[i + 2]) - int(later.rgb[i + 2])) > 2 ? 1 : 0;
    EXPECT_GT(changed, size_t(cWidth * cHeight / 20)) << "pixels that changed: " << changed;
}

TEST_F(RenderGpuTest, StatsCountDrawsAndTriangles)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    MaterialDesc a, b;
    a.name = "A";
    b.name = "B";
    WaterDesc water;
    water.cells = 10;
    UiQuad quad;
    UiText text;
    text.text = "fps";

    R().BeginFrame();
    R().DrawMesh(box, 0, a, At({0, 2, 5}));
    R().DrawMesh(box, 0, b, At({1, 2, 5}));
    R().DrawMesh(box, 0, a, At({-1, 2, 5}));
    R().DrawMesh(box, 0, a, At({0, 2, -5})); // behind the camera
    R().DrawMesh(box, 0, a, At({0, 3, 5}), 1u << 4); // on a layer this camera leaves out
    R().DrawWater(water);
    CameraDesc camera = EyeCamera();
    camera.cullingMask = 1;
    R().RenderScene(camera, LightDesc{}, FogDesc{}, SkyDesc{});
    R().DrawUiQuad(quad);
    R().DrawUiQuad(quad);
    R().DrawUiText(text);
    R().EndFrame();

    RenderStats stats = R().Stats();
    EXPECT_EQ(stats.meshDraws, 3);
    EXPECT_EQ(stats.instances, 3);
    EXPECT_EQ(stats.uiBatches, 1); // the plain quads and the text share the atlas
    // Sky, the boxes (their materials differ only in name: instances of one draw), sea, UI.
    EXPECT_EQ(stats.drawCalls, 1 + 1 + 1 + stats.uiBatches);
    EXPECT_GE(stats.triangles, uint64_t(1 + 3 * 12 + 200 + 4));

    // A second camera draws the same queue again.
    R().BeginFrame();
    R().DrawMesh(box, 0, a, At({0, 2, 5}));
    R().RenderScene(camera, LightDesc{}, FogDesc{}, SkyDesc{});
    camera.viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    R().RenderScene(camera, LightDesc{}, FogDesc{}, SkyDesc{});
    R().EndFrame();
    EXPECT_EQ(R().Stats().meshDraws, 2);
    EXPECT_EQ(R().Stats().drawCalls, 4);
    R().DestroyMesh(box);
}

// A camera with a smallest size on its target leaves out what would be drawn smaller (the mini-map's cheap
// pass): by the world size for an orthographic camera, by the size at its distance for a perspective one.
TEST_F(RenderGpuTest, MeshesSmallerThanTheCameraMinimumAreLeftOut)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    MaterialDesc m;
    auto scaled = [](glm::vec3 inAt, float inScale) { return glm::scale(At(inAt), glm::vec3(inScale)); };
    struct Case {
        const char* what;
        bool orthographic;
        float minPixelRadius;
        int expectedDraws; // of: a tiny box near, a large box near, a large box far away
    };
    const Case cases[] = {
        {"orthographic, no minimum: all three", true, 0.0f, 3},
        {"orthographic, 4 px: the tiny one goes, the far one stays (no shrinking with distance)", true, 4.0f, 2},
        {"perspective, no minimum: all three", false, 0.0f, 3},
        {"perspective, 4 px: the tiny one and the far one go", false, 4.0f, 1},
    };
    for (const Case& c : cases) {
        CameraDesc camera = EyeCamera();
        camera.orthographic = c.orthographic;
        camera.orthoSize = 5.0f;
        camera.minPixelRadius = c.minPixelRadius;
        R().BeginFrame();
        R().DrawMesh(box, 0, m, scaled({-1, 2, 6}, 0.01f));
        R().DrawMesh(box, 0, m, scaled({1, 2, 6}, 1.0f));
        R().DrawMesh(box, 0, m, scaled({0, 2, 900}, 1.0f));
        R().RenderScene(camera, LightDesc{}, FogDesc{}, SkyDesc{});
        R().EndFrame();
        EXPECT_EQ(R().Stats().meshDraws, c.expectedDraws) << c.what;
    }
    R().DestroyMesh(box);
}

// One mesh whose sub-meshes lie apart (the regions of combined scenery): each is left out on its own when the
// camera cannot see it, and visible neighbours in the index list with the same material share one draw.
TEST_F(RenderGpuTest, SubMeshesAreCulledAloneAndVisibleNeighboursShareADraw)
{
    const glm::vec3 left{-1.5f, 2, 5}, right{1.5f, 2, 5}, behind{0, 2, -5};
    struct Case {
        const char* what;
        std::vector<glm::vec3> regions; // one box each, in index order
        std::vector<int> material; // per region: 0 red paint, 1 blue paint, 2 blue double-sided
        int drawCalls; // mesh draws only
        int meshDraws;
    };
    const Case cases[] = {
        {"two visible neighbours and one behind", {left, right, behind}, {0, 0, 0}, 1, 2},
        {"the one behind between them", {left, behind, right}, {0, 0, 0}, 2, 2},
        {"neighbours differing only in colour", {left, right, behind}, {0, 1, 0}, 1, 2},
        {"neighbours in different states", {left, right, behind}, {0, 2, 0}, 2, 2},
        {"all behind", {behind, behind}, {0, 0}, 0, 0},
    };
    MaterialDesc paint[3];
    paint[0].name = "Red";
    paint[0].color = {1, 0, 0, 1};
    paint[1].name = "Blue";
    paint[1].color = {0, 0, 1, 1};
    paint[2] = paint[1];
    paint[2].doubleSided = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshData data;
        for (const glm::vec3& at : c.regions) {
            data.subMeshes.push_back(SubMesh{uint32_t(data.indices.size()), 0});
            AppendMesh(data, MakeBox(glm::vec3(1.0f)), At(at));
        }
        MeshId mesh = R().CreateMesh(data);
        ASSERT_TRUE(mesh);
        R().BeginFrame();
        for (size_t i = 0; i < c.regions.size(); ++i)
            R().DrawMesh(mesh, int(i), paint[c.material[i]], glm::mat4(1.0f));
        CameraDesc camera = EyeCamera();
        camera.clear = CameraClear::Color;
        R().RenderScene(camera, FlatLight(), NoFog(), SkyDesc{});
        Picture image = Capture("regions");
        const RenderStats stats = R().Stats();
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.meshDraws, c.meshDraws);
        EXPECT_EQ(stats.triangles, uint64_t(12 * c.meshDraws));
        // What is drawn is all there: each visible box in its own material's colour.
        for (size_t i = 0; i < c.regions.size(); ++i)
            if (c.regions[i] != behind)
                ExpectColor(image, c.regions[i].x < 0 ? cWidth / 2 - 40 : cWidth / 2 + 40, cHeight / 2,
                    c.material[i] == 0 ? glm::ivec3(255, 0, 0) : glm::ivec3(0, 0, 255), 2, "box");
        R().DestroyMesh(mesh);
    }
}

TEST_F(RenderGpuTest, DestroyedIdsReadAsGone)
{
    MeshId mesh = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    R().DestroyMesh(mesh);
    EXPECT_FALSE(R().IsAlive(mesh));
    MeshId reused = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    EXPECT_TRUE(R().IsAlive(reused));
    EXPECT_NE(reused, mesh) << "a reused slot gets a new generation";

    R().BeginFrame();
    R().DrawMesh(mesh, 0, MaterialDesc{}, At({0, 2, 5})); // stale: ignored
    R().RenderScene(EyeCamera(), LightDesc{}, FogDesc{}, SkyDesc{});
    R().EndFrame();
    EXPECT_EQ(R().Stats().meshDraws, 0);

    EXPECT_TRUE(R().CreateMesh(MeshData{}).IsNull());
    MeshData broken = MakeBox(glm::vec3(1.0f));
    broken.indices[0] = 12345;
    EXPECT_TRUE(R().CreateMesh(broken).IsNull());
    EXPECT_TRUE(R().CreateTexture(0, 4, nullptr).IsNull());
    R().DestroyMesh(reused);
}

TEST_F(RenderGpuTest, CameraDrawsIntoATextureShownByTheUi)
{
    RenderTargetId target = R().CreateRenderTarget(64, 64);
    ASSERT_TRUE(target);
    TextureId picture = R().RenderTargetTexture(target);
    ASSERT_TRUE(R().IsAlive(picture));

    CameraDesc mapCamera;
    mapCamera.target = target;
    mapCamera.clear = CameraClear::Color;
    mapCamera.clearColor = {1, 0, 1, 1};
    R().BeginFrame();
    R().RenderScene(mapCamera, LightDesc{}, FogDesc{}, SkyDesc{});
    UiQuad quad;
    quad.position = {50, 50};
    quad.size = {64, 64};
    quad.texture = picture;
    R().DrawUiQuad(quad);
    Picture image = Capture("target");
    EXPECT_EQ(image.At(50, 50), glm::ivec3(255, 0, 255));
    EXPECT_EQ(image.At(200, 200), glm::ivec3(0));

    R().DestroyRenderTarget(target);
    EXPECT_FALSE(R().IsAlive(picture));
}

TEST_F(RenderGpuTest, TexturesShowUprightInTheUi)
{
    // 1 × 2 picture, top row red, bottom row blue.
    const uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    TextureSettings pixels;
    pixels.smooth = false;
    TextureId tex = R().CreateTexture(1, 2, rgba, pixels);
    R().BeginFrame();
    UiQuad quad;
    quad.position = {160, 120};
    quad.size = {100, 100};
    quad.texture = tex;
    R().DrawUiQuad(quad);
    Picture image = Capture("upright");
    EXPECT_EQ(image.At(160, 160), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(160, 80), glm::ivec3(0, 0, 255));
    R().DestroyTexture(tex);
}

TEST_F(RenderGpuTest, ScreenshotToABadPathFailsWithAReason)
{
    R().BeginFrame();
    R().EndFrame();
    std::string error;
    EXPECT_FALSE(R().SaveScreenshot("/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

TEST_F(RenderGpuTest, MissingFontSkipsTextWithoutCrashing)
{
    RendererSettings settings;
    settings.fontPath = "/nonexistent/font.ttf";
    std::string error;
    std::unique_ptr<Renderer> noFont = Renderer::Create(*sWindow, settings, &error);
    ASSERT_NE(noFont, nullptr) << error;
    EXPECT_FALSE(noFont->HasFont());
    noFont->BeginFrame();
    UiText text;
    text.text = "hello";
    noFont->DrawUiText(text);
    EXPECT_EQ(noFont->MeasureText("hello", 20.0f), glm::vec2(0.0f));
    noFont->EndFrame();
    EXPECT_EQ(noFont->Stats().uiBatches, 0);
}

// Many copies of a box (turned, stretched, some behind the camera, some tinted, some textured) and of a mesh
// of three coloured sub-meshes: instanced and one item per draw give the same picture, in fewer calls.
TEST_F(RenderGpuTest, InstancedDrawsMatchOneDrawPerItem)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(0.4f)));
    MeshData stackData;
    for (int k = 0; k < 3; ++k) {
        stackData.subMeshes.push_back(SubMesh{uint32_t(stackData.indices.size()), 0});
        AppendMesh(stackData, MakeBox(glm::vec3(0.3f)), At({0.0f, 0.3f * float(k), 0.0f}));
    }
    MeshId stack = R().CreateMesh(stackData);
    const uint8_t checker[16] = {255, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255, 255, 0, 255};
    TextureId texture = R().CreateTexture(2, 2, checker, TextureSettings{false, false, false});
    ASSERT_TRUE(box && stack && texture);
    MaterialDesc grey, tinted, textured, paint[3];
    grey.name = tinted.name = "Paint";
    grey.color = {0.7f, 0.7f, 0.7f, 1.0f};
    tinted.color = {0.9f, 0.3f, 0.2f, 1.0f};
    textured.name = "Checker";
    textured.texture = texture;
    const glm::vec4 stackColors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int k = 0; k < 3; ++k)
        paint[k].color = stackColors[k];

    auto draw = [&](bool inBatching) {
        R().SetBatching(inBatching);
        R().BeginFrame();
        for (int i = 0; i < 24; ++i) {
            const float x = -3.3f + 0.3f * float(i);
            const float z = i % 5 == 4 ? -6.0f : 7.0f + 0.2f * float(i % 3); // every fifth behind the camera
            glm::mat4 model = glm::rotate(At({x, 2.6f, z}), 0.4f * float(i), glm::normalize(glm::vec3(1, 2, 0.5f)));
            model = glm::scale(model, glm::vec3(1.0f, 1.0f + 0.1f * float(i % 4), 0.8f));
            R().DrawMesh(box, 0, i % 6 == 1 ? textured : i % 3 == 0 ? tinted : grey, model);
        }
        for (int i = 0; i < 5; ++i) {
            const glm::mat4 model
                = glm::rotate(At({-2.0f + 1.0f * float(i), 1.0f, i == 2 ? -5.0f : 6.0f}), 0.5f * float(i), glm::vec3(0, 1, 0));
            for (int k = 0; k < 3; ++k)
                R().DrawMesh(stack, k, paint[k], model);
        }
        CameraDesc camera = EyeCamera();
        camera.clear = CameraClear::Color;
        R().RenderScene(camera, LightDesc{}, NoFog(), SkyDesc{});
        return Capture(inBatching ? "instanced" : "single");
    };
    const Picture single = draw(false);
    const RenderStats singleStats = R().Stats();
    const Picture instanced = draw(true);
    const RenderStats stats = R().Stats();
    R().SetBatching(true);

    const int visibleItems = (24 - 4) + (5 - 1) * 3;
    EXPECT_EQ(singleStats.meshDraws, visibleItems);
    EXPECT_EQ(singleStats.drawCalls, visibleItems);
    EXPECT_EQ(stats.meshDraws, visibleItems);
    // Plain and tinted boxes, textured boxes, the stacks (each stack's three colours in one call).
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.instances, (24 - 4) + (5 - 1));
    EXPECT_EQ(stats.triangles, singleStats.triangles);
    EXPECT_EQ(instanced.Differences(single, 2), 0);
    // The scene is really there: the stacks' colours and the checker's show.
    auto near = [](glm::ivec3 inA, glm::ivec3 inB) { return glm::all(glm::lessThanEqual(glm::abs(inA - inB), glm::ivec3(60))); };
    for (glm::ivec3 colour : {glm::ivec3(255, 0, 0), glm::ivec3(0, 255, 0), glm::ivec3(0, 0, 255), glm::ivec3(255, 255, 0)})
        EXPECT_GT(instanced.Count(0, 0, cWidth, cHeight, [&](glm::ivec3 inP) { return near(inP, colour); }), 20)
            << colour.r << " " << colour.g << " " << colour.b;
    R().DestroyTexture(texture);
    R().DestroyMesh(stack);
    R().DestroyMesh(box);
}

// Copies of a mesh of three sub-meshes, each copy in its own three colours (more colour sets than a mesh keeps,
// so older ones are written over): the same picture as one draw per item, frame after frame.
TEST_F(RenderGpuTest, ManyColourSetsOfOneMeshMatchOneDrawPerItem)
{
    MeshData stackData;
    for (int k = 0; k < 3; ++k) {
        stackData.subMeshes.push_back(SubMesh{uint32_t(stackData.indices.size()), 0});
        AppendMesh(stackData, MakeBox(glm::vec3(0.25f)), At({0.0f, 0.25f * float(k), 0.0f}));
    }
    MeshId stack = R().CreateMesh(stackData);
    ASSERT_TRUE(stack);
    auto draw = [&](bool inBatching, int inFrame) {
        R().SetBatching(inBatching);
        R().BeginFrame();
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 3; ++k) {
                MaterialDesc paint;
                const float t = float((i + inFrame) % 12) / 11.0f;
                paint.color = {t, 1.0f - t, float(k) / 2.0f, 1.0f};
                R().DrawMesh(stack, k, paint, At({-2.75f + 0.5f * float(i), 1.7f, 6.0f}));
            }
        CameraDesc camera = EyeCamera();
        camera.clear = CameraClear::Color;
        R().RenderScene(camera, FlatLight(), NoFog(), SkyDesc{});
        return Capture("colour-sets");
    };
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Picture single = draw(false, frame);
        const Picture batched = draw(true, frame);
        EXPECT_EQ(R().Stats().drawCalls, 12); // one per colour set
        EXPECT_EQ(batched.Differences(single, 2), 0);
    }
    R().SetBatching(true);
    R().DestroyMesh(stack);
}

// Half-clear boxes on the view axis, queued out of order: blended far to near whether or not they share a draw.
TEST_F(RenderGpuTest, TransparentInstancesKeepFarToNearOrder)
{
    MeshId box = R().CreateMesh(MakeBox(glm::vec3(1.0f)));
    MeshId other = R().CreateMesh(MakeBox(glm::vec3(1.2f)));
    MaterialDesc glass[3];
    const glm::vec4 colours[3] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}}; // near, middle, far
    for (int k = 0; k < 3; ++k) {
        glass[k].color = colours[k];
        glass[k].transparent = true;
    }
    struct Case {
        const char* what;
        bool otherInTheMiddle;
        bool batching;
        int drawCalls;
    };
    const Case cases[] = {
        {"one mesh, batched", false, true, 1},
        {"one mesh, one draw each", false, false, 3},
        {"another mesh between", true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        R().SetBatching(c.batching);
        R().BeginFrame();
        R().DrawMesh(box, 0, glass[0], At({0, 2, 4}));
        R().DrawMesh(box, 0, glass[2], At({0, 2, 8}));
        R().DrawMesh(c.otherInTheMiddle ? other : box, 0, glass[1], At({0, 2, 6}));
        CameraDesc camera = EyeCamera();
        camera.clear = CameraClear::Color;
        camera.clearColor = {1, 1, 1, 1};
        R().RenderScene(camera, FlatLight(), NoFog(), SkyDesc{});
        Picture image = Capture("glass-order");
        EXPECT_EQ(R().Stats().drawCalls, c.drawCalls);
        // White, then blue, green and red each over half: (0.625, 0.375, 0.25).
        ExpectColor(image, cWidth / 2, cHeight / 2, {159, 96, 64}, 2, "far to near");
    }
    R().SetBatching(true);
    R().DestroyMesh(other);
    R().DestroyMesh(box);
}

// UI quads of many pictures, overlapping: drawn in submission order; those from the atlas share a draw.
TEST_F(RenderGpuTest, UiQuadsOfSeveralPicturesKeepTheirOrder)
{
    std::vector<TextureId> textures;
    for (int i = 0; i < 10; ++i) {
        std::vector<uint8_t> rgba(16 * 16 * 4, 255);
        for (size_t p = 0; p < rgba.size(); p += 4)
            rgba[p] = uint8_t(25 * i), rgba[p + 1] = 0;
        // The last has no mip levels: it keeps a texture of its own.
        textures.push_back(R().CreateTexture(16, 16, rgba.data(), TextureSettings{true, false, i != 9}));
        ASSERT_TRUE(textures.back());
    }
    struct Case {
        const char* what;
        std::vector<int> quads; // texture of each quad, drawn at the same spot, each smaller than the last
        int uiBatches;
    };
    const Case cases[] = {
        {"a return to the first picture on top", {0, 1, 0}, 1},
        {"many pictures and a plain quad", {0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 3}, 1},
        {"one of its own between", {0, 1, 9, 2, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        R().BeginFrame();
        for (size_t q = 0; q < c.quads.size(); ++q) {
            UiQuad quad;
            quad.position = {160, 120};
            quad.size = glm::vec2(200.0f - 16.0f * float(q));
            if (c.quads[q] >= 0)
                quad.texture = textures[size_t(c.quads[q])];
            else
                quad.color = {1.0f, 1.0f, 0.0f, 1.0f};
            R().DrawUiQuad(quad);
        }
        Picture image = Capture("ui-order");
        EXPECT_EQ(R().Stats().uiBatches, c.uiBatches);
        // Each ring shows the quad drawn last over it.
        for (size_t q = 0; q < c.quads.size(); ++q) {
            const int x = 160 - int(100.0f - 8.0f * float(q)) + 4;
            ExpectColor(
                image, x, 120, c.quads[q] >= 0 ? glm::ivec3(25 * c.quads[q], 0, 255) : glm::ivec3(255, 255, 0), 2, "ring");
        }
    }
    for (TextureId t : textures)
        R().DestroyTexture(t);
}

// Pictures drawn larger and smaller than they are, turned, cut by fill and by a uv rect: the same pixels from
// the atlas as from their own textures. A size the atlas cannot line up keeps its own texture.
TEST_F(RenderGpuTest, UiPicturesFromTheAtlasMatchTheirOwnTextures)
{
    std::vector<TextureId> textures;
    const glm::ivec2 sizes[] = {{48, 32}, {37, 21}, {160, 164}, {16, 16}};
    for (glm::ivec2 size : sizes) {
        std::vector<uint8_t> rgba(size_t(size.x) * size_t(size.y) * 4);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                uint8_t* p = rgba.data() + (size_t(y) * size_t(size.x) + size_t(x)) * 4;
                p[0] = uint8_t(255 * x / std::max(1, size.x - 1));
                p[1] = uint8_t(255 * y / std::max(1, size.y - 1));
                p[2] = uint8_t(((x / 4 + y / 4) % 2) * 255);
                p[3] = uint8_t(x == 0 || y == size.y - 1 ? 96 : 255);
            }
        textures.push_back(R().CreateTexture(size.x, size.y, rgba.data(), TextureSettings{true, false, true}));
        ASSERT_TRUE(textures.back());
    }
    auto draw = [&](bool inBatching) {
        R().SetBatching(inBatching);
        R().BeginFrame();
        for (size_t i = 0; i < textures.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                UiQuad quad;
                quad.texture = textures[i];
                quad.position = {40.0f + 80.0f * float(i), 40.0f + 70.0f * float(k)};
                quad.size = glm::vec2(sizes[i]) * (k == 0 ? 0.3f : k == 1 ? 1.7f : 0.9f); // down to a third
                quad.size = glm::min(quad.size, glm::vec2(75.0f, 65.0f));
                quad.rotation = k == 2 ? 20.0f : 0.0f;
                quad.fill = k == 1 ? 0.6f : 1.0f;
                if (i == 2 && k == 2)
                    quad.uvRect = {0.25f, 0.1f, 0.5f, 0.8f};
                quad.color = {1.0f, 1.0f, 1.0f, 0.9f};
                R().DrawUiQuad(quad);
            }
        // Text at sizes a little off and on its baked ones, among the pictures.
        for (int k = 0; k < 3; ++k) {
            UiText text;
            text.text = "Catch 12 fish!";
            text.pixelSize = k == 0 ? 17.3f : k == 1 ? 24.0f : 30.6f;
            text.color = {1.0f, 1.0f, 0.8f, 1.0f};
            text.position = {160.0f, 30.0f + 80.0f * float(k)};
            text.size = {300.0f, 40.0f};
            R().DrawUiText(text);
        }
        return Capture(inBatching ? "atlas" : "own");
    };
    const Picture own = draw(false);
    const int ownBatches = R().Stats().uiBatches;
    const Picture atlas = draw(true);
    const int atlasBatches = R().Stats().uiBatches;
    R().SetBatching(true);
    const int fontPages = R().HasFont() ? 3 : 0;
    EXPECT_EQ(ownBatches, 4 + fontPages);
    EXPECT_EQ(atlasBatches, 3); // the atlas, the uneven one's own texture, the atlas (with the text)
    EXPECT_EQ(atlas.Differences(own, 2), 0);
    for (TextureId t : textures)
        R().DestroyTexture(t);
}

} // namespace
} // namespace eng
