// A boat hull lofted through cross-sections from the transom (-z) to the bow (+z), with deck and optional bulwarks.
#include "art/HullShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Turns a HullDesc into a mesh by slicing the hull at evenly spaced stations and skinning between
// neighbouring slices. Each station has a parameter t, 0 at the transom and 1 at the bow, from
// which the profile functions give width, keel and sheer; MakeSection joins them into a ring of
// points. AddHull builds the sections from stern to bow, then adds skin, deck, bulwarks and end
// caps to the caller's builder. The query functions for width and deck height use the same
// profiles, so fittings placed with them follow the hull.
constexpr int cHalfPoints = 5; // keel, chine, bilge, top of the band, sheer
// The keel point is shared by both sides, so 5 points per half make 9, with the keel at index 4.
constexpr int cRingPoints = 2 * cHalfPoints - 1;

// Length 6 maps z = -3, 0, 3 to t = 0, 0.5, 1; positions past the ends take the end value.
float Param(const HullDesc& inHull, float inZ) { return std::clamp(inZ / inHull.length + 0.5f, 0.0f, 1.0f); }

// The width grows along a quarter sine from the transom to widestAt, then falls to the bow. With
// the defaults it is 1.275 at t = 0, 1.5 at t = 0.4 and 0 at t = 1. A widestAt of 1 never reaches
// the division below, as each t then takes the first branch.
float HalfWidth(const HullDesc& inHull, float inT)
{
    const float half = 0.5f * inHull.beam;
    if (inT <= inHull.widestAt) {
        const float u = inHull.widestAt > 0.0f ? inT / inHull.widestAt : 1.0f;
        return half * (inHull.sternWidth + (1.0f - inHull.sternWidth) * std::sin(0.5f * 3.14159265f * u));
    }
    const float u = (inT - inHull.widestAt) / (1.0f - inHull.widestAt);
    // Rounding could push the base just below zero, and a fractional power of that is NaN.
    const float shape = std::pow(std::max(0.0f, 1.0f - u * u), inHull.bowFineness);
    return half * (inHull.bowWidth + (1.0f - inHull.bowWidth) * shape);
}

// The bottom is level from t = 0.2 to 0.55, rises in a straight line to the transom and in a
// parabola to the bow. By default it runs from -1.4 through -1.5 to -0.5.
float KeelY(const HullDesc& inHull, float inT)
{
    const float bow = std::max(0.0f, (inT - 0.55f) / 0.45f);
    const float stern = std::max(0.0f, (0.2f - inT) / 0.2f);
    return inHull.keelY + inHull.forefootRise * bow * bow + inHull.sternRise * stern;
}

// The stern term is cubic over the whole length, so amidships an eighth of sheerSternRise still
// remains.
float SheerY(const HullDesc& inHull, float inT)
{
    const float bow = std::max(0.0f, (inT - 0.3f) / 0.7f);
    const float stern = 1.0f - inT;
    return inHull.sheerY + inHull.sheerBowRise * bow * bow + inHull.sheerSternRise * stern * stern * stern;
}

// One slice across the hull at a fixed z; heights are absolute y values, widths are measured from
// the centreline.
struct Section {
    float z = 0.0f;
    float halfWidth = 0.0f;
    float keel = 0.0f;
    float sheer = 0.0f;
    float chine = 0.0f;
    float chineWidth = 0.0f;
    std::array<glm::vec3, cRingPoints> ring; // left sheer, down over the keel, up to the right sheer
};

// SideX repeats the curve used here for the side, so the two must change together or inner walls
// and fittings will no longer match the skin.
Section MakeSection(const HullDesc& inHull, float inT)
{
    Section s;
    s.z = (inT - 0.5f) * inHull.length;
    s.halfWidth = HalfWidth(inHull, inT);
    s.keel = KeelY(inHull, inT);
    s.sheer = SheerY(inHull, inT);
    const float w = s.halfWidth;
    const float depth = s.sheer - s.keel;
    const float chineY = s.keel + depth * inHull.chineHeight;
    s.chine = chineY;
    s.chineWidth = w * inHull.chineWidth;
    // The side bulges out of the chine and stands upright near the sheer.
    auto side = [&](float inS) {
        const float x = w * (inHull.chineWidth + (1.0f - inHull.chineWidth) * (1.0f - (1.0f - inS) * (1.0f - inS)));
        return glm::vec2(x, chineY + inS * (s.sheer - chineY));
    };
    const float sideHeight = std::max(s.sheer - chineY, 1e-3f);
    // The clamp keeps the band's lower edge above the bilge point at 0.4 and below the sheer, so
    // the points stay in order however tall the band is. A side 1.33 high with a 0.3 band gives
    // about 0.77.
    const float bandS = std::clamp(1.0f - inHull.bandHeight / sideHeight, 0.55f, 0.95f);
    const glm::vec2 half[cHalfPoints] = {{0.0f, s.keel}, side(0.0f), side(0.4f), side(bandS), side(1.0f)};
    for (int i = 0; i < cHalfPoints; ++i) {
        s.ring[size_t(cHalfPoints - 1 - i)] = {-half[i].x, half[i].y, s.z};
        s.ring[size_t(cHalfPoints - 1 + i)] = {half[i].x, half[i].y, s.z};
    }
    return s;
}

