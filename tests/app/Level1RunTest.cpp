// "Level1" headless through the automation script: driving the boat by axis, keys and fingers; a crash into
// an obstacle after a haul (fail panel, crash camera, half-rate fish reward, and the sounds of it); the
// time-out when nobody plays.
#include "GameRun.h"
#include "WavRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

struct BoatState {
    double x = 0, z = 0, heading = 0; // heading: degrees, -180..180, clockwise from +z seen from above
    bool found = false;
};

// The level's boat: the one slot of "Ships" that the level switched on.
const nlohmann::json* ActiveBoat(const nlohmann::json& inDump)
{
    if (inDump.is_object())
        for (auto& o : inDump["objects"]) {
            const std::string path = o["path"];
            if (path.rfind("Ships/Boat", 0) == 0 && path.find('/', 6) == std::string::npos && o["active"] == true)
                return &o;
        }
    return nullptr;
}

BoatState Boat(const nlohmann::json& inDump)
{
    BoatState s;
    if (const nlohmann::json* o = ActiveBoat(inDump)) {
        s.x = (*o)["position"][0].get<double>();
        s.z = (*o)["position"][2].get<double>();
        double h = (*o)["rotation"][1].get<double>();
        s.heading = h > 180.0 ? h - 360.0 : h;
        s.found = true;
    }
    return s;
}

TEST(Level1RunTest, ThrottleDrivesTheBoatAheadAndTheWheelTurnsItClockwise)
{
    struct Case {
        const char* name;
        const char* steps; // script steps after the start
        int turn; // expected sign of the heading change
    };
    // Screen (1280 x 720, y up): the wheel's centre is at (170, 170), the throttle's top edge at (1150, 360).
    const Case cases[] = {
        {"axis only", R"({"at": 0.5, "axis": "Vertical", "value": 1})", 0},
        {"W and D keys", R"({"at": 0.5, "key": "down", "name": "W"}, {"at": 1.5, "key": "down", "name": "D"})", 1},
        {"Up and Left keys", R"({"at": 0.5, "key": "down", "name": "Up"}, {"at": 1.5, "key": "down", "name": "Left"})", -1},
        {"fingers on throttle and wheel",
            R"({"at": 0.5, "touch": "down", "x": 1150, "y": 350}, {"at": 1.5, "touch": "up", "x": 1150, "y": 350},
            {"at": 1.5, "axis": "Vertical", "value": 1},
            {"at": 1.6, "touch": "down", "x": 170, "y": 280}, {"at": 1.7, "touch": "move", "x": 250, "y": 250},
            {"at": 1.8, "touch": "move", "x": 280, "y": 170})",
            1},
    };
    // The swell rolls the boat a little and the stern's thrust then yaws it: turns are measured against
    // the run without steering.
    BoatState straight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        auto script = run.Write("drive.json",
            std::string("[") + c.steps + R"(, {"at": 5.5, "dump": ")" + (run.Dir() / "at55.json").string()
                + R"("}, {"at": 5.55, "quit": true}])");
        RunResult r = run.RunHeadless({"--scene", "Level1", "--script", script.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        BoatState b = Boat(GameRun::ReadJson(run.Dir() / "at55.json"));
        ASSERT_TRUE(b.found);
        EXPECT_GT(std::hypot(b.x, b.z), 8.0) << "the boat moved";
        EXPECT_GT(b.z, 5.0) << "ahead, along +z";
        if (c.turn == 0) {
            EXPECT_LT(std::fabs(b.heading), 20.0);
            straight = b;
        } else {
            EXPECT_GT((b.heading - straight.heading) * c.turn, 15.0) << "heading " << b.heading;
            EXPECT_GT((b.x - straight.x) * c.turn, 0.5) << "off to that side";
        }
    }
}

