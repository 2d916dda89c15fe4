// The UI's own pictures drawn by code (wheel, throttle, plain shapes, spinner), joined by the level's, and
// their registration with the renderer.
#include "art/Sprites.h"

#include "art/LevelSprites.h"
#include "art/MenuSprites.h"
#include "art/RadarSprites.h"
#include "art/UpgradeSprites.h"
#include "art/SpritePainter.h"

#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace art {

namespace {

using namespace paint;

// The steering wheel, face-on: eight turned handles out past a wooden rim, spokes to a metal hub. The top
// handle is red and the rim carries a red mark there, so a turn shows at a glance.
Sprite WheelSprite()
{
    constexpr int cSize = 512;
    const vec2 c(cSize * 0.5f);
    constexpr int cSpokes = 8;
    constexpr float cRimIn = 141.0f, cRimOut = 176.0f, cTip = 248.0f, cHub = 50.0f;
    const vec4 wood = Rgb(0.60f, 0.38f, 0.19f), woodLight = Rgb(0.72f, 0.50f, 0.27f), woodDark = Rgb(0.20f, 0.11f, 0.05f);
    const vec4 brass = Rgb(0.88f, 0.70f, 0.30f), marker = Rgb(0.86f, 0.16f, 0.10f);
    const vec4 metal = Rgb(0.72f, 0.74f, 0.78f), metalDark = Rgb(0.30f, 0.32f, 0.36f);

    // Radial distance u and side distance v of p in the frame of spoke k (spoke 0 points up).
    vec2 dirs[cSpokes];
    for (int k = 0; k < cSpokes; ++k) {
        const float a = float(k) * 2.0f * cPiF / float(cSpokes);
        dirs[k] = vec2(std::sin(a), -std::cos(a));
    }
    auto spokeFrame = [&](vec2 inP, int inK) {
        const vec2 d = inP - c, dir = dirs[inK];
        return vec2(glm::dot(d, dir), std::abs(dir.x * d.y - dir.y * d.x));
    };
    // Spokes are 45 degrees apart, so near any bar the nearest spoke is the only one that counts.
    auto nearest = [c](vec2 inP) {
        const float a = std::atan2(inP.x - c.x, c.y - inP.y);
        return (int(std::lround(a / (2.0f * cPiF / float(cSpokes)))) + cSpokes) % cSpokes;
    };
    // A turned handle: a neck from the rim, a bulb, a narrower waist and a round knob at the tip.
    auto handleWidth = [](float inU) {
        const float keys[][2]
            = {{cRimOut - 6.0f, 10.0f}, {cRimOut + 6.0f, 9.0f}, {206.0f, 16.0f}, {226.0f, 10.0f}, {cTip, 10.0f}};
        for (size_t i = 0; i + 1 < std::size(keys); ++i)
            if (inU <= keys[i + 1][0]) {
                const float t = std::clamp((inU - keys[i][0]) / (keys[i + 1][0] - keys[i][0]), 0.0f, 1.0f);
                const float s = 0.5f - 0.5f * std::cos(t * cPiF);
                return glm::mix(keys[i][1], keys[i + 1][1], s);
            }
        return keys[std::size(keys) - 1][1];
    };
    auto handle = [&](vec2 inP, int inK) {
        const vec2 f = spokeFrame(inP, inK);
        // The side slope stays small, so |v| - width is close to a true distance.
        const float body = std::max(f.y - handleWidth(f.x), std::max(cRimOut - 8.0f - f.x, f.x - 236.0f));
        return SmoothUnion(body, glm::length(f - vec2(236.0f, 0.0f)) - 12.5f, 4.0f);
    };
    auto spoke = [&](vec2 inP, int inK) {
        const vec2 f = spokeFrame(inP, inK);
        const float width = glm::mix(11.0f, 7.5f, std::clamp((f.x - cHub) / (cRimIn - cHub), 0.0f, 1.0f));
        return std::max(f.y - width, std::max(cHub - 10.0f - f.x, f.x - (cRimOut - 4.0f)));
    };
    auto bars = [&](vec2 inP) {
        const int k = nearest(inP);
        return std::min(handle(inP, k), spoke(inP, k));
    };
    auto silhouette = [&](vec2 inP) { return std::min({bars(inP), Ring(inP, c, cRimIn, cRimOut), Circle(inP, c, cHub)}); };
    // Wood lit along its middle: lighter at the axis of a bar, darker toward its edges.
    auto barWood = [&](vec4 inBase) {
        return [&, inBase](vec2 inP) {
            const vec2 f = spokeFrame(inP, nearest(inP));
            const float side = std::min(1.0f, f.y / std::max(handleWidth(f.x), 7.5f));
            return Shade(inBase, 1.12f - 0.30f * side * side);
        };
    };

    Painter p(cSize, cSize);
    p.Fill([&](vec2 q) { return silhouette(q) - 3.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.35f), 5.0f); // soft halo against the sea
    p.Fill([&](vec2 q) { return silhouette(q) - 3.0f; }, woodDark);
    p.Fill(bars, barWood(woodLight));
    p.Fill([&](vec2 q) { return handle(q, 0); }, barWood(marker), 1.0f, vec4(c.x - 24.0f, 0.0f, c.x + 24.0f, c.y - cRimIn));
    p.Fill([&](vec2 q) { return Ring(q, c, cRimIn - 2.5f, cRimOut + 2.5f); }, woodDark);
    p.Fill([&](vec2 q) { return Ring(q, c, cRimIn, cRimOut); },
        [&](vec2 q) {
            const float t = (glm::length(q - c) - 0.5f * (cRimIn + cRimOut)) / (0.5f * (cRimOut - cRimIn));
            return Shade(wood, 1.15f - 0.35f * t * t);
        });
    p.Fill([&](vec2 q) { return Ring(q, c, 155.0f, 162.0f); }, brass);
    p.Fill([&](vec2 q) { return RoundBox(q, c + vec2(-13.0f, -cRimOut - 1.0f), c + vec2(13.0f, -cRimIn + 1.0f), 4.0f) - 2.0f; },
        woodDark);
    p.Fill([&](vec2 q) { return RoundBox(q, c + vec2(-13.0f, -cRimOut - 1.0f), c + vec2(13.0f, -cRimIn + 1.0f), 4.0f); }, marker);
    p.Fill([&](vec2 q) { return Circle(q, c, cHub + 3.0f); }, metalDark);
    p.Fill([&](vec2 q) { return Circle(q, c, cHub); },
        [&](vec2 q) { return Shade(metal, 1.0f - 0.25f * glm::length(q - c) / cHub); });
    p.Fill([&](vec2 q) { return Ring(q, c, 29.0f, 33.0f); }, metalDark);
    for (int k = 0; k < cSpokes; ++k) {
        const float a = (float(k) + 0.5f) * 2.0f * cPiF / float(cSpokes);
        const vec2 bolt = c + 41.0f * vec2(std::sin(a), -std::cos(a));
        p.Fill([&](vec2 q) { return Circle(q, bolt, 3.5f); }, metalDark, 1.0f, vec4(bolt - 6.0f, bolt + 6.0f));
    }
    p.Fill([&](vec2 q) { return Circle(q, c, 10.0f); }, metalDark);
    return p.Finish("wheel");
}

// The throttle's track: a dark plate with a slot, ticks each quarter of the travel, a bright line at zero
// (the middle), a + at the top and a − at the bottom. The knob's centre travels the whole height, so the
// ticks sit where its middle line stands at those values.
Sprite ThrottleTrackSprite()
{
    constexpr int cW = 176, cH = 512;
    const float mid = cH * 0.5f, cx = cW * 0.5f, perQuarter = cH * 0.125f;
    const vec4 light = Rgb(0.82f, 0.86f, 0.90f);
    Painter p(cW, cH);
    auto plate = [&](vec2 q) { return RoundBox(q, vec2(4.0f), vec2(cW - 4.0f, cH - 4.0f), 30.0f); };
    p.Fill(plate, light);
    p.Fill([&](vec2 q) { return plate(q) + 5.0f; },
        [&](vec2 q) { return Shade(Rgb(0.14f, 0.17f, 0.22f, 0.9f), 1.15f - 0.3f * std::abs(q.x - cx) / cx); });
    for (int i = -3; i <= 3; ++i) {
        if (i == 0)
            continue;
        const float y = mid - float(i) * perQuarter;
        const float reach = i % 2 == 0 ? 44.0f : 30.0f;
        p.Fill(
            [&](vec2 q) {
                return std::min(Segment(q, vec2(cx - 24.0f - reach, y), vec2(cx - 24.0f, y), 2.5f),
                    Segment(q, vec2(cx + 24.0f, y), vec2(cx + 24.0f + reach, y), 2.5f));
            },
            light);
    }
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(cx - 14.0f, 48.0f), vec2(cx + 14.0f, cH - 48.0f), 14.0f); },
        Rgb(0.03f, 0.04f, 0.05f));
    p.Fill([&](vec2 q) { return RoundBox(q, vec2(20.0f, mid - 4.5f), vec2(cW - 20.0f, mid + 4.5f), 4.5f); },
        Rgb(1.0f, 0.84f, 0.20f));
    const vec2 top(cx, 27.0f), bottom(cx, cH - 27.0f);
    p.Fill(
        [&](vec2 q) {
            return std::min(RoundBox(q, top - vec2(15.0f, 4.5f), top + vec2(15.0f, 4.5f), 2.0f),
                RoundBox(q, top - vec2(4.5f, 15.0f), top + vec2(4.5f, 15.0f), 2.0f));
        },
        Rgb(0.52f, 0.93f, 0.46f));
    p.Fill([&](vec2 q) { return RoundBox(q, bottom - vec2(15.0f, 4.5f), bottom + vec2(15.0f, 4.5f), 2.0f); },
        Rgb(0.98f, 0.46f, 0.38f));
    return p.Finish("throttle_track");
}

