// The level's pictures drawn by code: the glossy buttons, the boards of the pause and result panels, the
// ribbon, plates, catch bar, coin and icons of the heads-up display.
#include "art/LevelSprites.h"

#include "art/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace art {

namespace {

using namespace paint;

// A stroke of half-width inHalf along the circle of inRadius, from inFrom to inTo degrees clockwise from up
// (y down, so clockwise as seen), with round ends.
float Arc(vec2 inP, vec2 inCentre, float inRadius, float inFrom, float inTo, float inHalf)
{
    const vec2 d = inP - inCentre;
    float a = std::atan2(d.x, -d.y) * 180.0f / cPiF;
    while (a < inFrom)
        a += 360.0f;
    if (a <= inTo)
        return std::abs(glm::length(d) - inRadius) - inHalf;
    auto at = [&](float inDeg) {
        const float r = inDeg * cPiF / 180.0f;
        return inCentre + inRadius * vec2(std::sin(r), -std::cos(r));
    };
    return std::min(glm::length(inP - at(inFrom)), glm::length(inP - at(inTo))) - inHalf;
}

// A white glossy pill or disc for buttons: tinted by the Image's colour, with a darker rim, a lit top and a
// shaded bottom so it reads as raised. A soft dark lip below lifts it off the sea.
Sprite GlossySprite(const std::string& inName, int inW, int inH)
{
    Painter p(inW, inH);
    const float r = 0.5f * float(std::min(inW, inH)) - 6.0f;
    auto shape = [&](vec2 q) { return RoundBox(q, vec2(6.0f, 4.0f), vec2(float(inW) - 6.0f, float(inH) - 8.0f), r); };
    p.Fill([&](vec2 q) { return shape(q - vec2(0.0f, 4.0f)); }, Rgb(0.0f, 0.0f, 0.0f, 0.45f), 3.0f);
    p.Fill(shape, Rgb(0.55f, 0.55f, 0.55f));
    p.Fill([&](vec2 q) { return shape(q) + 5.0f; },
        [&](vec2 q) { return Shade(Rgb(1.0f, 1.0f, 1.0f), 1.0f - 0.22f * q.y / float(inH)); });
    const float top = 10.0f, mid = 0.45f * float(inH);
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(0.5f * r, top), vec2(float(inW) - 0.5f * r, mid), 0.5f * (mid - top)); },
        Rgb(1.0f, 1.0f, 1.0f, 0.35f), 2.0f);
    return p.Finish(inName);
}

// A board for a panel: a deep blue face inside a gold rope rim, with brass rivets in the corners. Drawn at the
// panel's own aspect, as pictures are stretched to their rect.
Sprite BoardSprite(const std::string& inName, int inW, int inH)
{
    Painter p(inW, inH);
    const vec2 lo(8.0f), hi(float(inW) - 8.0f, float(inH) - 8.0f);
    auto outer = [&](vec2 q) { return RoundBox(q, lo, hi, 34.0f); };
    p.Fill([&](vec2 q) { return outer(q - vec2(0.0f, 3.0f)) - 2.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.5f), 3.0f);
    p.Fill(outer, Rgb(0.45f, 0.30f, 0.08f));
    // The rope: a gold band with a twist every few pixels.
    p.Fill([&](vec2 q) { return std::abs(outer(q) + 8.0f) - 6.0f; },
        [&](vec2 q) {
            const float twist = 0.5f + 0.5f * std::sin((q.x + q.y) * 0.55f);
            return glm::mix(Rgb(0.78f, 0.56f, 0.20f), Rgb(1.0f, 0.86f, 0.45f), twist);
        });
    p.Fill([&](vec2 q) { return outer(q) + 15.0f; },
        [&](vec2 q) { return glm::mix(Rgb(0.13f, 0.30f, 0.52f), Rgb(0.06f, 0.16f, 0.32f), q.y / float(inH)); });
    // A faint wave pattern across the face.
    p.Fill([&](vec2 q) { return outer(q) + 15.0f; },
        [&](vec2 q) { return Rgb(1.0f, 1.0f, 1.0f, 0.035f * (1.0f + std::sin(q.x * 0.05f + 3.0f * std::sin(q.y * 0.04f)))); });
    for (vec2 c : {vec2(30.0f, 30.0f), vec2(float(inW) - 30.0f, 30.0f), vec2(30.0f, float(inH) - 30.0f),
             vec2(float(inW) - 30.0f, float(inH) - 30.0f)}) {
        p.Fill([&](vec2 q) { return Circle(q, c, 7.0f); }, Rgb(0.35f, 0.24f, 0.06f), 1.0f, vec4(c - 10.0f, c + 10.0f));
        p.Fill(
            [&](vec2 q) { return Circle(q, c - vec2(1.0f), 5.0f); }, Rgb(0.98f, 0.82f, 0.42f), 1.0f, vec4(c - 10.0f, c + 10.0f));
    }
    return p.Finish(inName);
}

