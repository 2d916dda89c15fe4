// Menu pictures: pictograms in the level icons' style, level tiles, the play button's light, panel boards.
#include "art/MenuSprites.h"

#include "art/LevelSprites.h"
#include "art/SpritePainter.h"
#include "platform/anim/AnimLibrary.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

using namespace paint;

// Angle of q about c in degrees, 0 straight up, clockwise as seen (y down), in [0, 360).
float Bearing(vec2 inQ, vec2 inC)
{
    const vec2 d = inQ - inC;
    const float a = std::atan2(d.x, -d.y) * 180.0f / cPiF;
    return a < 0.0f ? a + 360.0f : a;
}

// Signed distance to a triangle (vertices in either winding), exact outside and inside.
float Triangle(vec2 inP, vec2 inA, vec2 inB, vec2 inC)
{
    const float edges = std::min({Segment(inP, inA, inB, 0.0f), Segment(inP, inB, inC, 0.0f), Segment(inP, inC, inA, 0.0f)});
    auto side = [&](vec2 a, vec2 b) { return (b.x - a.x) * (inP.y - a.y) - (b.y - a.y) * (inP.x - a.x); };
    const float s1 = side(inA, inB), s2 = side(inB, inC), s3 = side(inC, inA);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -edges : edges;
}

float HeartShape(vec2 q)
{
    const float lobes = std::min(Circle(q, vec2(45.0f, 50.0f), 22.0f), Circle(q, vec2(83.0f, 50.0f), 22.0f));
    const float point = Triangle(q, vec2(25.0f, 58.0f), vec2(103.0f, 58.0f), vec2(64.0f, 104.0f));
    return SmoothUnion(lobes, point, 8.0f);
}

float GearShape(vec2 q)
{
    const vec2 c(64.0f);
    const float r = glm::length(q - c);
    // Eight teeth: the outline swings between the root and the tip radius, squared off by the clamp.
    const float tooth = std::clamp(2.2f * std::cos(Bearing(q, c) * 8.0f * cPiF / 180.0f), -1.0f, 1.0f);
    const float outer = r - (44.0f + 8.0f * tooth);
    return std::max(outer, -(r - 16.0f));
}

float StarShape(vec2 q)
{
    const vec2 c(64.0f, 68.0f);
    const float a = std::fmod(Bearing(q, c), 72.0f) - 36.0f; // 0 between two points
    const float k = std::abs(a) / 36.0f; // 0 in a notch, 1 at a point
    const float radius = glm::mix(24.0f, 54.0f, k * k);
    return (glm::length(q - c) - radius) * 0.8f;
}

float MoreShape(vec2 q)
{
    float d = 1e9f;
    for (vec2 lo : {vec2(22.0f, 22.0f), vec2(70.0f, 22.0f), vec2(22.0f, 70.0f), vec2(70.0f, 70.0f)})
        d = std::min(d, RoundBox(q, lo, lo + vec2(36.0f), 9.0f));
    return d;
}

float LockShape(vec2 q, vec2 inCentre, float inScale)
{
    const vec2 p = (q - inCentre) / inScale + vec2(64.0f);
    const float body = RoundBox(p, vec2(28.0f, 56.0f), vec2(100.0f, 112.0f), 10.0f);
    const float shackle = std::max(Ring(p, vec2(64.0f, 54.0f), 18.0f, 30.0f), p.y - 60.0f);
    const float hole = std::min(Circle(p, vec2(64.0f, 80.0f), 7.0f), RoundBox(p, vec2(61.0f, 80.0f), vec2(67.0f, 98.0f), 2.0f));
    return std::max(std::min(body, shackle), -hole) * inScale;
}

float PowerShape(vec2 q)
{
    const vec2 c(64.0f, 68.0f);
    const float b = Bearing(q, c);
    const bool gap = b < 35.0f || b > 325.0f;
    const float ring = gap ? 1e9f : Ring(q, c, 30.0f, 42.0f);
    const float ends = std::min(Circle(q, c + 36.0f * vec2(std::sin(0.61f), -std::cos(0.61f)), 6.0f),
        Circle(q, c + 36.0f * vec2(-std::sin(0.61f), -std::cos(0.61f)), 6.0f));
    return std::min({ring, ends, Segment(q, vec2(64.0f, 16.0f), vec2(64.0f, 62.0f), 7.0f)});
}

float ShieldShape(vec2 q)
{
    const float top = RoundBox(q, vec2(26.0f, 16.0f), vec2(102.0f, 70.0f), 10.0f);
    const vec2 d = q - vec2(64.0f, 60.0f);
    const float point = std::max(std::abs(d.x) * 0.8f + d.y * 0.6f - 30.0f, -d.y);
    const float tick = std::min(
        Segment(q, vec2(44.0f, 62.0f), vec2(58.0f, 78.0f), 6.0f), Segment(q, vec2(58.0f, 78.0f), vec2(86.0f, 46.0f), 6.0f));
    return std::max(SmoothUnion(top, point, 4.0f), -tick);
}

float PageShape(vec2 q)
{
    const float sheet = RoundBox(q, vec2(30.0f, 14.0f), vec2(98.0f, 114.0f), 8.0f);
    float lines = 1e9f;
    for (float y : {38.0f, 56.0f, 74.0f, 92.0f})
        lines = std::min(lines, Segment(q, vec2(44.0f, y), vec2(84.0f, y), 4.0f));
    return std::max(sheet, -lines);
}

float BackShape(vec2 q)
{
    // An arrow pointing left: the head's tip at x 18, its base at x 62, and the shaft behind it.
    const float head = std::max((std::abs(q.y - 64.0f) - (q.x - 18.0f) * 0.909f) * 0.74f, q.x - 62.0f);
    return std::min(head, RoundBox(q, vec2(50.0f, 54.0f), vec2(108.0f, 74.0f), 6.0f));
}

