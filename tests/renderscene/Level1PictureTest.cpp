// Level1 in a real window under Xvfb. With the throttle held: the sea, the boat at the centre of the view,
// the wheel and the throttle drawn with their pictures, and the view moving on as the boat drives. In play:
// the whole display, and the sharks and a fishing spot where the camera sees them. The pause panel, and each
// result panel reached quickly in a changed copy of the level.
#include "PngRead.h"

#include <nlohmann/json.hpp>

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
const Region cSea{380, 40, 520, 210}; // lower middle, below the boat and between the controls
const Region cSky{300, 545, 680, 70}; // between the horizon and the display's plates at the top
const Region cBoatArea{440, 220, 400, 180}; // around the centre, below the horizon's sandy islands
const Region cWheel{30, 30, 280, 280};
const Region cWheelTop{150, 254, 40, 62}; // the marked handle while the wheel is straight
const Region cTrack{1105, 50, 90, 250}; // the track below the knob at full throttle
const Region cZeroLine{1105, 193, 90, 14};
const Region cKnobAtFull{1090, 335, 120, 50}; // knob centre at the track's top edge (y 360)
const Region cScenery{0, 380, 1280, 90}; // from the boat to the horizon: rocks, islands, coast

bool Sea(glm::ivec3 c) { return c.b > c.r + 50 && c.b > 110; }
bool Sky(glm::ivec3 c) { return c.b > 200 && c.b > c.r + 40 && c.r > 90; }
bool Warm(glm::ivec3 c) { return c.r > c.b + 30 && c.r > 90; } // wood, paint and brass: nothing blue or grey
bool Wood(glm::ivec3 c) { return c.r > c.g && c.g > c.b && c.r - c.b > 50 && c.r < 235; }
bool Red(glm::ivec3 c) { return c.r > 160 && c.g < 90 && c.b < 80; }
bool White(glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Dark(glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 90; }
bool Yellow(glm::ivec3 c) { return c.r > 200 && c.g > 160 && c.b < 110; }

template <class F> double Share(const Picture& inPicture, const Region& inRegion, F&& inTest)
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
    // Every picture here is taken in a real window.
    void SetUp() override
    {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb, plus xauth)";
        mDir = fs::temp_directory_path() / ("bg_level1_picture_" + std::to_string(::getpid()));
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!mDir.empty() && !HasFailure())
            fs::remove_all(mDir, ignored); // kept on failure, to look at the pictures
    }
    std::string Path(const std::string& inName) const { return (mDir / inName).string(); }

    // Runs the game in a window under Xvfb with the script, on Level1 (from a copy of the game's assets that
    // the caller may have changed, when UseOwnAssets was called). True when it ran and ended well. No ads: the
    // house interstitial would cover the result panels two seconds after the end.
    bool RunInWindow(const std::string& inScript, std::string& outErr)
    {
        std::ofstream script(Path("s.json"));
        script << inScript;
        script.close();
        if (!script) {
            outErr = "cannot write the script " + Path("s.json");
            return false;
        }
        const std::string cmd = "env -u SDL_VIDEODRIVER HOME=" + Quote(Path("home"))
            + " xvfb-run -a -s '-screen 0 1280x720x24' timeout 90 " + Quote(mBinary) + " --data-dir " + Quote(Path("data"))
            + " --ads none --scene Level1 --script " + Quote(Path("s.json")) + " >/dev/null 2>" + Quote(Path("stderr.txt"));
        const int raw = std::system(cmd.c_str());
        std::stringstream err;
        err << std::ifstream(Path("stderr.txt")).rdbuf();
        outErr = err.str();
        return raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    }
    // A copy of the game beside a copy of its assets; returns the copy's Level1 scene to change.
    nlohmann::json UseOwnAssets()
    {
        fs::create_directories(mDir / "game");
        std::error_code ec;
        fs::create_hard_link(BOATGAME_BINARY, mDir / "game" / "boatgame", ec);
        if (ec)
            fs::copy_file(BOATGAME_BINARY, mDir / "game" / "boatgame");
        fs::copy(fs::path(BOATGAME_SOURCE_DIR) / "assets", mDir / "game" / "assets", fs::copy_options::recursive);
        mBinary = (mDir / "game" / "boatgame").string();
        std::ifstream in(mDir / "game" / "assets" / "scenes" / "Level1.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    void WriteOwnLevel(const nlohmann::json& inScene)
    {
        std::ofstream out(mDir / "game" / "assets" / "scenes" / "Level1.json");
        out << inScene.dump();
        out.close();
        ASSERT_TRUE(out) << "cannot write the changed Level1 copy";
    }

    fs::path mDir;
    std::string mBinary = BOATGAME_BINARY;
};

// One run, two moments: 1 s (just under way) and 3 s (some 10 m on).
TEST_F(Level1PictureTest, ThrottleHeldInAWindow)
{
    const std::string early = Path("early.png"), late = Path("late.png");
    auto GameScript = [&] {
        return std::string(R"([ { "at": 0.2, "axis": "Vertical", "value": 1 }, { "at": 1.0, "screenshot": ")") + early
            + R"(" }, { "at": 3.0, "screenshot": ")" + late + R"(" }, { "at": 3.0, "quit": true } ])";
    };
    std::string err;
    ASSERT_TRUE(RunInWindow(GameScript(), err)) << err;
    EXPECT_EQ(err.find("no picture named"), std::string::npos) << "every sprite of the scene is known:\n" << err;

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
        EXPECT_GT(p.Count(cZeroLine.x, cZeroLine.y, cZeroLine.w, cZeroLine.h, Yellow), 200)
            << "the zero line, uncovered while the knob is up";
        EXPECT_GT(Share(p, cKnobAtFull, Red), 0.4) << "the knob at full throttle";
    }
    // Rocks and islands between boat and horizon have come closer. The swell alone changes a few per cent of
    // this band by that much (measured with the boat at rest); driving changes about a fifth.
    EXPECT_GT(Changed(shots[0], shots[1], cScenery, 40), 0.10) << "the view moves on";
}

