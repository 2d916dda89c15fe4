// The UI pictures: each one the scenes name exists at its size, is clear outside its shape and solid inside,
// has soft edges, carries no dark fringe into its transparent pixels, and the wheel shows which way is up.
#include "art/Sprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace art {
namespace {

const std::vector<Sprite>& Sprites()
{
    static const std::vector<Sprite> sprites = BuildSprites();
    return sprites;
}

const Sprite* Find(const std::string& inName)
{
    for (const Sprite& s : Sprites())
        if (s.name == inName)
            return &s;
    return nullptr;
}

struct Expected {
    const char* name;
    int width;
    int height;
    glm::ivec2 solid; // a pixel well inside the shape
};

// Sizes keep the aspect of the rects the scenes give them (wheel 300×300, track 110×320, knob 140×70).
// One entry a line, however long the table grows.
// clang-format off
const Expected cExpected[] = {
    {"wheel", 512, 512, {256 + 158, 256}}, // on the rim
    {"throttle_track", 176, 512, {88, 150}}, // in the slot
    {"throttle_knob", 256, 128, {128, 64}}, // the middle line
    {"button", 256, 128, {128, 64}},
    {"panel", 256, 256, {128, 128}},
    {"circle", 256, 256, {128, 128}},
    {"spinner", 256, 256, {128, 128 - 96}}, // the leading dot, at the top
    // The level's controls and panels, each at the aspect of its rect in the heads-up display.
    {"pill", 320, 112, {160, 54}},
    {"round", 160, 164, {80, 80}},
    {"board_pause", 480, 384, {240, 192}}, // 560 x 448
    {"board_complete", 512, 360, {256, 180}}, // 640 x 450
    {"board_fail", 480, 320, {240, 160}}, // 600 x 400
    {"ribbon", 512, 128, {256, 50}},
    {"well", 512, 256, {256, 128}},
    {"plate", 384, 96, {192, 48}},
    {"banner", 512, 96, {256, 48}},
    {"bar_track", 384, 40, {192, 20}},
    {"bar_fill", 384, 40, {192, 20}},
    {"coin", 128, 128, {64, 64}},
    {"icon_pause", 128, 128, {45, 64}},
    {"icon_play", 128, 128, {60, 64}},
    {"icon_next", 128, 128, {80, 64}},
    {"icon_retry", 128, 128, {64, 100}},
    {"icon_home", 128, 128, {40, 70}},
    {"icon_sound", 128, 128, {28, 64}},
    {"icon_sound_off", 128, 128, {97, 64}}, // the cross's middle
    {"icon_horn", 128, 128, {60, 64}},
    {"icon_anchor", 128, 128, {64, 70}},
    {"icon_close", 128, 128, {64, 64}},
    {"icon_fish", 128, 128, {56, 70}},
    {"icon_clock", 128, 128, {64, 20}},
    // The menu screens' pictures.
    {"icon_like", 128, 128, {64, 70}},
    {"icon_settings", 128, 128, {64, 30}}, // on the ring, clear of the hole
    {"icon_star", 128, 128, {64, 68}},
    {"icon_more", 128, 128, {40, 40}},
    {"icon_lock", 128, 128, {40, 100}},
    {"icon_power", 128, 128, {64, 40}}, // the stroke
    {"icon_shield", 128, 128, {40, 40}},
    {"icon_page", 128, 128, {36, 100}},
    {"icon_back", 128, 128, {80, 64}},
    {"level_open", 192, 192, {96, 96}},
    {"level_locked", 192, 192, {96, 100}}, // the padlock
    {"light_rays", 256, 256, {128, 128}},
    {"board_settings", 460, 450, {230, 225}},
    {"board_exit", 480, 308, {240, 154}},
    {"board_promo", 504, 360, {252, 180}},
    {"board_wide", 512, 96, {256, 48}},
    {"board_levels", 512, 206, {256, 103}},
    // The radar: its round pictures at the size of the bezel, the boat's mark and the markers drawn small.
    {"radar_face", 256, 256, {128, 128}},
    {"radar_bezel", 256, 256, {128, 13}}, // the plate above the window
    {"radar_rings", 256, 256, {128, 9}}, // the tick at the top
    {"radar_compass", 256, 256, {128, 18}}, // the N
    {"radar_boat", 64, 64, {32, 35}},
    {"marker_spot", 64, 64, {32, 32}},
    {"marker_shark", 64, 64, {32, 42}},
    {"marker_obstacle", 64, 64, {32, 32}},
    {"marker_end", 64, 64, {32, 34}},
    {"marker_default", 64, 64, {32, 32}},
    // The boat selection's pictograms.
    {"icon_plus", 128, 128, {64, 64}}, // the cross's middle
    {"icon_share", 128, 128, {36, 64}}, // the left dot
    {"icon_gift", 128, 128, {40, 90}}, // the box, beside the ribbon
};
// clang-format on

TEST(Sprites, EachNameOnceAtItsSizeClearOutsideSolidInside)
{
    std::set<std::string> names;
    for (const Sprite& s : Sprites()) {
        EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
        EXPECT_EQ(s.rgba.size(), size_t(s.width) * size_t(s.height) * 4) << s.name;
    }
    EXPECT_EQ(names.size(), std::size(cExpected));
    for (const Expected& e : cExpected) {
        SCOPED_TRACE(e.name);
        const Sprite* s = Find(e.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, e.width);
        EXPECT_EQ(s->height, e.height);
        EXPECT_LE(s->width, 512);
        EXPECT_LE(s->height, 512);
        for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(s->width - 1, 0), glm::ivec2(0, s->height - 1),
                 glm::ivec2(s->width - 1, s->height - 1)})
            EXPECT_EQ(s->At(corner.x, corner.y).a, 0.0f) << "corner " << corner.x << "," << corner.y;
        EXPECT_EQ(s->At(e.solid.x, e.solid.y).a, 1.0f);
    }
}

