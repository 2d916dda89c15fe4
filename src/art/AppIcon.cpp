// The application icon: everything laid out on a unit tile and scaled to the picture, so every size shows
// the same scene.
#include "art/AppIcon.h"

#include "art/SpritePainter.h"

namespace art {

using namespace paint;

namespace {

// Signed distance to a convex polygon with corners in either winding (the largest distance to the edges'
// lines: exact inside and near the edges, which is all an anti-aliased edge needs).
template <size_t N> float Convex(vec2 inP, const vec2 (&inCorners)[N])
{
    float area = 0.0f;
    for (size_t i = 0; i < N; ++i)
        area += inCorners[i].x * inCorners[(i + 1) % N].y - inCorners[(i + 1) % N].x * inCorners[i].y;
    const float turn = area > 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < N; ++i) {
        const vec2 a = inCorners[i], b = inCorners[(i + 1) % N];
        const vec2 edge = glm::normalize(b - a);
        const vec2 outward = turn * vec2(edge.y, -edge.x);
        d = std::max(d, glm::dot(inP - a, outward));
    }
    return d;
}

} // namespace

const std::vector<int>& AppIconSizes()
{
    static const std::vector<int> cSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return cSizes;
}

Sprite PaintAppIcon(int inSize)
{
    const float s = float(inSize);
    Painter p(inSize, inSize);
    auto at = [s](float inX, float inY) { return vec2(inX, inY) * s; };
    // Small icons need their edges crisp; large ones get a soft edge no wider than a pixel or so.
    const float margin = s <= 24.0f ? 0.0f : 0.03f * s;
    const vec2 tileMin(margin), tileMax(s - margin);
    const float radius = 0.2f * s;
    const float horizon = 0.56f;

    // Sky to sea on the tile.
    auto tile = [&](vec2 q) { return RoundBox(q, tileMin, tileMax, radius); };
    p.Fill(tile, [&](vec2 q) {
        const float t = q.y / s;
        if (t < horizon)
            return glm::mix(
                Rgb(0.98f, 0.78f, 0.52f), Rgb(0.42f, 0.70f, 0.93f), std::clamp((horizon - t) / horizon * 1.6f, 0.0f, 1.0f));
        return glm::mix(
            Rgb(0.12f, 0.50f, 0.78f), Rgb(0.04f, 0.22f, 0.48f), std::clamp((t - horizon) / (1.0f - horizon), 0.0f, 1.0f));
    });
    // The sun sitting on the horizon, cut by the sea.
    p.Fill(
        [&](vec2 q) { return std::max(Circle(q, at(0.70f, horizon), 0.14f * s), q.y - horizon * s); }, Rgb(1.0f, 0.93f, 0.55f));

    // The hull: a red bow-up wedge with a white band, the cabin with its window, and a mast with its flag.
    const vec2 hull[] = {at(0.16f, 0.60f), at(0.24f, 0.76f), at(0.74f, 0.76f), at(0.86f, 0.57f)};
    p.Fill([&](vec2 q) { return Convex(q, hull); }, Rgb(0.84f, 0.16f, 0.12f));
    const vec2 band[] = {at(0.165f, 0.61f), at(0.19f, 0.66f), at(0.83f, 0.62f), at(0.855f, 0.575f)};
    p.Fill([&](vec2 q) { return std::max(Convex(q, band), Convex(q, hull)); }, Rgb(0.97f, 0.97f, 0.95f));
    p.Fill([&](vec2 q) { return RoundBox(q, at(0.30f, 0.42f), at(0.58f, 0.60f), 0.03f * s); }, Rgb(0.97f, 0.95f, 0.90f));
    if (inSize >= 22)
        p.Fill([&](vec2 q) { return RoundBox(q, at(0.36f, 0.46f), at(0.52f, 0.53f), 0.015f * s); }, Rgb(0.15f, 0.35f, 0.55f));
    p.Fill([&](vec2 q) { return Segment(q, at(0.44f, 0.42f), at(0.44f, 0.20f), std::max(0.5f, 0.018f * s)); },
        Rgb(0.30f, 0.22f, 0.16f));
    const vec2 flag[] = {at(0.45f, 0.20f), at(0.45f, 0.31f), at(0.60f, 0.255f)};
    p.Fill([&](vec2 q) { return Convex(q, flag); }, Rgb(1.0f, 0.80f, 0.10f));

    // Foam along the waterline and a swell in front, kept inside the tile.
    if (inSize >= 32) {
        p.Fill(
            [&](vec2 q) {
                const float y = s * (0.85f + 0.025f * std::sin(q.x / s * 2.0f * cPiF * 2.0f));
                return std::max(std::abs(q.y - y) - 0.018f * s, tile(q));
            },
            Rgb(0.85f, 0.94f, 1.0f, 0.9f));
    }
    p.Fill([&](vec2 q) { return std::max(Segment(q, at(0.10f, 0.765f), at(0.92f, 0.765f), 0.02f * s), tile(q)); },
        Rgb(0.90f, 0.97f, 1.0f));
    return p.Finish("app_icon");
}

} // namespace art