// The throttle's knob: a red lever grip with grooves and a white line across its middle that points at the value.
Sprite ThrottleKnobSprite()
{
    constexpr int cW = 256, cH = 128;
    Painter p(cW, cH);
    auto body = [](vec2 q) { return RoundBox(q, vec2(12.0f, 16.0f), vec2(cW - 12.0f, cH - 16.0f), 28.0f); };
    p.Fill([&](vec2 q) { return body(q) - 4.0f; }, Rgb(0.0f, 0.0f, 0.0f, 0.4f), 6.0f);
    p.Fill([&](vec2 q) { return body(q) - 4.0f; }, Rgb(0.24f, 0.05f, 0.03f));
    p.Fill(body,
        [](vec2 q) { return glm::mix(Rgb(0.96f, 0.36f, 0.22f), Rgb(0.62f, 0.11f, 0.06f), (q.y - 16.0f) / float(cH - 32)); });
    p.Fill([](vec2 q) { return RoundBox(q, vec2(30.0f, 21.0f), vec2(cW - 30.0f, 31.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f, 0.28f));
    for (float y : {42.0f, 52.0f, 76.0f, 86.0f})
        p.Fill([y](vec2 q) { return Segment(q, vec2(44.0f, y), vec2(cW - 44.0f, y), 2.0f); }, Rgb(0.35f, 0.06f, 0.03f, 0.85f));
    p.Fill([](vec2 q) { return RoundBox(q, vec2(18.0f, 59.0f), vec2(cW - 18.0f, 69.0f), 5.0f); }, Rgb(1.0f, 1.0f, 1.0f));
    return p.Finish("throttle_knob");
}

// A white button with a soft grey border, so an Image's colour gives it a darker rim of the same hue.
Sprite ButtonSprite()
{
    constexpr int cW = 256, cH = 128;
    Painter p(cW, cH);
    auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cW - 2.0f, cH - 2.0f), 36.0f); };
    p.Fill(shape, [&](vec2 q) {
        const float inside = -shape(q);
        return glm::mix(Rgb(0.66f, 0.66f, 0.66f), Rgb(1.0f, 1.0f, 1.0f), std::clamp((inside - 3.0f) / 7.0f, 0.0f, 1.0f));
    });
    return p.Finish("button");
}