// The darker well on a board that holds a panel's figures, with a faint light lip along its bottom edge.
Sprite WellSprite()
{
    constexpr int cW = 512, cH = 256;
    Painter p(cW, cH);
    auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 22.0f); };
    p.Fill(shape, Rgb(0.30f, 0.45f, 0.66f));
    p.Fill([&](vec2 q) { return shape(q - vec2(0.0f, -3.0f)) + 3.0f; }, Rgb(0.03f, 0.09f, 0.20f));
    return p.Finish("well");
}

// The title ribbon across the top of a panel: a band with folded tails, pale so an Image's colour tints it.
Sprite RibbonSprite()
{
    constexpr int cW = 512, cH = 128;
    Painter p(cW, cH);
    auto tail = [](vec2 q, float inSide) {
        const float x0 = inSide < 0 ? 8.0f : cW - 8.0f, x1 = inSide < 0 ? 92.0f : cW - 92.0f;
        return Polygon(q, {{x0, 34.4f}, {x1, 34.4f}, {x1, 114.4f}, {x0, 114.4f}, {x0 - inSide * 26.0f, 74.4f}});
    };
    for (float side : {-1.0f, 1.0f}) {
        p.Fill([&](vec2 q) { return tail(q, side); }, Rgb(0.62f, 0.62f, 0.62f));
        p.Fill([&](vec2 q) { return tail(q, side) + 4.0f; }, Rgb(0.80f, 0.80f, 0.80f));
        // The fold where the band passes in front of the tail.
        const float x = side < 0 ? 92.0f : cW - 92.0f;
        p.Fill(
            [&](vec2 q) {
                return Polygon(q, {{x, 96.0f}, {x, 114.0f}, {x - side * 22.0f, 96.0f}});
            },
            Rgb(0.40f, 0.40f, 0.40f));
    }
    auto band = [](vec2 q) { return RoundBox(q, vec2(70.0f, 10.0f), vec2(cW - 70.0f, 96.0f), 10.0f); };
    p.Fill(band, Rgb(0.66f, 0.66f, 0.66f));
    p.Fill(
        [&](vec2 q) { return band(q) + 4.0f; }, [](vec2 q) { return Shade(Rgb(1.0f, 1.0f, 1.0f), 1.04f - 0.2f * q.y / 96.0f); });
    p.Fill(
        [](vec2 q) { return RoundBox(q, vec2(84.0f, 18.0f), vec2(cW - 84.0f, 40.0f), 8.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.4f), 2.0f);
    return p.Finish("ribbon");
}

// A dark plate for the timer, the catch and the message line; the scene makes it see-through with its colour.
Sprite PlateSprite(const std::string& inName, int inW, int inH, vec4 inEdge)
{
    Painter p(inW, inH);
    auto shape
        = [&](vec2 q) { return RoundBox(q, vec2(3.0f), vec2(float(inW) - 3.0f, float(inH) - 3.0f), 0.5f * float(inH) - 3.0f); };
    p.Fill(shape, inEdge);
    p.Fill([&](vec2 q) { return shape(q) + 4.0f; },
        [&](vec2 q) { return glm::mix(Rgb(0.07f, 0.16f, 0.30f), Rgb(0.02f, 0.07f, 0.16f), q.y / float(inH)); });
    return p.Finish(inName);
}

// The catch bar: a dark track, and the fill drawn over it (an Image's fill cuts it from the right).
Sprite BarSprite(const std::string& inName, bool inFill)
{
    constexpr int cW = 384, cH = 40;
    Painter p(cW, cH);
    auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 18.0f); };
    if (inFill) {
        p.Fill([&](vec2 q) { return shape(q) + 4.0f; },
            [](vec2 q) { return glm::mix(Rgb(0.55f, 0.95f, 0.35f), Rgb(0.12f, 0.58f, 0.16f), q.y / float(cH)); });
        p.Fill(
            [](vec2 q) { return RoundBox(q, vec2(12.0f, 8.0f), vec2(cW - 12.0f, 15.0f), 3.5f); }, Rgb(1.0f, 1.0f, 1.0f, 0.45f));
    } else {
        p.Fill(shape, Rgb(0.85f, 0.88f, 0.92f));
        p.Fill([&](vec2 q) { return shape(q) + 3.0f; }, Rgb(0.03f, 0.06f, 0.12f));
    }
    return p.Finish(inName);
}

