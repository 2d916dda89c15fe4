// An engine with the render subsystem drawing into a shared offscreen window; scenes from JSON; PNG read-back.
#include "SceneRenderFixture.h"

#include "platform/engine/SceneManager.h"
#include "platform/render/MeshLibrary.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

eng::OffscreenGpu SceneRenderTest::sGpu;

void SceneRenderTest::SetUpTestSuite() { sGpu = eng::OffscreenGpu::Open(cWidth, cHeight); }

void SceneRenderTest::TearDownTestSuite() { sGpu.Close(); }

void SceneRenderTest::SetUp()
{
    if (!sGpu)
        GTEST_SKIP() << "no GL context: " << sGpu.error;
    dir = fs::temp_directory_path() /
          ("bg_renderscene_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "prefabs");
    eng::EngineSettings settings;
    settings.assetsRoot = dir / "assets";
    settings.logToStderr = false;
    settings.screenWidth = cWidth;
    settings.screenHeight = cHeight;
    engine = std::make_unique<eng::Engine>(settings);
    render = std::make_unique<eng::RenderSystem>(*engine);
    render->SetUiSource([this](eng::UiDrawList& outList) { ui.Collect(*engine, outList); });
    engine->AddSubsystem(render.get());
    render->SetRenderer(sGpu.renderer.get());
}

void SceneRenderTest::TearDown()
{
    if (render) {
        engine->RemoveSubsystem(render.get());
        render.reset();
    }
    engine.reset();
    eng::MeshLibrary::SetResolver({});
    std::error_code ignored;
    // Failed tests and BOATGAME_KEEP_PICTURES=1 leave the pictures for a look.
    if (!dir.empty() && !HasFailure() && std::getenv("BOATGAME_KEEP_PICTURES") == nullptr)
        fs::remove_all(dir, ignored);
}

bool SceneRenderTest::Load(const std::string& inName, const std::string& inJson)
{
    std::ofstream(dir / "assets" / "scenes" / (inName + ".json")) << inJson;
    return engine->GetScenes().LoadSceneNow(inName);
}

void SceneRenderTest::Frame(int inCount)
{
    for (int i = 0; i < inCount; ++i)
        engine->Frame(1.0 / 60.0);
}

Picture SceneRenderTest::Shot(const std::string& inName)
{
    std::string path = (dir / (inName + ".png")).string();
    std::string error;
    EXPECT_TRUE(sGpu.renderer->SaveScreenshot(path, &error)) << error;
    Picture picture;
    EXPECT_TRUE(ReadPng(path, picture)) << path;
    EXPECT_EQ(picture.width, cWidth);
    EXPECT_EQ(picture.height, cHeight);
    return picture;
}

bool SceneRenderTest::LogHas(const std::string& inPart) const
{
    for (const std::string& line : engine->GetLog().Lines())
        if (line.find(inPart) != std::string::npos)
            return true;
    return false;
}

::testing::AssertionResult Near(const glm::ivec3& inActual, const glm::ivec3& inExpected, int inTolerance)
{
    glm::ivec3 d = glm::abs(inActual - inExpected);
    if (d.x <= inTolerance && d.y <= inTolerance && d.z <= inTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inActual.x << ", " << inActual.y << ", " << inActual.z << ") is not near (" << inExpected.x
                                         << ", " << inExpected.y << ", " << inExpected.z << ")";
}