// Along a staircase down the diagonal from the top-left corner (a rounded corner or a curve in every picture;
// half-pixel steps across it), alpha rises from clear to solid through in-between values within a few pixels:
// smooth but not blurred.
TEST(Sprites, EdgesAreAntiAliased)
{
    for (const Sprite& s : Sprites()) {
        SCOPED_TRACE(s.name);
        int firstSeen = -1, firstSolid = -1, between = 0;
        // Down the diagonal from the top-left corner; the spinner's dots and the radar's rings and compass card
        // lie off it, so down the middle.
        const bool middle = s.name == "spinner" || s.name == "radar_rings" || s.name == "radar_compass";
        for (int i = 0; i < std::min(s.width, s.height) && firstSolid < 0; ++i) {
            const float a = middle ? s.At(s.width / 2, i / 2).a : s.At((i + 1) / 2, i / 2).a;
            if (a > 0.02f && firstSeen < 0)
                firstSeen = i;
            if (a > 0.98f)
                firstSolid = i;
            else if (a > 0.02f)
                ++between;
        }
        ASSERT_GE(firstSeen, 0) << "no shape on the diagonal";
        ASSERT_GE(firstSolid, 0) << "never solid on the diagonal";
        EXPECT_GE(between, 1) << "hard edge";
        EXPECT_LE(firstSolid - firstSeen, 12) << "blurred edge"; // staircase steps: about 0.7 px each
    }
}

// Filtering mixes a transparent pixel's colour into the edge, so clear pixels must carry the shape's colour.
TEST(Sprites, ClearPixelsCarryTheColourOfTheShapeBesideThem)
{
    const Sprite* circle = Find("circle");
    ASSERT_NE(circle, nullptr);
    const glm::vec4 corner = circle->At(0, 0);
    EXPECT_EQ(corner.a, 0.0f);
    EXPECT_GT(std::min({corner.r, corner.g, corner.b}), 0.95f) << "a white disc's surroundings are white, not black";

    const Sprite* knob = Find("throttle_knob");
    ASSERT_NE(knob, nullptr);
    int x = 0;
    while (x < knob->width / 2 && knob->At(x, 64).a == 0.0f)
        ++x;
    ASSERT_GT(x, 0);
    const glm::vec4 outside = knob->At(0, 64), edge = knob->At(x, 64);
    EXPECT_LT(glm::length(glm::vec3(outside) - glm::vec3(edge)), 0.05f) << "the colour of the nearest painted pixel";
}

// Seen face-on, only the top handle is red, so a turn of the wheel is plain to see; the rest are wood.
TEST(Sprites, WheelMarksItsTopHandle)
{
    const Sprite* wheel = Find("wheel");
    ASSERT_NE(wheel, nullptr);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("handle " + std::to_string(k));
        const float angle = float(k) * 3.14159265f / 4.0f;
        const int x = int(std::lround(256.0f + 206.0f * std::sin(angle)));
        const int y = int(std::lround(256.0f - 206.0f * std::cos(angle)));
        const glm::vec4 c = wheel->At(x, y);
        ASSERT_EQ(c.a, 1.0f);
        if (k == 0)
            EXPECT_GT(c.r - c.g, 0.4f) << "red";
        else
            EXPECT_TRUE(c.r > c.g && c.g > c.b && c.r - c.g < 0.3f) << "wood: " << c.r << " " << c.g << " " << c.b;
    }
    const glm::vec4 hub = wheel->At(256 + 20, 256);
    EXPECT_LT(std::abs(hub.r - hub.b), 0.1f) << "a grey metal hub";
}

// The track's zero line runs across its middle; the knob's white line across its own, where it points.
TEST(Sprites, ThrottleMarksZeroAndTheKnobsMiddle)
{
    const Sprite* track = Find("throttle_track");
    const Sprite* knob = Find("throttle_knob");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(knob, nullptr);
    const glm::vec4 zero = track->At(30, track->height / 2), beside = track->At(30, track->height / 2 + 32);
    EXPECT_TRUE(zero.r > 0.9f && zero.g > 0.7f && zero.b < 0.4f) << "yellow zero line";
    EXPECT_LT(beside.r, 0.4f) << "dark plate beside it";
    const glm::vec4 middle = knob->At(knob->width / 2, knob->height / 2), grip = knob->At(knob->width / 2, 36);
    EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 0.95f);
    EXPECT_GT(grip.r - grip.g, 0.3f) << "red grip";
}

// Buttons and panels are white or grey, so an Image's colour tints them to any hue; their borders are darker.
TEST(Sprites, PlainShapesAreGreyForTinting)
{
    for (const char* name : {"button", "panel", "circle"}) {
        SCOPED_TRACE(name);
        const Sprite* s = Find(name);
        ASSERT_NE(s, nullptr);
        for (int x = 0; x < s->width; x += 7) {
            const glm::vec4 c = s->At(x, s->height / 2);
            EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.03f) << "x " << x;
        }
        const glm::vec4 centre = s->At(s->width / 2, s->height / 2);
        EXPECT_GT(centre.r, 0.95f);
    }
    for (const char* name : {"button", "panel"}) {
        const Sprite* s = Find(name);
        EXPECT_LT(s->At(4, s->height / 2).r, s->At(s->width / 2, s->height / 2).r - 0.2f) << name << ": border darker";
    }
}

} // namespace
} // namespace art