bool Blue(glm::ivec3 c) { return c.b > 170 && c.b > c.r + 60; }
bool Green(glm::ivec3 c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Orange(glm::ivec3 c) { return c.r > 200 && c.g > 100 && c.g < 200 && c.b < 110; }
bool Gold(glm::ivec3 c) { return c.r > 200 && c.g > 150 && c.b < 130; }
bool Grey(glm::ivec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40 && c.r > 110 && c.r < 215; }
bool Navy(glm::ivec3 c) { return c.b > c.r + 30 && std::max({c.r, c.g, c.b}) < 150; } // the panels' boards and plates
bool Bright(glm::ivec3 c) { return std::min({c.r, c.g, c.b}) > 215; } // white text
bool Pale(glm::ivec3 c) { return c.r > 100 && c.g > 100 && c.b - c.r < 60; } // a shark's grey against the sea's blue

// A box of inHalf pixels either side of a centre.
Region Around(int inX, int inY, int inHalfW, int inHalfH) { return {inX - inHalfW, inY - inHalfH, 2 * inHalfW, 2 * inHalfH}; }

// Where a world point shows on the 1280 x 720 screen, from the camera's dumped pose (Euler angles applied
// z, x, then y; vertical field of view 34 degrees). False behind the camera or off the screen.
bool OnScreen(const nlohmann::json& inCamera, glm::vec3 inPoint, glm::ivec2& outPixel)
{
    const glm::vec3 pos(inCamera["position"][0], inCamera["position"][1], inCamera["position"][2]);
    const glm::vec3 e = glm::radians(glm::vec3(inCamera["rotation"][0], inCamera["rotation"][1], inCamera["rotation"][2]));
    auto rx = [](float a) { return glm::mat3(1, 0, 0, 0, std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a)); };
    auto ry = [](float a) { return glm::mat3(std::cos(a), 0, -std::sin(a), 0, 1, 0, std::sin(a), 0, std::cos(a)); };
    auto rz = [](float a) { return glm::mat3(std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1); };
    const glm::mat3 r = ry(e.y) * rx(e.x) * rz(e.z);
    const glm::vec3 d = inPoint - pos;
    const float ahead = glm::dot(d, r * glm::vec3(0, 0, 1));
    if (ahead < 1.0f)
        return false;
    const float t = std::tan(glm::radians(17.0f));
    const float x = glm::dot(d, r * glm::vec3(1, 0, 0)) / ahead / (t * 1280.0f / 720.0f);
    const float y = glm::dot(d, r * glm::vec3(0, 1, 0)) / ahead / t;
    outPixel = glm::ivec2(int((x + 1.0f) * 640.0f), int((y + 1.0f) * 360.0f));
    return outPixel.x > 20 && outPixel.x < 1260 && outPixel.y > 20 && outPixel.y < 700;
}

