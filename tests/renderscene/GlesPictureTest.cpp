// Level1 drawn by the real binary through OpenGL ES 3.0 (as on a phone) and through desktop OpenGL 3.3, both
// offscreen with the same seed and frame: the same picture, within a small tolerance for the drivers' rounding.
#include "PngRead.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

#ifdef BOATGAME_BINARY
struct Shot {
    Picture picture;
    std::string context; // the log's "Render: ..." line
};

std::string Quote(const std::string& inArg)
{
    std::string q = "'";
    for (char c : inArg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class GlesPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = fs::temp_directory_path() / ("bg_gles_picture_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!HasFailure())
            fs::remove_all(mDir, ignored); // kept on failure, to look at the pictures
    }

    // Level1 after 1.5 s, seed 7, 640x360, offscreen; with inGles through an OpenGL ES context.
    bool Take(bool inGles, Shot& outShot, std::string& outErr)
    {
        const std::string name = inGles ? "gles" : "gl";
        const fs::path png = mDir / (name + ".png"), dump = mDir / (name + ".json"), err = mDir / (name + ".err");
        const std::string cmd = "env -u SDL_VIDEODRIVER HOME=" + Quote((mDir / "home").string()) + " timeout 120 "
            + Quote(BOATGAME_BINARY) + " --headless --data-dir " + Quote((mDir / ("data-" + name)).string())
            + " --scene Level1 --seed 7 --size 640x360 --frames 90 --screenshot " + Quote(png.string()) + " --dump "
            + Quote(dump.string()) + (inGles ? " --gles" : "") + " >/dev/null 2>" + Quote(err.string());
        const int raw = std::system(cmd.c_str());
        std::ifstream errIn(err);
        outErr.assign(std::istreambuf_iterator<char>(errIn), {});
        if (raw == -1 || !WIFEXITED(raw) || WEXITSTATUS(raw) != 0)
            return false;
        std::ifstream in(dump);
        const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
        if (d.is_object() && d.contains("log"))
            for (const auto& line : d["log"])
                if (line.is_string() && line.get<std::string>().rfind("Render: ", 0) == 0)
                    outShot.context = line.get<std::string>();
        return ReadPng(png.string(), outShot.picture);
    }

    fs::path mDir;
};

TEST_F(GlesPictureTest, Level1LooksTheSameOnOpenGlEs3AsOnDesktopGl)
{
    Shot gl, gles;
    std::string err;
    ASSERT_TRUE(Take(false, gl, err)) << err;
    if (!Take(true, gles, err)) {
        if (err.find("cannot create an OpenGL ES 3.0 context") != std::string::npos)
            GTEST_SKIP() << "this machine offers no OpenGL ES 3.0 context: " << err;
        FAIL() << err;
    }
    EXPECT_EQ(gl.context.find("OpenGL ES"), std::string::npos) << gl.context;
    EXPECT_NE(gles.context.find("OpenGL ES"), std::string::npos) << "the --gles run drew through ES: " << gles.context;
    ASSERT_EQ(gl.picture.width, 640);
    ASSERT_EQ(gl.picture.height, 360);
    ASSERT_EQ(gles.picture.width, gl.picture.width);
    ASSERT_EQ(gles.picture.height, gl.picture.height);

    // Not two blank pictures: the sea fills the lower middle.
    const int sea = gl.picture.Count(200, 20, 240, 100, [](glm::ivec3 c) { return c.b > c.r + 50; });
    EXPECT_GT(sea, 240 * 100 / 2);

    glm::dvec3 sum(0.0);
    for (int y = 0; y < gl.picture.height; ++y)
        for (int x = 0; x < gl.picture.width; ++x)
            sum += glm::dvec3(glm::abs(gl.picture.At(x, y) - gles.picture.At(x, y)));
    const glm::dvec3 mean = sum / double(gl.picture.width * gl.picture.height);
    std::cout << "mean absolute difference per channel (0..255): r " << mean.r << ", g " << mean.g << ", b " << mean.b
              << "; pixels off by more than 8: " << gl.picture.Differences(gles.picture, 8) << "\n";
    RecordProperty("mean_abs_diff_r", std::to_string(mean.r));
    RecordProperty("mean_abs_diff_g", std::to_string(mean.g));
    RecordProperty("mean_abs_diff_b", std::to_string(mean.b));
    for (int c = 0; c < 3; ++c)
        EXPECT_LT(mean[c], 1.0) << "channel " << c;
    // A few edge pixels may round differently; a missing object would change thousands.
    EXPECT_LT(gl.picture.Differences(gles.picture, 8), gl.picture.width * gl.picture.height / 200);
}
#endif

} // namespace