// A gold coin, face-on, with a raised rim and a star struck in the middle.
Sprite CoinSprite()
{
    constexpr int cSize = 128;
    const vec2 c(64.0f);
    Painter p(cSize, cSize);
    p.Fill([&](vec2 q) { return Circle(q, c, 58.0f); }, Rgb(0.62f, 0.40f, 0.05f));
    p.Fill([&](vec2 q) { return Circle(q, c, 53.0f); },
        [&](vec2 q) { return glm::mix(Rgb(1.0f, 0.90f, 0.45f), Rgb(0.90f, 0.62f, 0.10f), q.y / 128.0f); });
    p.Fill([&](vec2 q) { return Ring(q, c, 40.0f, 44.0f); }, Rgb(0.72f, 0.48f, 0.08f));
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * cPiF / 5.0f, r = i % 2 == 0 ? 30.0f : 13.0f;
        star.push_back(c + r * vec2(std::sin(a), -std::cos(a)));
    }
    p.Fill(
        [&](vec2 q) {
            return Polygon(q, {star[0], star[1], star[2], star[3], star[4], star[5], star[6], star[7], star[8], star[9]});
        },
        Rgb(0.80f, 0.54f, 0.08f));
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(30.0f, 16.0f), vec2(62.0f, 26.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.5f), 2.0f);
    return p.Finish("coin");
}

// White pictograms for the buttons (the button's own colour shows round them). Each is a distance function on
// a 128 × 128 picture, drawn with a thin dark outline so it stays crisp on any tint.
Sprite IconSprite(const std::string& inName, const std::function<float(vec2)>& inShape)
{
    constexpr int cSize = 128;
    Painter p(cSize, cSize);
    p.Fill([&](vec2 q) { return inShape(q) - 3.0f; }, Rgb(0.05f, 0.10f, 0.20f, 0.55f));
    p.Fill(inShape, Rgb(1.0f, 1.0f, 1.0f));
    return p.Finish(inName);
}

float AnchorShape(vec2 q)
{
    const float ring = Ring(q, vec2(64.0f, 22.0f), 7.0f, 15.0f);
    const float shank = RoundBox(q, vec2(59.0f, 34.0f), vec2(69.0f, 106.0f), 4.0f);
    const float stock = RoundBox(q, vec2(38.0f, 42.0f), vec2(90.0f, 51.0f), 4.5f);
    const float arms = Arc(q, vec2(64.0f, 66.0f), 40.0f, 112.0f, 248.0f, 5.5f);
    const float flukes = std::min(Polygon(q, {{14.0f, 66.0f}, {36.0f, 70.0f}, {20.0f, 86.0f}}),
        Polygon(q, {{114.0f, 66.0f}, {92.0f, 70.0f}, {108.0f, 86.0f}}));
    return std::min({ring, shank, stock, arms, flukes});
}

// A loudspeaker's box and cone, facing right (the sound icons).
float SpeakerShape(vec2 q)
{
    const float box = RoundBox(q, vec2(16.0f, 48.0f), vec2(40.0f, 80.0f), 3.0f);
    const float cone = Polygon(q, {{36.0f, 48.0f}, {66.0f, 22.0f}, {66.0f, 106.0f}, {36.0f, 80.0f}}) - 2.0f;
    return std::min(box, cone);
}

} // namespace

