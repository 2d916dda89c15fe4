// A foam ribbon on the sea behind its object: the path of the last `time` seconds, laid on the drawn swell.
#include "platform/render/TrailRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/render/SeaRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {

constexpr int cMaxPointsLimit = 256;

Vec2 Flat(const Vec3& inV) { return Vec2(inV.x, inV.z); }

// Alpha across the ribbon (s from -1 to 1) at age fraction inU: a churned band behind the stern that opens
// into the two foam lines of a wake as it spreads. The edges stay clear, so there is no hard outline.
float AcrossProfile(float inS, float inU)
{
    const float band = 1.0f - inS * inS;
    const float d = (std::abs(inS) - 0.72f) / 0.26f;
    const float arms = std::max(1.0f - d * d, 0.3f * band);
    const float t = std::clamp(inU / 0.45f, 0.0f, 1.0f);
    return band + (arms - band) * t * t * (3.0f - 2.0f * t);
}

// Foam is patchy: a steady value per point and column in [0, 1], so the patches stay where they were laid.
float Patch(uint32_t inSerial, int inColumn)
{
    uint32_t h = inSerial * 0x9E3779B1u + uint32_t(inColumn) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.0f;
}

} // namespace

int TrailRenderer::Capacity() const { return std::clamp(maxPoints, 2, cMaxPointsLimit); }

const TrailRenderer::Point& TrailRenderer::GetPoint(int inIndex) const
{
    assert(inIndex >= 0 && inIndex < mCount && "trail point index out of range");
    return mPoints[size_t((mFirst + inIndex) % int(mPoints.size()))];
}

void TrailRenderer::OnEnable()
{
    // Switched off and on again (perhaps somewhere else): no streak from where it was.
    Clear();
}

void TrailRenderer::Clear()
{
    mFirst = 0;
    mCount = 0;
    mRunOpen = false;
    mHasLast = false;
}

void TrailRenderer::Push(const Vec3& inPosition, double inNow, bool inStartsRun)
{
    const int capacity = Capacity();
    if (int(mPoints.size()) != capacity) {
        // Only when maxPoints changes: the ring is allocated once.
        mPoints.assign(size_t(capacity), Point{});
        mFirst = 0;
        mCount = 0;
        inStartsRun = true;
    }
    if (mCount == capacity) {
        mFirst = (mFirst + 1) % capacity;
        --mCount;
    }
    Point& p = mPoints[size_t((mFirst + mCount) % capacity)];
    p.position = inPosition;
    p.born = inNow;
    p.startsRun = inStartsRun;
    p.serial = mSerial++;
    ++mCount;
    mAnchor = inPosition;
}

void TrailRenderer::DropExpired(double inNow)
{
    while (mCount > 0 && inNow - GetPoint(0).born >= double(time)) {
        mFirst = (mFirst + 1) % int(mPoints.size());
        --mCount;
    }
    if (mCount == 0)
        mRunOpen = false;
}

void TrailRenderer::LateUpdate()
{
    const double now = Engine::Get().GetClock().time;
    const Vec3 position = transform()->position();
    const float step = std::max(minVertexDistance, 0.01f);
    if (!mHasLast) {
        mAnchor = mRestPosition = position;
        mRestSince = now;
    }
    DropExpired(now);

    // Distances are measured across the sea: bobbing up and down on the swell is not travel.
    if (mHasLast && glm::distance(Flat(position), Flat(mLastPosition)) > teleportDistance) {
        mRunOpen = false;
        mAnchor = position;
    }
    mLastPosition = position;
    mHasLast = true;
    // Resting: within a tenth of a step of where it stopped (a boat rocks a little on the spot).
    if (glm::distance(Flat(position), Flat(mRestPosition)) > 0.1f * step) {
        mRestPosition = position;
        mRestSince = now;
    }

    if (!emitting || !(time > 0.0f)) {
        mRunOpen = false;
        mAnchor = position;
        return;
    }
    if (!mRunOpen) {
        // A new ribbon starts where the object set off from, once it has gone a step.
        if (glm::distance(Flat(position), Flat(mAnchor)) >= step) {
            Push(mAnchor, now, true);
            Push(position, now, false);
            mRunOpen = true;
        }
        return;
    }
    if (glm::distance(Flat(position), Flat(GetPoint(mCount - 1).position)) >= step)
        Push(position, now, false);
}