TEST(Level1RunTest, WithoutThrottleTheBoatFloatsInPlace)
{
    GameRun run;
    RunResult r = run.RunHeadless({"--scene", "Level1", "--seconds", "4", "--dump", (run.Dir() / "end.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json dump = GameRun::ReadJson(run.Dir() / "end.json");
    BoatState b = Boat(dump);
    ASSERT_TRUE(b.found);
    EXPECT_EQ((*ActiveBoat(dump))["path"], "Ships/Boat0") << "a direct start uses the first boat";
    EXPECT_LT(std::hypot(b.x, b.z), 1.0);
    EXPECT_NEAR((*ActiveBoat(dump))["position"][1].get<double>(), 0.5, 0.3)
        << "riding the swell around half a metre above the top";
    EXPECT_EQ(dump["scene"], "Level1");
}

// Straight out from the start the boat runs into the second fishing spot; it hauls there and is then
// driven on, full ahead, until it hits something (everything solid on the water is an obstacle). From then
// on the run is dumped every quarter second, to find when the crash came.
constexpr double cDumpFrom = 23.0, cDumpEvery = 0.25;
constexpr int cDumps = 148;

std::string CrashScript(const GameRun& inRun)
{
    std::ostringstream s;
    s << R"([{"at": 0.3, "axis": "Vertical", "value": 0.6},
             {"at": 3.0, "click": "Horn"},
             {"at": 7.9, "axis": "Vertical", "value": 0},
             {"at": 10.0, "click": "CollectFish_Btn"},
             {"at": 15.0, "dump": ")"
      << (inRun.Dir() / "landed.json").string() << R"("},
             {"at": 23.0, "axis": "Vertical", "value": 1})";
    for (int i = 0; i < cDumps; ++i)
        s << R"(, {"at": )" << cDumpFrom + i * cDumpEvery << R"(, "dump": ")"
          << (inRun.Dir() / ("d" + std::to_string(i) + ".json")).string() << R"("})";
    s << "]";
    return s.str();
}