std::vector<Sprite> LevelSprites()
{
    std::vector<Sprite> s;
    s.push_back(GlossySprite("pill", 320, 112));
    s.push_back(GlossySprite("round", 160, 164));
    s.push_back(BoardSprite("board_pause", 480, 384));
    s.push_back(BoardSprite("board_complete", 512, 360));
    s.push_back(BoardSprite("board_fail", 480, 320));
    s.push_back(RibbonSprite());
    s.push_back(WellSprite());
    s.push_back(PlateSprite("plate", 384, 96, Rgb(0.85f, 0.90f, 0.98f)));
    s.push_back(PlateSprite("banner", 512, 96, Rgb(1.0f, 0.80f, 0.30f)));
    s.push_back(BarSprite("bar_track", false));
    s.push_back(BarSprite("bar_fill", true));
    s.push_back(CoinSprite());
    s.push_back(IconSprite("icon_pause", [](vec2 q) {
        return std::min(RoundBox(q, vec2(34.0f, 26.0f), vec2(56.0f, 102.0f), 6.0f),
            RoundBox(q, vec2(72.0f, 26.0f), vec2(94.0f, 102.0f), 6.0f));
    }));
    s.push_back(IconSprite("icon_play", [](vec2 q) {
        return Polygon(q, {{40.0f, 24.0f}, {104.0f, 64.0f}, {40.0f, 104.0f}}) - 4.0f;
    }));
    s.push_back(IconSprite("icon_next", [](vec2 q) {
        return std::min(Polygon(q, {{24.0f, 22.0f}, {66.0f, 64.0f}, {24.0f, 106.0f}}),
                   Polygon(q, {{62.0f, 22.0f}, {104.0f, 64.0f}, {62.0f, 106.0f}}))
            - 3.0f;
    }));
    s.push_back(IconSprite("icon_retry", [](vec2 q) {
        return std::min(
            Arc(q, vec2(64.0f), 36.0f, 60.0f, 340.0f, 8.0f), Polygon(q, {{62.0f, 8.0f}, {94.0f, 30.0f}, {60.0f, 50.0f}}) - 2.0f);
    }));
    s.push_back(IconSprite("icon_home", [](vec2 q) {
        const float roof = Polygon(q, {{64.0f, 14.0f}, {116.0f, 62.0f}, {12.0f, 62.0f}}) - 2.0f;
        const float walls = RoundBox(q, vec2(28.0f, 52.0f), vec2(100.0f, 110.0f), 4.0f);
        const float door = RoundBox(q, vec2(54.0f, 76.0f), vec2(74.0f, 112.0f), 3.0f);
        return std::max(std::min(roof, walls), -door);
    }));
    s.push_back(IconSprite("icon_sound", [](vec2 q) {
        const float waves = std::min(
            Arc(q, vec2(66.0f, 64.0f), 20.0f, 45.0f, 135.0f, 5.0f), Arc(q, vec2(66.0f, 64.0f), 38.0f, 45.0f, 135.0f, 5.0f));
        return std::min(SpeakerShape(q), waves);
    }));
    // The same speaker with a cross where the waves were: all sound is off.
    s.push_back(IconSprite("icon_sound_off", [](vec2 q) {
        const float cross = std::min(
            Segment(q, vec2(80.0f, 46.0f), vec2(114.0f, 82.0f), 6.0f), Segment(q, vec2(114.0f, 46.0f), vec2(80.0f, 82.0f), 6.0f));
        return std::min(SpeakerShape(q), cross);
    }));
    s.push_back(IconSprite("icon_horn", [](vec2 q) {
        const float bell = Polygon(q, {{30.0f, 54.0f}, {84.0f, 26.0f}, {84.0f, 102.0f}, {30.0f, 74.0f}}) - 3.0f;
        const float mouth = RoundBox(q, vec2(14.0f, 55.0f), vec2(34.0f, 73.0f), 4.0f);
        const float rim = RoundBox(q, vec2(82.0f, 22.0f), vec2(92.0f, 106.0f), 4.0f);
        const float blast = std::min(Segment(q, vec2(102.0f, 42.0f), vec2(118.0f, 32.0f), 4.0f),
            Segment(q, vec2(102.0f, 86.0f), vec2(118.0f, 96.0f), 4.0f));
        return std::min({bell, mouth, rim, blast, Segment(q, vec2(104.0f, 64.0f), vec2(122.0f, 64.0f), 4.0f)});
    }));
    s.push_back(IconSprite("icon_anchor", &AnchorShape));
    s.push_back(IconSprite("icon_close", [](vec2 q) {
        return std::min(Segment(q, vec2(32.0f), vec2(96.0f), 10.0f), Segment(q, vec2(96.0f, 32.0f), vec2(32.0f, 96.0f), 10.0f));
    }));
    s.push_back(IconSprite("icon_fish", [](vec2 q) {
        const vec2 d = (q - vec2(56.0f, 64.0f)) / vec2(42.0f, 26.0f);
        const float body = (glm::length(d) - 1.0f) * 26.0f;
        const float tail = Polygon(q, {{88.0f, 64.0f}, {120.0f, 36.0f}, {114.0f, 64.0f}, {120.0f, 92.0f}});
        const float eye = Circle(q, vec2(34.0f, 58.0f), 5.0f);
        return std::max(std::min(body, tail), -eye);
    }));
    s.push_back(IconSprite("icon_clock", [](vec2 q) {
        const float face = Ring(q, vec2(64.0f), 38.0f, 50.0f);
        const float hands
            = std::min(Segment(q, vec2(64.0f), vec2(64.0f, 34.0f), 5.0f), Segment(q, vec2(64.0f), vec2(86.0f, 72.0f), 5.0f));
        return std::min(face, hands);
    }));
    return s;
}

Sprite PanelBoardSprite(const std::string& inName, int inW, int inH) { return BoardSprite(inName, inW, inH); }

Sprite PictogramSprite(const std::string& inName, const std::function<float(glm::vec2)>& inShape)
{
    return IconSprite(inName, inShape);
}

} // namespace art