std::shared_ptr<const MeshData> TrailRenderer::BuildMesh(double inTime, const WaterDesc* inSea) const
{
    if (!(time > 0.0f))
        return nullptr;
    mNodes.clear();
    mNodes.reserve(size_t(Capacity()) + 1);
    for (int i = 0; i < mCount; ++i) {
        const Point& p = GetPoint(i);
        const float age = float(std::max(inTime - p.born, 0.0));
        if (age >= time)
            continue;
        mNodes.push_back({Flat(p.position), p.position.y, age, p.serial, p.startsRun || mNodes.empty()});
    }
    // The newest end follows the object; while it stands still that end ages with the rest.
    if (emitting && mRunOpen && mCount > 0 && !mNodes.empty()) {
        const Vec3 head = transform()->position();
        const float age = float(std::max(inTime - mRestSince, 0.0));
        const float gap = glm::distance(Flat(head), mNodes.back().xz);
        if (age < time && gap > 1e-3f && gap <= teleportDistance)
            mNodes.push_back({Flat(head), head.y, age, mSerial, false});
    }
    if (mNodes.size() < 2)
        return nullptr;

    const WaterSampler sampler(inSea != nullptr ? *inSea : WaterDesc{});
    auto mesh = std::make_shared<MeshData>();
    mesh->vertices.reserve(mNodes.size() * cColumns);
    mesh->indices.reserve((mNodes.size() - 1) * (cColumns - 1) * 6);
    const float w0 = std::max(startWidth, 0.0f), w1 = std::max(endWidth, 0.0f);
    const float a0 = std::clamp(startAlpha, 0.0f, 1.0f);
    const float step = std::max(minVertexDistance, 0.01f);
    Vec2 lastDirection(0.0f, 1.0f);
    for (size_t i = 0; i < mNodes.size(); ++i) {
        const Node& n = mNodes[i];
        // Along the path: from the node before to the node after, within one ribbon.
        const bool last = i + 1 == mNodes.size() || mNodes[i + 1].startsRun;
        Vec2 before = n.startsRun ? n.xz : mNodes[i - 1].xz;
        const Vec2 after = last ? n.xz : mNodes[i + 1].xz;
        // The object's end may be a hair from the newest point: a longer base keeps it from swinging about.
        if (last && !n.startsRun && !mNodes[i - 1].startsRun && glm::distance(n.xz, before) < 0.5f * step)
            before = mNodes[i - 2].xz;
        const Vec2 along = after - before;
        const float length = glm::length(along);
        if (length > 1e-5f)
            lastDirection = along / length;
        const Vec2 side(lastDirection.y, -lastDirection.x);
        const float u = std::clamp(n.age / time, 0.0f, 1.0f);
        const float halfWidth = 0.5f * (w0 + (w1 - w0) * u);
        const float alpha = a0 * (1.0f - u * u);
        // Patches grow in as a point ages, so the end at the object does not change when a point is laid.
        const float patchiness = 0.4f * std::min(4.0f * u, 1.0f);
        for (int k = 0; k < cColumns; ++k) {
            const float s = -1.0f + 2.0f * float(k) / float(cColumns - 1);
            const Vec2 xz = n.xz + side * (s * halfWidth);
            Vertex v;
            v.position = Vec3(xz.x, (inSea != nullptr ? sampler.DrawnHeightAt(xz) : n.y) + lift, xz.y);
            v.color = Vec4(1.0f, 1.0f, 1.0f, alpha * AcrossProfile(s, u) * (1.0f - patchiness * Patch(n.serial, k)));
            v.uv = Vec2(0.5f + 0.5f * s, u);
            mesh->vertices.push_back(v);
        }
        if (n.startsRun)
            continue;
        const uint32_t row = uint32_t(i) * cColumns, prev = row - cColumns;
        for (uint32_t k = 0; k + 1 < uint32_t(cColumns); ++k)
            mesh->indices.insert(mesh->indices.end(), {prev + k, prev + k + 1, row + k + 1, prev + k, row + k + 1, row + k});
    }
    if (mesh->indices.empty())
        return nullptr;
    return mesh;
}

std::shared_ptr<const MeshData> TrailRenderer::BuildMesh()
{
    const double now = Engine::Get().GetClock().time;
    if (const SeaRenderer* sea = FindSea()) {
        const Vec3 at = transform()->position();
        // The render system draws the sea at the same float time, so the phases match.
        const WaterDesc water = sea->Describe(float(now), Vec2(at.x, at.z));
        return BuildMesh(now, &water);
    }
    return BuildMesh(now, nullptr);
}

const SeaRenderer* TrailRenderer::FindSea()
{
    if (const SeaRenderer* sea = mSea.Get(); sea != nullptr && sea->IsActiveAndEnabled())
        return sea;
    // Linear in the scene's objects; only while the scene has no sea (or it went away).
    SeaRenderer* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject& inObject) {
        for (SeaRenderer* sea : inObject.GetComponents<SeaRenderer>())
            if (sea->IsActiveAndEnabled()) {
                found = sea;
                return false;
            }
        return true;
    });
    mSea = found;
    return found;
}

MaterialDesc TrailRenderer::Material() const
{
    MaterialDesc m;
    m.name = "TrailFoam";
    m.color = color;
    m.unlit = true;
    m.transparent = true;
    m.doubleSided = true;
    m.fog = true;
    return m;
}

uint32_t TrailRenderer::LayerMask() const { return 1u << uint32_t(std::clamp(layer, 0, 31)); }

ENG_REFLECT(TrailRenderer, eng::Behaviour)
{
    r.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startAlpha", &TrailRenderer::startAlpha)
        .Field("color", &TrailRenderer::color)
        .Field("lift", &TrailRenderer::lift)
        .Field("maxPoints", &TrailRenderer::maxPoints)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("teleportDistance", &TrailRenderer::teleportDistance)
        .Field("layer", &TrailRenderer::layer);
}

} // namespace eng