// A near-white panel with a darker border.
Sprite PanelSprite()
{
    constexpr int cSize = 256;
    Painter p(cSize, cSize);
    auto shape = [](vec2 q) { return RoundBox(q, vec2(2.0f), vec2(cSize - 2.0f), 32.0f); };
    p.Fill(shape, Rgb(0.40f, 0.40f, 0.42f));
    p.Fill([&](vec2 q) { return shape(q) + 9.0f; }, Rgb(0.97f, 0.97f, 0.97f), 2.0f);
    return p.Finish("panel");
}

Sprite CircleSprite()
{
    constexpr int cSize = 256;
    Painter p(cSize, cSize);
    p.Fill([](vec2 q) { return Circle(q, vec2(cSize * 0.5f), cSize * 0.5f - 2.0f); }, Rgb(1.0f, 1.0f, 1.0f));
    return p.Finish("circle");
}

// The loading spinner: twelve dots round a circle, fading from the leading one, so turning it reads as motion.
Sprite SpinnerSprite()
{
    constexpr int cSize = 256;
    constexpr int cDots = 12;
    Painter p(cSize, cSize);
    const vec2 centre(cSize * 0.5f);
    for (int i = 0; i < cDots; ++i) {
        const float a = float(i) / float(cDots) * 6.2831853f;
        const vec2 dot = centre + 96.0f * vec2(-std::sin(a), -std::cos(a)); // the trail runs anticlockwise: it turns clockwise
        const float fade = 1.0f - float(i) / float(cDots);
        const float radius = 10.0f + 7.7f * fade;
        p.Fill([dot, radius](vec2 q) { return Circle(q, dot, radius); }, Rgb(1.0f, 1.0f, 1.0f, 0.25f + 0.75f * fade), 1.0f,
            vec4(dot - vec2(radius + 2.0f), dot + vec2(radius + 2.0f)));
    }
    return p.Finish("spinner");
}

} // namespace