// Half-width of the outer surface at height inY: along the bottom below the chine, along the side above it.
float SideX(const HullDesc& inHull, const Section& inSection, float inY)
{
    if (inY <= inSection.chine) {
        // A flat bottom has chine and keel at one height, so the full chine width is used instead
        // of dividing by zero.
        const float f = inSection.chine > inSection.keel ? (inY - inSection.keel) / (inSection.chine - inSection.keel) : 1.0f;
        return inSection.chineWidth * std::clamp(f, 0.0f, 1.0f);
    }
    const float s = std::clamp((inY - inSection.chine) / std::max(inSection.sheer - inSection.chine, 1e-3f), 0.0f, 1.0f);
    return inSection.halfWidth * (inHull.chineWidth + (1.0f - inHull.chineWidth) * (1.0f - (1.0f - s) * (1.0f - s)));
}

// Fans triangles from the middle of the section to its ring; inFacing is -1 for the stern and +1
// for the bow.
void CapEnd(ModelBuilder& ioBuilder, const HullDesc& inHull, const Section& inSection, float inFacing)
{
    const glm::vec3 centre(0.0f, 0.5f * (inSection.keel + inSection.sheer), inSection.z);
    for (int i = 0; i + 1 < cRingPoints; ++i)
        ioBuilder.Triangle(inHull.material, centre, inSection.ring[size_t(i)], inSection.ring[size_t(i + 1)], {0, 0, inFacing});
    // Close the top between the two sheer points.
    ioBuilder.Triangle(inHull.material, centre, inSection.ring.back(), inSection.ring.front(), {0, 0, inFacing});
}

} // namespace

float HullHalfWidthAt(const HullDesc& inHull, float inZ)
{
    // Param clamps, so without this test a point beyond the transom would report the transom's
    // width.
    if (std::abs(inZ) > 0.5f * inHull.length)
        return 0.0f;
    return HalfWidth(inHull, Param(inHull, inZ));
}

float HullHalfWidthAt(const HullDesc& inHull, float inZ, float inY)
{
    if (std::abs(inZ) > 0.5f * inHull.length)
        return 0.0f;
    // Builds a whole section for each call, so keep the result when it is needed repeatedly.
    return SideX(inHull, MakeSection(inHull, Param(inHull, inZ)), inY);
}

// Unlike the widths, this doesn't drop to 0 past the ends but keeps the height of the nearer end.
float HullDeckYAt(const HullDesc& inHull, float inZ) { return SheerY(inHull, Param(inHull, inZ)) - inHull.bulwarkHeight; }

