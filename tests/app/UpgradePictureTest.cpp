// The boat selection as the player sees it, drawn headless through the offscreen driver at 1280x720 (at 20
// frames a second, as every frame is drawn in software): the owned first boat with PLAY and no padlock, a boat
// not owned with the padlock and BUY, the not-enough-coins panel slid in, and the rating popup over the dimmed
// screen on the second visit.
#include "GameRun.h"
#include "PngRead.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Region {
    int x, y, w, h; // y from the bottom
};

// Where the scene puts things at the canvas's reference size (canvas units are pixels).
const Region cButton{560, 70, 170, 50}; // BUY or PLAY, right of its icon
const Region cLock{618, 300, 44, 40}; // the padlock, in the middle of its disc
const Region cRibbon{470, 452, 340, 14}; // the not-enough-coins panel's ribbon, above its title
const Region cTop{300, 560, 680, 40}; // the sky between the top plates, and behind a popup's dimming

bool Orange(glm::ivec3 c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90; }
bool Green(glm::ivec3 c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool White(glm::ivec3 c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Red(glm::ivec3 c) { return c.r > 170 && c.g < 110 && c.b < 100; }

double Share(const Picture& inPicture, const Region& inRegion, bool (*inTest)(glm::ivec3))
{
    return double(inPicture.Count(inRegion.x, inRegion.y, inRegion.w, inRegion.h, inTest)) / double(inRegion.w * inRegion.h);
}

double Brightness(const Picture& inPicture, const Region& inRegion)
{
    double sum = 0.0;
    for (int y = inRegion.y; y < inRegion.y + inRegion.h; ++y)
        for (int x = inRegion.x; x < inRegion.x + inRegion.w; ++x) {
            const glm::ivec3 c = inPicture.At(x, y);
            sum += c.r + c.g + c.b;
        }
    return sum / (3.0 * inRegion.w * inRegion.h);
}

Picture Read(const fs::path& inPath)
{
    Picture p;
    EXPECT_TRUE(ReadPng(inPath.string(), p)) << inPath;
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    return p;
}

} // namespace

TEST(UpgradePictureTest, OwnedAndLockedBoatsTheNotEnoughCoinsPanelAndTheRatingPopup)
{
    GameRun run;
    const auto shot = [&](const char* inName) { return (run.Dir() / inName).string(); };
    // The panel is in from 2.45 s after the purchase's press until 2.65 s after it.
    const fs::path script = run.Write("shots.json",
        R"([
        {"at": 3.0, "screenshot": ")"
            + shot("owned.png") + R"("},
        {"at": 3.1, "click": "BTN_RIGHT_ARROW"},
        {"at": 5.5, "screenshot": ")"
            + shot("locked.png") + R"("},
        {"at": 5.6, "click": "BTN_BUY"},
        {"at": 7.9, "screenshot": ")"
            + shot("nec.png") + R"("},
        {"at": 8.0, "quit": true}
    ])");
    RunResult r = run.RunHeadless({"--scene", "Upgrade", "--fps", "20", "--script", script.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture owned = Read(shot("owned.png"));
    const Picture locked = Read(shot("locked.png"));
    const Picture nec = Read(shot("nec.png"));
    if (owned.width != 1280 || locked.width != 1280 || nec.width != 1280)
        return;

    EXPECT_GT(Share(owned, cButton, Green), 0.5) << "PLAY";
    EXPECT_LT(Share(owned, cLock, White), 0.05) << "no padlock on an owned boat";
    EXPECT_GT(Share(locked, cButton, Orange), 0.5) << "BUY";
    EXPECT_GT(Share(locked, cLock, White), 0.4) << "the padlock";
    EXPECT_LT(Share(locked, cRibbon, Red), 0.1) << "the panel waits above the screen";
    EXPECT_GT(Share(nec, cRibbon, Red), 0.6) << "the not-enough-coins panel is in";

    // The second visit asks for a rating: the popup dims everything round it.
    const fs::path again = run.Write("again.json",
        R"([
        {"at": 3.0, "screenshot": ")"
            + shot("rate.png") + R"("},
        {"at": 3.1, "quit": true}
    ])");
    RunResult second = run.RunHeadless({"--scene", "Upgrade", "--fps", "20", "--script", again.string()});
    ASSERT_EQ(second.status, 0) << second.err;
    const Picture rate = Read(shot("rate.png"));
    if (rate.width != 1280)
        return;
    EXPECT_LT(Brightness(rate, cTop), 0.75 * Brightness(owned, cTop)) << "dimmed behind the popup";
    EXPECT_GT(Share(rate, Region{650, 200, 150, 50}, Green), 0.5) << "the popup's RATE button";
}