glm::vec4 Sprite::At(int inX, int inY) const
{
    const size_t i = (size_t(inY) * size_t(width) + size_t(inX)) * 4;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

std::vector<Sprite> BuildSprites()
{
    std::vector<Sprite> sprites;
    sprites.push_back(WheelSprite());
    sprites.push_back(ThrottleTrackSprite());
    sprites.push_back(ThrottleKnobSprite());
    sprites.push_back(ButtonSprite());
    sprites.push_back(PanelSprite());
    sprites.push_back(CircleSprite());
    sprites.push_back(SpinnerSprite());
    for (Sprite& s : LevelSprites())
        sprites.push_back(std::move(s));
    for (Sprite& s : MenuSprites())
        sprites.push_back(std::move(s));
    for (Sprite& s : RadarSprites())
        sprites.push_back(std::move(s));
    for (Sprite& s : UpgradeSprites())
        sprites.push_back(std::move(s));
    return sprites;
}

void RegisterSprites(eng::RenderSystem& ioRender) { RegisterSprites(ioRender, BuildSprites()); }

void RegisterSprites(eng::RenderSystem& ioRender, const std::vector<Sprite>& inSprites)
{
    eng::TextureSettings settings;
    settings.smooth = true;
    settings.mipmaps = true;
    for (const Sprite& s : inSprites)
        ioRender.AddTexture(s.name, s.width, s.height, s.rgba.data(), settings);
}

} // namespace art