void AddHull(ModelBuilder& ioBuilder, const HullDesc& inHull)
{
    // At least 3 stations also keeps the divisor n - 1 above zero.
    const int n = std::max(inHull.stations, 3);
    std::vector<Section> sections;
    for (int i = 0; i < n; ++i)
        sections.push_back(MakeSection(inHull, float(i) / float(n - 1)));

    const float wall = inHull.bulwarkThickness;
    const bool walled = inHull.bulwarkHeight > 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const Section& a = sections[size_t(i)];
        const Section& b = sections[size_t(i + 1)];
        // A point on the centreline at the span's mean height, from which the outward direction of
        // each skin quad is taken.
        const glm::vec3 axis(0.0f, 0.25f * (a.keel + a.sheer + b.keel + b.sheer), 0.5f * (a.z + b.z));
        for (int j = 0; j + 1 < cRingPoints; ++j) {
            // The first and last strips lie between the sheer and the band's lower edge, one on
            // each side.
            const bool band = j == 0 || j == cRingPoints - 2;
            const glm::vec3 p0 = a.ring[size_t(j)], p1 = a.ring[size_t(j + 1)], q1 = b.ring[size_t(j + 1)],
                            q0 = b.ring[size_t(j)];
            const glm::vec3 mid = 0.25f * (p0 + p1 + q1 + q0);
            ioBuilder.Quad(band ? inHull.bandMaterial : inHull.material, p0, p1, q1, q0,
                glm::vec3(mid.x, mid.y - axis.y, 0.0f) + 0.3f * (mid - axis));
        }

        const float wa = a.halfWidth, wb = b.halfWidth;
        // Without bulwarks the deck spans the full width at the sheer, and the rest of the loop is
        // skipped.
        if (!walled) {
            ioBuilder.Quad(
                inHull.deckMaterial, {-wa, a.sheer, a.z}, {wa, a.sheer, a.z}, {wb, b.sheer, b.z}, {-wb, b.sheer, b.z}, {0, 1, 0});
            continue;
        }
        // Bulwarks: a rim on top of the side, an inner wall following the side down to the deck, and the
        // deck between the walls, all kept inside the outer skin.
        const float ia = std::max(wa - wall, 0.0f), ib = std::max(wb - wall, 0.0f);
        const float da = a.sheer - inHull.bulwarkHeight, db = b.sheer - inHull.bulwarkHeight;
        // The hull is usually narrower at deck height than at the sheer, so the wall's foot is
        // measured there. With the default shape and a bulwark of 0.5, at t = 0.3 the top is at
        // 1.40 and the foot at 1.31. Near a pointed bow both stop at the centreline instead of
        // crossing it.
        const float fa = std::max(SideX(inHull, a, da) - wall, 0.0f), fb = std::max(SideX(inHull, b, db) - wall, 0.0f);
        for (float side : {-1.0f, 1.0f}) {
            ioBuilder.Quad(inHull.bandMaterial, {side * wa, a.sheer, a.z}, {side * ia, a.sheer, a.z}, {side * ib, b.sheer, b.z},
                {side * wb, b.sheer, b.z}, {0, 1, 0});
            // The inner wall faces the centreline, hence the negated side.
            ioBuilder.Quad(inHull.bandMaterial, {side * ia, a.sheer, a.z}, {side * fa, da, a.z}, {side * fb, db, b.z},
                {side * ib, b.sheer, b.z}, {-side, 0, 0});
        }
        ioBuilder.Quad(inHull.deckMaterial, {-fa, da, a.z}, {fa, da, a.z}, {fb, db, b.z}, {-fb, db, b.z}, {0, 1, 0});
    }

    const Section& stern = sections.front();
    const Section& bow = sections.back();
    CapEnd(ioBuilder, inHull, stern, -1.0f);
    // A pointed bow ends in a section without width, which leaves nothing to cap.
    if (inHull.bowWidth > 0.0f)
        CapEnd(ioBuilder, inHull, bow, 1.0f);
    if (walled) {
        // The transom's inner face and its top, closing the walled deck at the stern.
        const float w = stern.halfWidth, iw = std::max(w - wall, 0.0f);
        // The inner face stands one wall thickness forward of the transom, but takes its widths
        // from the transom's own section.
        const float z = stern.z, zi = stern.z + wall, deck = stern.sheer - inHull.bulwarkHeight;
        const float fw = std::max(SideX(inHull, stern, deck) - wall, 0.0f);
        ioBuilder.Quad(
            inHull.bandMaterial, {-fw, deck, zi}, {fw, deck, zi}, {iw, stern.sheer, zi}, {-iw, stern.sheer, zi}, {0, 0, 1});
        ioBuilder.Quad(inHull.bandMaterial, {-w, stern.sheer, z}, {w, stern.sheer, z}, {w, stern.sheer, zi},
            {-w, stern.sheer, zi}, {0, 1, 0});
        // Only a blunt bow needs a cross wall; at a pointed one the side walls already meet on the
        // centreline.
        if (inHull.bowWidth > 0.0f) {
            const float bw = bow.halfWidth, ibw = std::max(bw - wall, 0.0f);
            // Mirrors the stern: here the inner face lies behind the end, so the thickness is
            // subtracted.
            const float bz = bow.z, bzi = bow.z - wall, bdeck = bow.sheer - inHull.bulwarkHeight;
            const float fbw = std::max(SideX(inHull, bow, bdeck) - wall, 0.0f);
            ioBuilder.Quad(inHull.bandMaterial, {-fbw, bdeck, bzi}, {fbw, bdeck, bzi}, {ibw, bow.sheer, bzi},
                {-ibw, bow.sheer, bzi}, {0, 0, -1});
            ioBuilder.Quad(inHull.bandMaterial, {-bw, bow.sheer, bz}, {bw, bow.sheer, bz}, {bw, bow.sheer, bzi},
                {-bw, bow.sheer, bzi}, {0, 1, 0});
        }
    }
}

} // namespace art
