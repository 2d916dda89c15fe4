// The painter the UI's pictures are drawn with: a premultiplied canvas that lays shapes given as signed
// distances in pixels (negative inside) over each other, their coverage of a pixel giving the anti-aliased edge.
#pragma once

#include "art/Sprites.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace art::paint {

using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr float cPiF = 3.14159265359f;

// A premultiplied RGBA canvas of floats, y down like the finished picture.
class Painter {
public:
    Painter(int inWidth, int inHeight)
        : mWidth(inWidth)
        , mHeight(inHeight)
        , mPixels(size_t(inWidth) * size_t(inHeight), vec4(0.0f))
    {
    }

    // Lays colour over the shape; inFeather widens the edge beyond one pixel (soft shadows, soft borders).
    // inBounds (min x, min y, max x, max y) limits the pixels looked at, for small shapes on a large picture.
    template <class D, class C>
    void Fill(D&& inDistance, C&& inColour, float inFeather = 1.0f, vec4 inBounds = vec4(-1e9f, -1e9f, 1e9f, 1e9f))
    {
        const int x0 = std::max(0, int(std::floor(inBounds.x))), y0 = std::max(0, int(std::floor(inBounds.y)));
        const int x1 = std::min(mWidth, int(std::ceil(inBounds.z)) + 1), y1 = std::min(mHeight, int(std::ceil(inBounds.w)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float coverage = std::clamp(0.5f - inDistance(p) / inFeather, 0.0f, 1.0f);
                if (coverage <= 0.0f)
                    continue;
                const vec4 c = inColour(p);
                const float a = c.a * coverage;
                vec4& dst = mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
                dst = vec4(vec3(c) * a, a) + dst * (1.0f - a);
            }
    }
    template <class D>
    void Fill(D&& inDistance, vec4 inColour, float inFeather = 1.0f, vec4 inBounds = vec4(-1e9f, -1e9f, 1e9f, 1e9f))
    {
        Fill(
            inDistance, [inColour](vec2) { return inColour; }, inFeather, inBounds);
    }

    Sprite Finish(const std::string& inName) const
    {
        Sprite s;
        s.name = inName;
        s.width = mWidth;
        s.height = mHeight;
        s.rgba.resize(mPixels.size() * 4);
        // Transparent pixels take the colour of the nearest painted one (breadth-first from the painted pixels).
        std::vector<vec3> colour(mPixels.size(), vec3(0.0f));
        std::vector<bool> known(mPixels.size(), false);
        std::vector<size_t> frontier;
        frontier.reserve(mPixels.size());
        for (size_t i = 0; i < mPixels.size(); ++i)
            if (mPixels[i].a > 1e-4f) {
                colour[i] = vec3(mPixels[i]) / mPixels[i].a;
                known[i] = true;
                frontier.push_back(i);
            }
        for (size_t next = 0; next < frontier.size(); ++next) {
            const size_t i = frontier[next];
            const int x = int(i % size_t(mWidth)), y = int(i / size_t(mWidth));
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= mWidth || ny[k] >= mHeight)
                    continue;
                const size_t j = size_t(ny[k]) * size_t(mWidth) + size_t(nx[k]);
                if (known[j])
                    continue;
                known[j] = true;
                colour[j] = colour[i];
                frontier.push_back(j);
            }
        }
        for (size_t i = 0; i < mPixels.size(); ++i) {
            const vec3 c = glm::clamp(colour[i], 0.0f, 1.0f);
            const float a = std::clamp(mPixels[i].a, 0.0f, 1.0f);
            s.rgba[i * 4 + 0] = uint8_t(c.r * 255.0f + 0.5f);
            s.rgba[i * 4 + 1] = uint8_t(c.g * 255.0f + 0.5f);
            s.rgba[i * 4 + 2] = uint8_t(c.b * 255.0f + 0.5f);
            s.rgba[i * 4 + 3] = uint8_t(a * 255.0f + 0.5f);
        }
        return s;
    }

private:
    int mWidth;
    int mHeight;
    std::vector<vec4> mPixels;
};

// Signed distances, in pixels.
inline float Circle(vec2 inP, vec2 inCentre, float inRadius) { return glm::length(inP - inCentre) - inRadius; }

inline float Ring(vec2 inP, vec2 inCentre, float inInner, float inOuter)
{
    const float mid = 0.5f * (inInner + inOuter), half = 0.5f * (inOuter - inInner);
    return std::abs(glm::length(inP - inCentre) - mid) - half;
}

// Box from its min and max corners with rounded corners of inRadius.
inline float RoundBox(vec2 inP, vec2 inMin, vec2 inMax, float inRadius)
{
    const vec2 centre = 0.5f * (inMin + inMax), half = 0.5f * (inMax - inMin);
    const vec2 q = glm::abs(inP - centre) - half + vec2(inRadius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - inRadius;
}

inline float Segment(vec2 inP, vec2 inA, vec2 inB, float inRadius)
{
    const vec2 ab = inB - inA;
    const float t = std::clamp(glm::dot(inP - inA, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(inP - inA - ab * t) - inRadius;
}

// Signed distance to a closed polygon (vertices in order, either winding).
inline float Polygon(vec2 inP, std::initializer_list<vec2> inVertices)
{
    const vec2* v = inVertices.begin();
    const size_t n = inVertices.size();
    float d = glm::dot(inP - v[0], inP - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = inP - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c0 = inP.y >= v[i].y, c1 = inP.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2))
            s = -s;
    }
    return s * std::sqrt(d);
}

// Polynomial smooth minimum: unions that blend over about inK pixels, as turned wood does.
inline float SmoothUnion(float inA, float inB, float inK)
{
    const float h = std::clamp(0.5f + 0.5f * (inB - inA) / inK, 0.0f, 1.0f);
    return glm::mix(inB, inA, h) - inK * h * (1.0f - h);
}

inline vec4 Rgb(float inR, float inG, float inB, float inA = 1.0f) { return vec4(inR, inG, inB, inA); }

inline vec4 Shade(vec4 inColour, float inFactor) { return vec4(glm::clamp(vec3(inColour) * inFactor, 0.0f, 1.0f), inColour.a); }

} // namespace art::paint