TEST(Level1RunTest, CrashAfterAHaulShowsTheFailPanelTheCrashCameraAndPaysHalfForTheFishWithItsSounds)
{
    GameRun run;
    auto script = run.Write("crash.json", CrashScript(run));
    const auto wav = run.Dir() / "crash.wav";
    RunResult r = run.RunHeadless({"--scene", "Level1", "--script", script.string(), "--seconds", "60", "--audio-out",
        wav.string(), "--dump", (run.Dir() / "end.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json landed = GameRun::ReadJson(run.Dir() / "landed.json");
    nlohmann::json end = GameRun::ReadJson(run.Dir() / "end.json");
    ASSERT_TRUE(end.is_object());

    // The haul landed its catch before the crash.
    const std::string line = DumpText(landed, "Canvas/CatchPlate/star_text");
    int kg = 0, target = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), " %d/%dkgs", &kg, &target), 2) << line;
    EXPECT_GE(kg, 1);
    EXPECT_LE(kg, 5);
    EXPECT_EQ(DumpText(end, "Canvas/CatchPlate/star_text"), line) << "nothing more was landed";

    // One crash: the fail panel with half the fish's worth, nothing for time or big fish.
    EXPECT_EQ(CountLines(end, "Hit Something..."), 1);
    EXPECT_TRUE(DumpShown(end, "Canvas/LF_PopUp"));
    EXPECT_FALSE(DumpShown(end, "Canvas/LC_PopUp"));
    const int reward = kg * 500;
    EXPECT_EQ(DumpText(end, "Canvas/LF_PopUp/Board/LF_Coins"), std::to_string(reward));
    EXPECT_EQ(DumpText(end, "Canvas/LF_PopUp/Board/LF_CollectedCoinsINLevel"), std::to_string(reward));
    EXPECT_EQ(end["store"]["totalCoins"], 100 + reward);
    EXPECT_FALSE(end["store"].contains("UnloackedLevelsCount")) << "a failed run unlocks nothing";
    EXPECT_EQ(CountLines(end, "TOTAL COINS :" + std::to_string(100 + reward)), 1);
    EXPECT_EQ(CountLines(end, "Timer OFF"), 0) << "the countdown stopped with the crash";

    // The crash camera circles the point of the crash, which rides with the boat.
    EXPECT_EQ(end["globals"]["mCameraMode"], 5) << "CrashView";
    const nlohmann::json* boat = ActiveBoat(end);
    ASSERT_NE(boat, nullptr);
    const nlohmann::json* view = DumpObject(end, (*boat)["path"].get<std::string>() + "/LevelFailedCameraView");
    ASSERT_NE(view, nullptr);
    const nlohmann::json* camera = DumpObject(end, "MainCamera");
    ASSERT_NE(camera, nullptr);
    const double dx = (*camera)["position"][0].get<double>() - (*view)["position"][0].get<double>();
    const double dz = (*camera)["position"][2].get<double>() - (*view)["position"][2].get<double>();
    EXPECT_NEAR(std::hypot(dx, dz), 15.0, 3.0) << "15 out";
    EXPECT_NEAR((*camera)["position"][1].get<double>() - (*view)["position"][1].get<double>(), 15.0, 3.0) << "15 up";

    // When the crash came: the first dump whose log has it (the crash itself up to a quarter second before).
    double crashAt = -1.0;
    for (int i = 0; i < cDumps && crashAt < 0.0; ++i)
        if (FindLine(GameRun::ReadJson(run.Dir() / ("d" + std::to_string(i) + ".json")), "Hit Something...") >= 0)
            crashAt = cDumpFrom + i * cDumpEvery;
    ASSERT_GT(crashAt, 0.0);

    // The sounds: the horn where "Horn" was pressed (its two notes stand out above the engine); at the crash
    // the blast, heard alone as the engine, the ambience and the music fall silent with the end of the run;
    // then a quiet moment and the jingle 2.5 s after the blast.
    Wav w = ReadWav(GameRun::ReadBytes(wav));
    ASSERT_TRUE(w.valid);
    auto horn = [&](double inT) { return w.Tone(inT, inT + 0.5, 220.0) + w.Tone(inT, inT + 0.5, 277.18); };
    EXPECT_GT(horn(3.1), 4.0 * horn(2.3)) << "horn";
    const double blast = w.Rms(crashAt, crashAt + 0.4), quiet = w.Rms(crashAt + 1.5, crashAt + 2.2);
    const double jingle = w.Rms(crashAt + 2.55, crashAt + 3.2);
    EXPECT_GT(blast, 0.02) << "blast at the crash, near " << crashAt << " s";
    EXPECT_GT(blast, 4.0 * quiet);
    EXPECT_GT(jingle, 0.02) << "jingle";
    EXPECT_GT(jingle, 4.0 * quiet);
}

TEST(Level1RunTest, NobodyPlayingEndsInTheTimeOutWithNoCoins)
{
    GameRun run;
    RunResult r = run.RunHeadless({"--scene", "Level1", "--seconds", "153", "--dump", (run.Dir() / "end.json").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json end = GameRun::ReadJson(run.Dir() / "end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(CountLines(end, "Timer OFF"), 1);
    EXPECT_EQ(CountLines(end, "Hit Something..."), 0);
    EXPECT_TRUE(DumpShown(end, "Canvas/LF_PopUp"));
    EXPECT_FALSE(DumpShown(end, "Canvas/LC_PopUp"));
    EXPECT_EQ(DumpText(end, "Canvas/LF_PopUp/Board/LF_Coins"), "0");
    EXPECT_EQ(DumpText(end, "Canvas/LF_PopUp/Board/LF_CollectedCoinsINLevel"), "0");
    EXPECT_EQ(DumpText(end, "Canvas/TimePlate/Time_text"), "Time 00:00");
    EXPECT_EQ(end["store"]["totalCoins"], 100) << "no coins paid";
    EXPECT_FALSE(end["store"].contains("UnloackedLevelsCount"));
}

} // namespace