// In play, two seconds in: every control and line of the display, and the sharks and fishing spots in
// view where the camera puts them (a shark's pale back against the sea, a spot's yellow flag).
TEST_F(Level1PictureTest, InPlayShowsTheWholeDisplayTheSharksAndTheSpots)
{
    const std::string shot = Path("play.png"), dump = Path("play.json");
    std::string err;
    ASSERT_TRUE(RunInWindow(R"([ { "at": 0.3, "axis": "Vertical", "value": 0.4 }, { "at": 2.0, "screenshot": ")" + shot + R"(" },
        { "at": 2.0, "dump": ")"
            + dump + R"(" }, { "at": 2.0, "quit": true } ])",
        err))
        << err;
    Picture p;
    ASSERT_TRUE(ReadPng(shot, p));
    std::ifstream in(dump);
    const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(d.is_object());

    struct Control {
        const char* name;
        Region at;
        bool (*colour)(glm::ivec3);
        double share;
    };
    const Control controls[] = {
        {"Pause", Around(64, 660, 22, 22), Blue, 0.5},
        {"Horn", Around(980, 300, 24, 24), Orange, 0.4},
        {"AnchorDown", Around(980, 185, 24, 24), Blue, 0.3},
        {"AnchorUp", Around(980, 70, 24, 24), Green, 0.3},
        {"timer plate", Around(640, 672, 120, 26), Navy, 0.5},
        {"catch plate", Around(1085, 660, 150, 38), Navy, 0.4},
        {"catch bar's track", Around(1099, 638, 110, 6), Dark, 0.5},
    };
    for (const Control& c : controls)
        EXPECT_GT(Share(p, c.at, c.colour), c.share) << c.name;
    EXPECT_GT(p.Count(555, 650, 200, 44, Bright), 150) << "the countdown's text";
    EXPECT_GT(p.Count(1000, 660, 170, 36, Bright), 100) << "the catch line's text";

    int sharksSeen = 0, sharksInView = 0, spotsSeen = 0, spotsInView = 0;
    const nlohmann::json* camera = nullptr;
    for (auto& o : d["objects"])
        if (o["path"] == "MainCamera")
            camera = &o;
    ASSERT_NE(camera, nullptr);
    for (auto& o : d["objects"]) {
        const glm::vec3 pos(o["position"][0], o["position"][1], o["position"][2]);
        glm::ivec2 px;
        if (o["tag"] == "shark" && o["active"] == true && OnScreen(*camera, pos + glm::vec3(0, 0.3f, 0), px)
            && glm::distance(glm::vec3((*camera)["position"][0], (*camera)["position"][1], (*camera)["position"][2]), pos)
                < 90.0f) {
            ++sharksInView;
            sharksSeen += p.Count(px.x - 12, px.y - 10, 24, 20, Pale) >= 6 ? 1 : 0;
        }
        if (o["tag"] == "Fuel" && OnScreen(*camera, pos + glm::vec3(0.6f, 3.6f, 0), px)) {
            ++spotsInView;
            spotsSeen += p.Count(px.x - 14, px.y - 14, 28, 28, Yellow) >= 4 ? 1 : 0;
        }
    }
    EXPECT_GE(sharksInView, 1) << "the level puts sharks in the first view";
    EXPECT_GE(sharksSeen, 1) << "of " << sharksInView << " in view";
    EXPECT_GE(spotsInView, 2);
    EXPECT_GE(spotsSeen, 2) << "of " << spotsInView << " in view";
}