// A level button's face: a rounded tile, sea-blue and glossy when open, slate with a padlock when locked.
Sprite LevelTile(const std::string& inName, bool inOpen)
{
    constexpr int cSize = 192;
    Painter p(cSize, cSize);
    auto shape = [](vec2 q) { return RoundBox(q, vec2(8.0f, 6.0f), vec2(cSize - 8.0f, cSize - 12.0f), 34.0f); };
    const vec4 top = inOpen ? Rgb(0.36f, 0.78f, 1.0f) : Rgb(0.46f, 0.50f, 0.56f);
    const vec4 bottom = inOpen ? Rgb(0.08f, 0.38f, 0.78f) : Rgb(0.24f, 0.27f, 0.32f);
    p.Fill([&](vec2 q) { return shape(q - vec2(0.0f, 6.0f)); }, Rgb(0.0f, 0.0f, 0.0f, 0.45f), 4.0f);
    p.Fill(shape, inOpen ? Rgb(1.0f, 0.86f, 0.40f) : Rgb(0.70f, 0.72f, 0.76f));
    p.Fill([&](vec2 q) { return shape(q) + 7.0f; }, [&](vec2 q) { return glm::mix(top, bottom, q.y / float(cSize)); });
    // A lit band across the top half, and for an open level a crest of foam along the bottom.
    p.Fill([](vec2 q) { return RoundBox(q, vec2(28.0f, 18.0f), vec2(cSize - 28.0f, 78.0f), 28.0f); },
        Rgb(1.0f, 1.0f, 1.0f, 0.22f), 2.0f);
    if (inOpen)
        p.Fill([&](vec2 q) { return std::max(shape(q) + 7.0f, 150.0f + 6.0f * std::sin(q.x * 0.09f) - q.y); },
            Rgb(0.85f, 0.96f, 1.0f, 0.45f));
    else {
        const vec2 c(96.0f, 92.0f);
        p.Fill([&](vec2 q) { return LockShape(q, c, 0.8f) - 3.0f; }, Rgb(0.05f, 0.08f, 0.12f, 0.6f));
        p.Fill([&](vec2 q) { return LockShape(q, c, 0.8f); },
            [&](vec2 q) { return glm::mix(Rgb(1.0f, 0.88f, 0.45f), Rgb(0.80f, 0.58f, 0.16f), (q.y - 50.0f) / 90.0f); });
    }
    return p.Finish(inName);
}

// The light behind the play button: eight rays round a disc, solid with soft edges; the Image's colour makes
// it as faint as the scene wants.
Sprite LightRaysSprite()
{
    constexpr int cSize = 256;
    const vec2 c(cSize * 0.5f);
    Painter p(cSize, cSize);
    p.Fill(
        [&](vec2 q) {
            const float r = glm::length(q - c);
            const float off = std::abs(std::fmod(Bearing(q, c) + 22.5f, 45.0f) - 22.5f); // degrees from the nearest ray
            const float half = 3.0f + 13.0f * std::max(0.0f, 1.0f - r / 126.0f);
            const float ray = std::max((off - half) * r * cPiF / 180.0f, r - 124.0f);
            return std::min(ray, Circle(q, c, 40.0f));
        },
        [&](vec2 q) { return glm::mix(Rgb(1.0f, 0.98f, 0.80f), Rgb(1.0f, 0.82f, 0.36f), glm::length(q - c) / 124.0f); });
    return p.Finish("light_rays");
}

} // namespace

std::vector<Sprite> MenuSprites()
{
    std::vector<Sprite> s;
    s.push_back(PictogramSprite("icon_like", &HeartShape));
    s.push_back(PictogramSprite("icon_settings", &GearShape));
    s.push_back(PictogramSprite("icon_star", &StarShape));
    s.push_back(PictogramSprite("icon_more", &MoreShape));
    s.push_back(PictogramSprite("icon_lock", [](vec2 q) { return LockShape(q, vec2(64.0f), 1.0f); }));
    s.push_back(PictogramSprite("icon_power", &PowerShape));
    s.push_back(PictogramSprite("icon_shield", &ShieldShape));
    s.push_back(PictogramSprite("icon_page", &PageShape));
    s.push_back(PictogramSprite("icon_back", &BackShape));
    s.push_back(LevelTile("level_open", true));
    s.push_back(LevelTile("level_locked", false));
    s.push_back(LightRaysSprite());
    // Each board at the aspect of the panel that shows it.
    s.push_back(PanelBoardSprite("board_settings", 460, 450)); // 500 x 490
    s.push_back(PanelBoardSprite("board_exit", 480, 308)); // 500 x 320
    s.push_back(PanelBoardSprite("board_promo", 504, 360)); // 660 x 470
    s.push_back(PanelBoardSprite("board_wide", 512, 96)); // the privacy band, 940 x 176
    s.push_back(PanelBoardSprite("board_levels", 512, 206)); // 820 x 330
    return s;
}

void InstallMenuAnimations()
{
    // The light behind the play button turns half a round each way while it is switched on.
    eng::AnimLibrary::AddClip(
        {"menu.light.turn", {{"", eng::AnimProperty::Rotation, vec3(0.0f), vec3(0.0f, 0.0f, 180.0f), 0.25f}}});
    eng::AnimControllerDesc c;
    c.name = "MenuPlayLight";
    c.states = {{"Turn", "menu.light.turn", ""}};
    c.blendSeconds = 0.1f;
    eng::AnimLibrary::AddController(c);
}

} // namespace art
