// Radar pictures: a dark plate with a round window over the mini-map, faint range rings, a compass card with
// its N, the boat's arrow, and markers that differ in both shape and colour so they read at 20 px.
#include "art/RadarSprites.h"

#include "art/SpritePainter.h"

#include <cmath>

namespace art {

namespace {

using namespace paint;

constexpr int cSize = 256; // the round pictures
constexpr int cMarker = 64; // markers and the boat's arrow, drawn small
const vec4 cOutline = Rgb(0.03f, 0.06f, 0.10f, 0.95f);

// A shape with a dark outline of inWidth pixels round it, so it stands out on sea, land and the dark face.
template <class D> void Outlined(Painter& ioP, D&& inShape, vec4 inColour, float inWidth = 5.0f)
{
    ioP.Fill([&](vec2 q) { return inShape(q) - inWidth; }, cOutline, 1.5f);
    ioP.Fill(inShape, inColour);
}

vec2 Centre(int inSize) { return vec2(0.5f * float(inSize)); }

Sprite FaceSprite()
{
    Painter p(cSize, cSize);
    const vec2 c = Centre(cSize);
    p.Fill([&](vec2 q) { return Circle(q, c, 127.0f); }, Rgb(0.05f, 0.12f, 0.18f));
    return p.Finish("radar_face");
}

// A rounded square plate with a round window; the window's edge is a bright rim the markers sit on.
Sprite BezelSprite()
{
    Painter p(cSize, cSize);
    const vec2 c = Centre(cSize);
    const float window = cRadarWindow * 128.0f;
    auto plate = [&](vec2 q) { return std::max(RoundBox(q, vec2(4.0f), vec2(252.0f), 56.0f), -Circle(q, c, window)); };
    p.Fill([&](vec2 q) { return plate(q - vec2(0.0f, 3.0f)) - 1.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.45f), 4.0f);
    p.Fill(plate, [&](vec2 q) { return Shade(Rgb(0.10f, 0.17f, 0.27f), 1.15f - 0.35f * q.y / float(cSize)); });
    p.Fill([&](vec2 q) { return std::abs(RoundBox(q, vec2(4.0f), vec2(252.0f), 56.0f) + 3.0f) - 1.5f; },
        Rgb(0.55f, 0.66f, 0.78f, 0.8f));
    p.Fill([&](vec2 q) { return Ring(q, c, window - 1.0f, window + 5.0f); }, Rgb(0.80f, 0.88f, 0.95f));
    return p.Finish("radar_bezel");
}

// Rings at half the range, a fainter cross through the centre and ticks every 30 degrees; the display's tint
// makes them see-through.
Sprite RingsSprite()
{
    Painter p(cSize, cSize);
    const vec2 c = Centre(cSize);
    const vec4 line = Rgb(0.85f, 1.0f, 0.95f);
    p.Fill([&](vec2 q) { return std::abs(Circle(q, c, 64.0f)) - 1.2f; }, line);
    p.Fill(
        [&](vec2 q) {
            return std::min(
                Segment(q, vec2(c.x, 14.0f), vec2(c.x, 242.0f), 0.8f), Segment(q, vec2(14.0f, c.y), vec2(242.0f, c.y), 0.8f));
        },
        Rgb(0.85f, 1.0f, 0.95f, 0.6f));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 30.0f * cPiF / 180.0f;
        const vec2 dir(std::sin(a), -std::cos(a));
        p.Fill([&](vec2 q) { return Segment(q, c + dir * 114.0f, c + dir * 124.0f, 1.4f); }, line);
    }
    return p.Finish("radar_rings");
}

// The card turns with the heading: a red pin with a white N at north on the bezel, its point outwards so the
// way north reads at any turn, and white dots at the other three points.
Sprite CompassSprite()
{
    Painter p(cSize, cSize);
    const vec2 c = Centre(cSize);
    const float band = 0.5f * (cRadarWindow * 128.0f + 128.0f) - 1.0f; // middle of the bezel's band
    const vec2 north(c.x, c.y - band + 3.0f);
    auto pin = [&](vec2 q) {
        return std::min(Circle(q, north, 11.0f),
            Polygon(q, {north + vec2(-8.0f, -7.5f), north + vec2(0.0f, -16.5f), north + vec2(8.0f, -7.5f)}));
    };
    p.Fill([&](vec2 q) { return pin(q) - 2.0f; }, Rgb(1.0f, 1.0f, 1.0f, 0.9f));
    p.Fill(pin, Rgb(0.88f, 0.16f, 0.14f));
    // The N: two uprights and a diagonal.
    const float h = 6.5f, w = 5.0f;
    auto letter = [&](vec2 q) {
        const vec2 tl = north + vec2(-w, -h), bl = north + vec2(-w, h), tr = north + vec2(w, -h), br = north + vec2(w, h);
        return std::min({Segment(q, tl, bl, 1.7f), Segment(q, tr, br, 1.7f), Segment(q, tl, br, 1.7f)});
    };
    p.Fill(letter, Rgb(1.0f, 1.0f, 1.0f));
    for (int i = 1; i < 4; ++i) {
        const float a = float(i) * 0.5f * cPiF;
        const vec2 at = c + band * vec2(std::sin(a), -std::cos(a));
        p.Fill([&](vec2 q) { return Circle(q, at, 4.5f); }, Rgb(0.92f, 0.96f, 1.0f, 0.9f));
    }
    return p.Finish("radar_compass");
}

// The player's boat in the centre: a bright arrowhead with a notch at the stern, pointing the way it goes.
Sprite BoatMarkSprite()
{
    Painter p(cMarker, cMarker);
    auto arrow = [](vec2 q) { return Polygon(q, {{32, 6}, {52, 56}, {32, 45}, {12, 56}}); };
    Outlined(p, arrow, Rgb(1.0f, 0.86f, 0.25f), 4.0f);
    return p.Finish("radar_boat");
}

// A fishing spot: a green disc with a white ring and centre, like a target.
Sprite SpotSprite()
{
    Painter p(cMarker, cMarker);
    const vec2 c = Centre(cMarker);
    Outlined(
        p, [&](vec2 q) { return Circle(q, c, 23.0f); }, Rgb(0.20f, 0.85f, 0.30f));
    p.Fill([&](vec2 q) { return Ring(q, c, 11.0f, 16.0f); }, Rgb(1.0f, 1.0f, 1.0f));
    p.Fill([&](vec2 q) { return Circle(q, c, 5.0f); }, Rgb(1.0f, 1.0f, 1.0f));
    return p.Finish("marker_spot");
}

// A shark: a red fin, swept back, on a short white wave line.
Sprite SharkSprite()
{
    Painter p(cMarker, cMarker);
    auto fin = [](vec2 q) { return Polygon(q, {{8, 50}, {22, 30}, {42, 7}, {40, 30}, {56, 50}}); };
    Outlined(p, fin, Rgb(0.95f, 0.20f, 0.18f));
    p.Fill([](vec2 q) { return Segment(q, vec2(8.0f, 53.0f), vec2(56.0f, 53.0f), 2.6f); }, Rgb(1.0f, 1.0f, 1.0f));
    return p.Finish("marker_shark");
}

// An obstacle: a grey hazard diamond with a dark core, like a rock awash.
Sprite ObstacleSprite()
{
    Painter p(cMarker, cMarker);
    auto diamond = [](vec2 q) { return Polygon(q, {{32, 8}, {56, 32}, {32, 56}, {8, 32}}); };
    Outlined(p, diamond, Rgb(0.80f, 0.78f, 0.74f));
    p.Fill([](vec2 q) { return Polygon(q, {{32, 22}, {42, 32}, {32, 42}, {22, 32}}); }, Rgb(0.30f, 0.28f, 0.26f));
    return p.Finish("marker_obstacle");
}

// The end point: a gold five-pointed star.
Sprite EndSprite()
{
    Painter p(cMarker, cMarker);
    const vec2 c = Centre(cMarker) + vec2(0.0f, 2.0f);
    auto point = [&](int i, float r) {
        const float a = float(i) * cPiF / 5.0f;
        return c + r * vec2(std::sin(a), -std::cos(a));
    };
    auto star = [&](vec2 q) {
        return Polygon(q,
            {point(0, 27), point(1, 11), point(2, 27), point(3, 11), point(4, 27), point(5, 11), point(6, 27), point(7, 11),
                point(8, 27), point(9, 11)});
    };
    Outlined(p, star, Rgb(1.0f, 0.80f, 0.15f));
    return p.Finish("marker_end");
}

// For tracked objects with no picture of their own: a plain white dot.
Sprite DefaultMarkerSprite()
{
    Painter p(cMarker, cMarker);
    const vec2 c = Centre(cMarker);
    Outlined(
        p, [&](vec2 q) { return Circle(q, c, 14.0f); }, Rgb(0.95f, 0.97f, 1.0f));
    return p.Finish("marker_default");
}

} // namespace

std::vector<Sprite> RadarSprites()
{
    return {FaceSprite(), BezelSprite(), RingsSprite(), CompassSprite(), BoatMarkSprite(), SpotSprite(), SharkSprite(),
        ObstacleSprite(), EndSprite(), DefaultMarkerSprite()};
}

} // namespace art