// Paused: the board with its title, the resume button and the three round ones, over a darkened display.
TEST_F(Level1PictureTest, PausePanel)
{
    const std::string shot = Path("pause.png");
    std::string err;
    ASSERT_TRUE(RunInWindow(
        R"([ { "at": 1.0, "click": "Pause" }, { "at": 1.5, "screenshot": ")" + shot + R"(" }, { "at": 1.5, "quit": true } ])",
        err))
        << err;
    Picture p;
    ASSERT_TRUE(ReadPng(shot, p));
    EXPECT_GT(Share(p, Around(396, 350, 5, 90), Navy), 0.8) << "the board's face";
    EXPECT_GT(Share(p, Around(640, 577, 150, 18), Blue), 0.5) << "the blue title ribbon";
    EXPECT_GT(p.Count(540, 560, 200, 36, [](glm::ivec3 c) { return std::max({c.r, c.g, c.b}) < 70; }), 150) << "its title";
    EXPECT_GT(Share(p, Around(660, 390, 90, 20), Green), 0.5) << "RESUME";
    EXPECT_GT(p.Count(580, 370, 140, 40, Bright), 100) << "RESUME's caption";
    EXPECT_GT(Share(p, Around(457, 240, 26, 26), Orange), 0.3) << "pRetry";
    EXPECT_GT(Share(p, Around(579, 240, 26, 26), Blue), 0.3) << "pHome";
    EXPECT_GT(Share(p, Around(701, 240, 26, 26), Grey), 0.3) << "pSound";
    EXPECT_GT(Share(p, Around(823, 240, 26, 26), Blue), 0.3) << "pSettings";
    EXPECT_LT(Share(p, Around(980, 300, 24, 24), Orange), 0.05) << "the horn behind is darkened";
}

// Completed: the copy starts the boats inside the end point with nothing to catch, so the level ends at
// once. The gold ribbon, the four figures with their coins, home and next.
TEST_F(Level1PictureTest, LevelCompletePanel)
{
    nlohmann::json scene = UseOwnAssets();
    ASSERT_TRUE(scene.is_object());
    for (auto& o : scene["objects"]) {
        if (o.value("prefab", "") == "Ships")
            o["position"] = {-10, 0, 182};
        if (o.value("name", "") == "LevelManager")
            o["components"][0]["TargetFishCollection"] = 0;
    }
    WriteOwnLevel(scene);
    const std::string shot = Path("complete.png");
    std::string err;
    ASSERT_TRUE(RunInWindow(R"([ { "at": 2.5, "screenshot": ")" + shot + R"(" }, { "at": 2.5, "quit": true } ])", err)) << err;
    Picture p;
    ASSERT_TRUE(ReadPng(shot, p));
    EXPECT_GT(Share(p, Around(357, 241, 4, 80), Navy), 0.8) << "the board's face";
    EXPECT_GT(Share(p, Around(640, 469, 150, 16), Gold), 0.5) << "the gold title ribbon";
    for (int y : {353, 307, 261, 191})
        EXPECT_GT(Share(p, Around(829, y, 12, 12), Gold), 0.4) << "a coin beside the figure at " << y;
    EXPECT_GT(p.Count(700, 237, 110, 48, Bright), 40) << "the time bonus";
    EXPECT_GT(Share(p, Around(720, 94, 90, 20), Green), 0.5) << "LC_Next";
    EXPECT_GT(Share(p, Around(470, 94, 24, 24), Blue), 0.3) << "LC_Close";
}

// Failed: the copy gives the level two seconds. The red ribbon, the figures, home and retry.
TEST_F(Level1PictureTest, LevelFailPanel)
{
    nlohmann::json scene = UseOwnAssets();
    ASSERT_TRUE(scene.is_object());
    for (auto& o : scene["objects"])
        if (o.value("name", "") == "LevelManager")
            o["components"][0]["LevelTime"] = 2;
    WriteOwnLevel(scene);
    const std::string shot = Path("fail.png");
    std::string err;
    ASSERT_TRUE(RunInWindow(R"([ { "at": 3.5, "screenshot": ")" + shot + R"(" }, { "at": 3.5, "quit": true } ])", err)) << err;
    Picture p;
    ASSERT_TRUE(ReadPng(shot, p));
    EXPECT_GT(Share(p, Around(374, 266, 4, 80), Navy), 0.8) << "the board's face";
    EXPECT_GT(Share(p, Around(640, 469, 150, 16), Red), 0.5) << "the red title ribbon";
    EXPECT_GT(Share(p, Around(820, 328, 12, 12), Gold), 0.4) << "the fish figure's coin";
    EXPECT_GT(Share(p, Around(720, 141, 90, 20), Orange), 0.5) << "LF_Retry";
    EXPECT_GT(Share(p, Around(480, 141, 24, 24), Blue), 0.3) << "LF_Close";
}
#endif

} // namespace
