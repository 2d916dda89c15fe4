// The test world with the render subsystem drawing into a shared offscreen window, scenes written as JSON into a
// temporary assets folder, and pictures read back from PNG.
#pragma once
#include "platform/render/gpu/OffscreenGpu.h"

#include "PngRead.h"
#include "TestWorld.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/gpu/Renderer.h"
#include "platform/render/gpu/Window.h"
#include "platform/ui/UiPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class SceneRenderTest : public ::testing::Test {
public:
    static constexpr int cWidth = 640; // half the reference resolution: the canvas scale is 0.5
    static constexpr int cHeight = 360;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Writes scenes/<inName>.json and loads it now; false when the scene does not load.
    bool Load(const std::string& inName, const std::string& inJson);
    // The picture of the last drawn frame.
    Picture Shot(const std::string& inName);

    std::unique_ptr<TestWorld> world; // made once the shared window is known to be there
    std::unique_ptr<eng::RenderSystem> render;
    eng::UiPresenter ui; // the scene's canvases, drawn by render
    std::filesystem::path dir;

    static eng::OffscreenGpu sGpu;
};

// Channels within inTolerance of the expected colour.
::testing::AssertionResult Near(const glm::ivec3& inActual, const glm::ivec3& inExpected, int inTolerance = 6);
