// Level1 in a real window under Xvfb with the throttle held: the sea, the boat at the centre of the view,
// the wheel and the throttle drawn with their pictures, and the view moving on as the boat drives.
#include "PngRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

#ifdef BOATGAME_BINARY
std::string Quote(const std::string& inArg)
{
    std::string q = "'";
    for (char c : inArg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Region {
    int x, y, w, h; // y from the bottom, as the UI lays out
    int Area() const { return w * h; }
};

// Where the scene puts things at 1280x720 (the canvas's reference size, so canvas units are pixels).
const Region cSea{380, 40, 520, 210};        // lower middle, below the boat and between the controls
const Region cSky{300, 545, 680, 70};       // between the horizon and the display's plates at the top
const Region cBoatArea{440, 220, 400, 180};  // around the centre, below the horizon's sandy islands
const Region cWheel{30, 30, 280, 280};
const Region cWheelTop{150, 254, 40, 62};    // the marked handle while the wheel is straight
const Region cTrack{1105, 50, 90, 250};      // the track below the knob at full throttle
const Region cZeroLine{1105, 193, 90, 14};
const Region cKnobAtFull{1090, 335, 120, 50}; // knob centre at the track's top edge (y 360)
const Region cScenery{0, 380, 1280, 90};     // from the boat to the horizon: rocks, islands, coast

bool Sea(glm::ivec3 c) { return c.b > c.r + 50 && c.b > 110; }
bool Sky(glm::ivec3 c) { return c.b > 200 && c.b > c.r + 40 && c.r > 90; }
bool Warm(glm::ivec3 c) { return c.r > c.b + 30 && c.r > 90; } // wood, paint and brass: nothing blue or grey
bool Wood(glm::ivec3 c) { return c.r > c.g && c.g > c.b && c.r - c.b > 50 && c.r < 235; }
bool Red(glm::ivec3 c) { return c.r > 160 && c.g < 90 && c.b < 80; }
bool White(glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Dark(glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 90; }
bool Yellow(glm::ivec3 c) { return c.r > 200 && c.g > 160 && c.b < 110; }

template <class F>
double Share(const Picture& inPicture, const Region& inRegion, F&& inTest)
{
    return double(inPicture.Count(inRegion.x, inRegion.y, inRegion.w, inRegion.h, inTest)) / double(inRegion.Area());
}

// Share of the region's pixels that differ between two pictures by more than inTolerance in some channel.
double Changed(const Picture& inA, const Picture& inB, const Region& inRegion, int inTolerance)
{
    int n = 0;
    for (int y = inRegion.y; y < inRegion.y + inRegion.h; ++y)
        for (int x = inRegion.x; x < inRegion.x + inRegion.w; ++x) {
            glm::ivec3 d = glm::abs(inA.At(x, y) - inB.At(x, y));
            n += std::max({d.x, d.y, d.z}) > inTolerance ? 1 : 0;
        }
    return double(n) / double(inRegion.Area());
}

// Centre of the warm (boat-coloured) pixels of a region, and their count.
glm::vec2 WarmCentre(const Picture& inPicture, const Region& inRegion, int& outCount)
{
    glm::dvec2 sum(0.0);
    outCount = 0;
    for (int y = inRegion.y; y < inRegion.y + inRegion.h; ++y)
        for (int x = inRegion.x; x < inRegion.x + inRegion.w; ++x)
            if (Warm(inPicture.At(x, y))) {
                sum += glm::dvec2(x, y);
                ++outCount;
            }
    return outCount > 0 ? glm::vec2(sum / double(outCount)) : glm::vec2(-1.0f);
}

class Level1PictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDir = fs::temp_directory_path() / ("bg_level1_picture_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!HasFailure())
            fs::remove_all(mDir, ignored); // kept on failure, to look at the pictures
    }
    std::string Path(const std::string& inName) const { return (mDir / inName).string(); }

    fs::path mDir;
};

// One run, two moments: 1 s (just under way) and 3 s (some 10 m on).
TEST_F(Level1PictureTest, ThrottleHeldInAWindow)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
    const std::string early = Path("early.png"), late = Path("late.png");
    std::ofstream(Path("s.json")) << R"([ { "at": 0.2, "axis": "Vertical", "value": 1 },
        { "at": 1.0, "screenshot": ")" << early << R"(" }, { "at": 3.0, "screenshot": ")" << late << R"(" },
        { "at": 3.0, "quit": true } ])";
    const std::string cmd = "env -u SDL_VIDEODRIVER HOME=" + Quote(Path("home")) + " xvfb-run -a -s '-screen 0 1280x720x24' timeout 60 " +
                            Quote(BOATGAME_BINARY) + " --data-dir " + Quote(Path("data")) + " --scene Level1 --script " + Quote(Path("s.json")) +
                            " >/dev/null 2>" + Quote(Path("stderr.txt"));
    const int raw = std::system(cmd.c_str());
    std::stringstream err;
    err << std::ifstream(Path("stderr.txt")).rdbuf();
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err.str();
    EXPECT_EQ(err.str().find("no picture named"), std::string::npos) << "every sprite of the scene is known:\n" << err.str();

    Picture shots[2];
    ASSERT_TRUE(ReadPng(early, shots[0]));
    ASSERT_TRUE(ReadPng(late, shots[1]));
    for (const Picture& p : shots) {
        SCOPED_TRACE(&p == &shots[0] ? "at 1 s" : "at 3 s");
        ASSERT_EQ(p.width, 1280);
        ASSERT_EQ(p.height, 720);
        EXPECT_GT(Share(p, cSea, Sea), 0.95) << "the sea";
        EXPECT_GT(Share(p, cSky, Sky), 0.95) << "the sky";

        int boatPixels = 0;
        const glm::vec2 boat = WarmCentre(p, cBoatArea, boatPixels);
        EXPECT_GT(boatPixels, 800) << "the boat's hull and deck";
        EXPECT_NEAR(boat.x, 640.0f, 40.0f) << "the boat is at the centre";
        EXPECT_NEAR(boat.y, 330.0f, 50.0f) << "the boat is at the centre";

        EXPECT_GT(Share(p, cWheel, Wood), 0.15) << "the wheel's wood";
        EXPECT_GT(p.Count(cWheelTop.x, cWheelTop.y, cWheelTop.w, cWheelTop.h, Red), 300) << "the wheel's marked top handle";
        EXPECT_LT(Share(p, cWheel, White), 0.01) << "a picture, not a plain rectangle";

        EXPECT_GT(Share(p, cTrack, Dark), 0.5) << "the throttle's dark track";
        EXPECT_LT(Share(p, cTrack, White), 0.01);
        EXPECT_GT(p.Count(cZeroLine.x, cZeroLine.y, cZeroLine.w, cZeroLine.h, Yellow), 200) << "the zero line, uncovered while the knob is up";
        EXPECT_GT(Share(p, cKnobAtFull, Red), 0.4) << "the knob at full throttle";
    }
    // Rocks and islands between boat and horizon have come closer. The swell alone changes a few per cent of
    // this band by that much (measured with the boat at rest); driving changes about a fifth.
    EXPECT_GT(Changed(shots[0], shots[1], cScenery, 40), 0.10) << "the view moves on";
}
#endif

} // namespace
