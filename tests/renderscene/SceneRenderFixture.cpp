// The test world with the render subsystem drawing into a shared offscreen window; scenes from JSON; PNG read-back.
#include "SceneRenderFixture.h"

#include "platform/engine/SceneManager.h"
#include "platform/render/MeshLibrary.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

// One offscreen GPU window is opened per suite and shared by its tests, while each test builds its
// own world, render system and temporary folder. Load writes a scene into that folder and loads it
// at once; once the test has run frames, Shot saves what the renderer last drew and reads it back
// as pixels, which Near compares with a tolerance. Without a window SetUp skips early, so TearDown
// has to cope with members that were never made.
eng::OffscreenGpu SceneRenderTest::sGpu;

void SceneRenderTest::SetUpTestSuite() { sGpu = eng::OffscreenGpu::Open(cWidth, cHeight); }

void SceneRenderTest::TearDownTestSuite() { sGpu.Close(); }

void SceneRenderTest::SetUp()
{
    if (!sGpu)
        GTEST_SKIP() << "no GL context: " << sGpu.error;
    dir = FreshTestFolder("bg_renderscene", {"assets/scenes", "assets/prefabs"});
    TestWorldSettings settings;
    settings.engine.assetsRoot = dir / "assets";
    settings.engine.screenWidth = cWidth;
    settings.engine.screenHeight = cHeight;
    world = std::make_unique<TestWorld>(settings);
    render = std::make_unique<eng::RenderSystem>(world->Engine());
    // The lambda holds this fixture and looks up the world on each call, so the render system must
    // be gone before the world is.
    render->SetUiSource([this](eng::UiDrawList& outList) { ui.Collect(world->Engine(), outList); });
    world->AddService(*render);
    render->SetRenderer(sGpu.renderer.get());
}

void SceneRenderTest::TearDown()
{
    if (render) {
        // Unregistered before it is destroyed, or the engine would be left with a dangling
        // pointer.
        world->Engine().RemoveSubsystem(render.get());
        render.reset();
    }
    world.reset();
    eng::MeshLibrary::SetResolver({});
    std::error_code ignored;
    // Failed tests and BOATGAME_KEEP_PICTURES=1 leave the pictures for a look.
    if (!dir.empty() && !HasFailure() && std::getenv("BOATGAME_KEEP_PICTURES") == nullptr)
        fs::remove_all(dir, ignored);
}

bool SceneRenderTest::Load(const std::string& inName, const std::string& inJson)
{
    const fs::path path = dir / "assets" / "scenes" / (inName + ".json");
    std::ofstream out(path);
    out << inJson;
    // The stream is still open when the scene is loaded, so the text has to reach the file first.
    // A failed open also ends up here.
    if (!out.flush()) {
        ADD_FAILURE() << "could not write " << path;
        return false;
    }
    return world->Engine().GetScenes().LoadSceneNow(inName);
}

Picture SceneRenderTest::Shot(const std::string& inName)
{
    std::string path = (dir / (inName + ".png")).string();
    std::string error;
    // Expectations rather than assertions, because gtest's fatal ones cannot be used in a function
    // that returns a value; after a failure the caller still gets a picture.
    EXPECT_TRUE(sGpu.renderer->SaveScreenshot(path, &error)) << error;
    Picture picture;
    EXPECT_TRUE(ReadPng(path, picture)) << path;
    EXPECT_EQ(picture.width, cWidth);
    EXPECT_EQ(picture.height, cHeight);
    return picture;
}

::testing::AssertionResult Near(const glm::ivec3& inActual, const glm::ivec3& inExpected, int inTolerance)
{
    // The limit is inclusive and per channel: with tolerance 6, (106, 94, 100) is near (100, 100,
    // 100), but (107, 100, 100) is not.
    glm::ivec3 d = glm::abs(inActual - inExpected);
    if (d.x <= inTolerance && d.y <= inTolerance && d.z <= inTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inActual.x << ", " << inActual.y << ", " << inActual.z << ") is not near ("
                                         << inExpected.x << ", " << inExpected.y << ", " << inExpected.z << ")";
}
