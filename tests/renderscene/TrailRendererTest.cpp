// The wake behind a moving object: points laid by distance and dropped by age, width and alpha along the ribbon,
// stopping, teleports and pauses, heights on the drawn sea; and on the GPU, the drawn sea where the CPU says it
// is, and the wake visible behind a moving object.
#include "SceneRenderFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/render/gpu/CameraDesc.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SeaRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gpu/Water.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double cDt = 1.0 / 60.0;
constexpr int cColumns = eng::TrailRenderer::cColumns;

// A bare test world (no renderer) with one object that carries a trail; tests move it between frames.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boat = eng::GameObject::Create("Boat");
        trail = boat->AddComponent<eng::TrailRenderer>();
        trail->time = 2.0f;
        trail->minVertexDistance = 1.0f;
        trail->startWidth = 2.0f;
        trail->endWidth = 6.0f;
        trail->startAlpha = 0.5f;
        world.Frames(); // starts it where the object is
    }

    void At(eng::Vec3 inPosition)
    {
        boat->transform()->localPosition = inPosition;
        world.Frames();
    }
    // inFrames frames, inStep metres along inDirection each (positions from the start, not summed steps).
    void Drive(int inFrames, float inStep, eng::Vec3 inDirection = {0, 0, 1})
    {
        const eng::Vec3 from = boat->transform()->localPosition;
        for (int i = 1; i <= inFrames; ++i)
            At(from + inDirection * (inStep * float(i)));
    }
    double Now() { return world.Engine().GetClock().time; }
    std::shared_ptr<const eng::MeshData> Mesh() { return trail->BuildMesh(Now(), nullptr); }
    std::vector<eng::Vec3> Points() const
    {
        std::vector<eng::Vec3> out;
        for (int i = 0; i < trail->PointCount(); ++i)
            out.push_back(trail->GetPoint(i).position);
        return out;
    }

    TestWorld world;
    eng::GameObject* boat = nullptr;
    eng::TrailRenderer* trail = nullptr;
};

// One row of vertices across the ribbon, oldest row first; the last row is at the object.
const eng::Vertex* Row(const eng::MeshData& inMesh, int inRow) { return &inMesh.vertices[size_t(inRow) * cColumns]; }
int RowCount(const eng::MeshData& inMesh) { return int(inMesh.vertices.size()) / cColumns; }
float Width(const eng::Vertex* inRow)
{
    glm::vec3 d = inRow[cColumns - 1].position - inRow[0].position;
    return glm::length(glm::vec2(d.x, d.z));
}
float MaxAlpha(const eng::Vertex* inRow)
{
    float a = 0.0f;
    for (int k = 0; k < cColumns; ++k)
        a = std::max(a, inRow[k].color.a);
    return a;
}
// The longest triangle edge across the sea: a streak over a jump shows here.
float LongestEdge(const eng::MeshData& inMesh)
{
    float longest = 0.0f;
    for (size_t i = 0; i < inMesh.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            glm::vec3 a = inMesh.vertices[inMesh.indices[i + e]].position,
                      b = inMesh.vertices[inMesh.indices[i + (e + 1) % 3]].position;
            longest = std::max(longest, glm::length(glm::vec2(a.x - b.x, a.z - b.z)));
        }
    return longest;
}

TEST_F(TrailTest, PointsAreLaidEveryMinVertexDistanceAndDroppedAfterTime)
{
    struct Case {
        float step; // metres per frame
        int maxPoints;
        float spacing; // expected distance between points
    };
    const Case cases[] = {
        {0.25f, 64, 1.0f}, // 15 m/s: a point every fourth frame
        {0.4f, 64, 1.2f}, // the step that passes the distance
        {2.5f, 64, 2.5f}, // faster than one point a frame: one per frame
        {0.25f, 8, 1.0f}, // capped: the oldest go first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", maxPoints " << c.maxPoints);
        boat->transform()->localPosition = eng::Vec3(0.0f);
        trail->maxPoints = c.maxPoints;
        trail->Clear();
        world.Frames();

        Drive(30, c.step); // well within `time`: nothing has expired yet
        std::vector<eng::Vec3> points = Points();
        const float travelled = 30 * c.step;
        const int laid = int(std::floor(travelled / c.spacing + 1e-3f)) + 1;
        ASSERT_EQ(int(points.size()), std::min(laid, c.maxPoints));
        if (c.maxPoints >= laid) {
            EXPECT_FLOAT_EQ(points.front().z, 0.0f) << "the path starts where the object set off";
        }
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_NEAR(points[i].z - points[i - 1].z, c.spacing, 1e-3f);
        EXPECT_LT(travelled - points.back().z, std::max(trail->minVertexDistance, c.step))
            << "the newest point is just behind the object";

        // Three seconds on, every point is younger than `time`, and the oldest nearly that old.
        Drive(180, c.step);
        ASSERT_GT(trail->PointCount(), 0);
        for (int i = 0; i < trail->PointCount(); ++i)
            EXPECT_LT(Now() - trail->GetPoint(i).born, trail->time);
        const float framesPerPoint = c.spacing / c.step;
        if (trail->time / (framesPerPoint * cDt) + 1 <= c.maxPoints) { // not capped
            EXPECT_GT(Now() - trail->GetPoint(0).born, trail->time - (framesPerPoint + 1) * cDt);
        }
        EXPECT_LE(trail->PointCount(), c.maxPoints);
        if (c.maxPoints < 64) {
            EXPECT_EQ(trail->PointCount(), c.maxPoints);
            EXPECT_LT(boat->transform()->position().z - trail->GetPoint(c.maxPoints - 1).position.z, 1.0f) << "the newest stays";
        }
        auto mesh = Mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->vertices.size(), size_t(c.maxPoints + 1) * cColumns);
        EXPECT_TRUE(eng::ValidateMesh(*mesh, nullptr));
    }
}

TEST_F(TrailTest, WidthGrowsAndAlphaFadesWithAge)
{
    Drive(182, 0.25f); // 15 m/s for 3 s: the ribbon is `time` long, and the object half a step past a point
    auto mesh = Mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(RowCount(*mesh), trail->PointCount() + 1) << "a row per point and one at the object";

    const eng::Vertex* head = Row(*mesh, RowCount(*mesh) - 1);
    EXPECT_NEAR(head[cColumns / 2].position.z, boat->transform()->position().z, 1e-4f) << "the ribbon reaches the object";
    EXPECT_NEAR(Width(head), trail->startWidth, 1e-3f);
    EXPECT_NEAR(head[cColumns / 2].color.a, trail->startAlpha, 1e-5f);
    for (int i = 0; i < trail->PointCount(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const eng::Vertex* row = Row(*mesh, i);
        const float u = float(Now() - trail->GetPoint(i).born) / trail->time;
        EXPECT_NEAR(Width(row), trail->startWidth + (trail->endWidth - trail->startWidth) * u, 1e-3f);
        EXPECT_NEAR(row[cColumns - 1].position.z, row[0].position.z, 1e-4f) << "across the path";
        for (int k = 0; k < cColumns; ++k)
            EXPECT_LE(row[k].color.a, trail->startAlpha + 1e-6f);
        EXPECT_EQ(row[0].color.a, 0.0f) << "soft edges";
        EXPECT_EQ(row[cColumns - 1].color.a, 0.0f) << "soft edges";
        if (u > 0.5f) {
            EXPECT_LT(MaxAlpha(row), 0.8f * trail->startAlpha);
        }
    }
    const eng::Vertex* tail = Row(*mesh, 0);
    EXPECT_GT(Width(tail), 0.95f * trail->endWidth);
    EXPECT_LT(MaxAlpha(tail), 0.1f * trail->startAlpha) << "faded out by the time a point goes";
}

TEST_F(TrailTest, StoppedObjectAddsNothingAndItsTrailGoesAfterTime)
{
    Drive(60, 0.2f);
    const eng::Vec3 stop = boat->transform()->localPosition;
    const int laid = trail->PointCount();
    ASSERT_GT(laid, 5);

    // Bobbing on the swell (up and down, a hair sideways) is not travel.
    int frames = 0;
    float headAlphaHalfway = 1.0f;
    for (; Now() - trail->GetPoint(trail->PointCount() - 1).born < trail->time + 0.1; ++frames) {
        At(stop + eng::Vec3(0.02f * std::sin(0.3f * frames), 0.3f * std::sin(0.2f * frames), 0.0f));
        ASSERT_LE(trail->PointCount(), laid) << "frame " << frames;
        if (frames == int(0.5 * trail->time / cDt)) {
            auto mesh = Mesh();
            ASSERT_NE(mesh, nullptr) << "still there halfway";
            headAlphaHalfway = Row(*mesh, RowCount(*mesh) - 1)[cColumns / 2].color.a;
        }
        if (trail->PointCount() == 0)
            break;
    }
    EXPECT_LT(headAlphaHalfway, 0.9f * trail->startAlpha) << "the end at a stopped object fades with the rest";
    EXPECT_EQ(trail->PointCount(), 0);
    EXPECT_EQ(Mesh(), nullptr) << "nothing left to draw";
    EXPECT_LE(frames * cDt, trail->time + 0.2);

    // Setting off again starts from where it stood.
    Drive(20, 0.2f);
    ASSERT_GT(trail->PointCount(), 1);
    EXPECT_NEAR(trail->GetPoint(0).position.z, stop.z, 0.05f);
    EXPECT_NE(Mesh(), nullptr);
}

TEST_F(TrailTest, TeleportStartsANewTrail)
{
    struct Case {
        float jump;
        bool joined;
    };
    const Case cases[] = {{15.0f, true}, {25.0f, false}}; // teleportDistance is 20
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jump " << c.jump);
        boat->transform()->localPosition = eng::Vec3(0.0f);
        trail->Clear();
        world.Frames();
        Drive(60, 0.2f);
        const int before = trail->PointCount();
        const eng::Vec3 landing = boat->transform()->localPosition + eng::Vec3(c.jump, 0, 0);
        At(landing);
        Drive(30, 0.2f);

        auto mesh = Mesh();
        ASSERT_NE(mesh, nullptr);
        if (c.joined) {
            EXPECT_GT(LongestEdge(*mesh), c.jump - 1.0f) << "a fast move is still one path";
            continue;
        }
        EXPECT_LT(LongestEdge(*mesh), 10.0f) << "no streak over the jump";
        ASSERT_GT(trail->PointCount(), before);
        const eng::TrailRenderer::Point& first = trail->GetPoint(before);
        EXPECT_TRUE(first.startsRun);
        EXPECT_NEAR(first.position.x, landing.x, 1e-4f);
        EXPECT_NEAR(first.position.z, landing.z, 1e-4f) << "the new ribbon starts where the object landed";
        EXPECT_NEAR(trail->GetPoint(0).position.x, 0.0f, 1e-4f) << "the old ribbon stays where it was, to fade";
    }
}

TEST_F(TrailTest, NotEmittingAddsNothingAndResumesWithANewRibbon)
{
    Drive(30, 0.2f);
    const int laid = trail->PointCount();
    trail->emitting = false;
    Drive(30, 0.2f);
    EXPECT_EQ(trail->PointCount(), laid);
    auto mesh = Mesh();
    ASSERT_NE(mesh, nullptr) << "what was laid stays and fades";
    const float objectZ = boat->transform()->position().z;
    for (const eng::Vertex& v : mesh->vertices)
        EXPECT_LT(v.position.z, objectZ - 5.0f) << "the ribbon let go of the object";

    trail->emitting = true;
    const float resumedAt = boat->transform()->position().z;
    Drive(30, 0.2f);
    ASSERT_GT(trail->PointCount(), laid + 2);
    EXPECT_TRUE(trail->GetPoint(laid).startsRun);
    EXPECT_NEAR(trail->GetPoint(laid).position.z, resumedAt, 1e-4f);
    EXPECT_LT(LongestEdge(*Mesh()), 5.0f) << "no ribbon over the pause";
}

TEST_F(TrailTest, OddSettingsNeitherCrashNorDrawGarbage)
{
    struct Case {
        const char* what;
        float time, minVertexDistance, startWidth, startAlpha;
        int maxPoints;
        bool draws;
    };
    const Case cases[] = {
        {"no lifetime", 0.0f, 1.0f, 2.0f, 0.5f, 64, false},
        {"negative lifetime", -3.0f, 1.0f, 2.0f, 0.5f, 64, false},
        {"zero distance", 2.0f, 0.0f, 2.0f, 0.5f, 64, true},
        {"negative width and alpha", 2.0f, 1.0f, -4.0f, -1.0f, 64, true},
        {"too few points", 2.0f, 1.0f, 2.0f, 0.5f, -7, true},
        {"too many points", 2.0f, 0.01f, 2.0f, 0.5f, 1000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boat->transform()->localPosition = eng::Vec3(0.0f);
        trail->time = c.time;
        trail->minVertexDistance = c.minVertexDistance;
        trail->startWidth = c.startWidth;
        trail->startAlpha = c.startAlpha;
        trail->maxPoints = c.maxPoints;
        trail->Clear();
        world.Frames();
        Drive(60, 0.3f);
        auto mesh = Mesh();
        EXPECT_EQ(mesh != nullptr, c.draws);
        if (mesh == nullptr)
            continue;
        EXPECT_TRUE(eng::ValidateMesh(*mesh, nullptr));
        EXPECT_LE(mesh->vertices.size(), size_t(256 + 1) * cColumns);
        for (const eng::Vertex& v : mesh->vertices) {
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
            EXPECT_GE(v.color.a, 0.0f);
            EXPECT_LE(v.color.a, 1.0f);
        }
    }
}

TEST_F(TrailTest, RibbonLiesOnTheDrawnSea)
{
    // Coarse cells, so the drawn triangles stand well apart from the smooth waves.
    eng::GameObject* water = eng::GameObject::Create("Water");
    auto* sea = water->AddComponent<eng::SeaRenderer>();
    sea->top = 0.5f;
    sea->cells = 20;
    sea->extent = 100.0f;
    sea->freq1 = 0.7f;
    boat->transform()->localPosition = eng::Vec3(3.0f, 4.0f, -2.0f);
    trail->Clear();
    world.Frames();
    Drive(70, 0.2f, glm::normalize(eng::Vec3(1, 0, 2)));

    auto mesh = trail->BuildMesh(); // the engine's time, the scene's sea
    ASSERT_NE(mesh, nullptr);
    const eng::WaterDesc drawn = sea->Describe(float(Now()), eng::Vec2(0.0f));
    float apart = 0.0f;
    for (const eng::Vertex& v : mesh->vertices) {
        const eng::Vec2 xz(v.position.x, v.position.z);
        ASSERT_NEAR(v.position.y, eng::WaterDrawnHeightAt(drawn, xz) + trail->lift, 1e-4f);
        apart = std::max(apart, std::abs(eng::WaterDrawnHeightAt(drawn, xz) - eng::WaterHeightAt(drawn, xz)));
    }
    EXPECT_GT(apart, 0.03f) << "the drawn surface is not the smooth one here, so the check above means something";

    // Without a sea, at the heights the object had.
    water->SetActive(false);
    mesh = trail->BuildMesh();
    ASSERT_NE(mesh, nullptr);
    for (const eng::Vertex& v : mesh->vertices)
        ASSERT_NEAR(v.position.y, 4.0f + trail->lift, 1e-4f);
}

TEST(WaterDrawnHeight, IsTheGridsTrianglesThroughTheWaveHeights)
{
    eng::WaterDesc water;
    water.cells = 10;
    water.extent = eng::Vec2(40.0f); // 4 m cells
    water.time = 2.5f;
    water.center = eng::Vec2(17.0f, -3.0f); // the grid's centre does not move its vertices
    const float cell = 4.0f;
    for (float gx = -3; gx <= 3; ++gx)
        for (float gz = -3; gz <= 3; ++gz) {
            const eng::Vec2 a = eng::Vec2(gx, gz) * cell;
            const float ha = eng::WaterHeightAt(water, a);
            const float hb = eng::WaterHeightAt(water, a + eng::Vec2(cell, 0));
            const float hc = eng::WaterHeightAt(water, a + eng::Vec2(cell, cell));
            const float hd = eng::WaterHeightAt(water, a + eng::Vec2(0, cell));
            EXPECT_NEAR(eng::WaterDrawnHeightAt(water, a), ha, 1e-5f) << "at a vertex";
            // Each cell is cut from (x, z) to (x + 1, z + 1): below that diagonal one plane, above it the other.
            EXPECT_NEAR(eng::WaterDrawnHeightAt(water, a + eng::Vec2(0.75f, 0.25f) * cell),
                ha + 0.75f * (hb - ha) + 0.25f * (hc - hb), 1e-5f);
            EXPECT_NEAR(eng::WaterDrawnHeightAt(water, a + eng::Vec2(0.25f, 0.75f) * cell),
                ha + 0.75f * (hd - ha) + 0.25f * (hc - hd), 1e-5f);
            EXPECT_NEAR(eng::WaterDrawnHeightAt(water, a + eng::Vec2(0.5f, 0.5f) * cell), 0.5f * (ha + hc), 1e-5f);
        }
}

// ---- on the GPU ----

// Where a world point shows on the screen (pixels, y from the bottom), and the world x, z under a pixel's centre.
struct ScreenMap {
    glm::mat4 viewProj{1.0f};
    glm::ivec2 Pixel(const eng::Vec3& inWorld) const
    {
        glm::vec4 c = viewProj * glm::vec4(inWorld, 1.0f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return glm::ivec2(glm::floor((ndc * 0.5f + 0.5f) * glm::vec2(SceneRenderTest::cWidth, SceneRenderTest::cHeight)));
    }
    eng::Vec2 UnderPixel(glm::ivec2 inPixel) const // straight-down orthographic views only
    {
        glm::vec2 ndc = (glm::vec2(inPixel) + 0.5f) / glm::vec2(SceneRenderTest::cWidth, SceneRenderTest::cHeight) * 2.0f - 1.0f;
        glm::vec4 w = glm::inverse(viewProj) * glm::vec4(ndc, 0.0f, 1.0f);
        return eng::Vec2(w.x, w.z) / w.w;
    }
};

ScreenMap MapOf(const eng::Camera& inCamera)
{
    const eng::CameraDesc d = inCamera.Describe();
    return {eng::CameraProjectionMatrix(d, float(SceneRenderTest::cWidth) / float(SceneRenderTest::cHeight))
        * eng::CameraViewMatrix(d)};
}

// Small flat white squares (20 cm) centred on the given points.
std::shared_ptr<eng::MeshData> Markers(const std::vector<eng::Vec3>& inCentres)
{
    auto mesh = std::make_shared<eng::MeshData>();
    for (const eng::Vec3& c : inCentres) {
        const uint32_t base = uint32_t(mesh->vertices.size());
        for (eng::Vec2 o : {eng::Vec2(-1, -1), eng::Vec2(1, -1), eng::Vec2(1, 1), eng::Vec2(-1, 1)}) {
            eng::Vertex v;
            v.position = c + eng::Vec3(o.x, 0.0f, o.y) * 0.1f;
            mesh->vertices.push_back(v);
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return mesh;
}

bool Bright(glm::ivec3 inC) { return inC.r > 200 && inC.g > 200 && inC.b > 200; }

// Looking straight down with no perspective, a pixel's ray is vertical: a marker just above the sea shows,
// one just below is hidden. At points chosen inside the cells, the smooth waves are centimetres off.
TEST_F(SceneRenderTest, DrawnSeaIsWhereTheCpuSaysItIs)
{
    ASSERT_TRUE(Load("Probe", R"({ "objects": [
      { "name": "Cam", "position": [0.3, 20, -0.7], "rotation": [90, 0, 0], "components": [
          { "type": "Camera", "clear": "color", "orthographic": true, "orthographicSize": 10, "nearClipPlane": 1, "farClipPlane": 40 } ] },
      { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light" } ] },
      { "name": "Environment", "components": [ { "type": "RenderEnvironment", "fog": false } ] },
      { "name": "Water", "components": [ { "type": "SeaRenderer", "cells": 20, "extent": 100, "top": 0.5, "freq1": 0.7,
          "deepColor": [0.05, 0.1, 0.2, 1], "shallowColor": [0.1, 0.2, 0.3, 1] } ] },
      { "name": "Markers", "components": [ { "type": "MeshFilter" },
          { "type": "MeshRenderer", "materials": [ { "name": "Marker", "color": [1, 1, 1, 1], "unlit": true, "doubleSided": true } ] } ] }
    ] })"));
    world->Frames(40); // the waves under way
    world->Engine().GetClock().timeScale = 0.0; // and held there
    const eng::WaterDesc sea = eng::GameObject::Find("Water")->GetComponent<eng::SeaRenderer>()->Describe(
        float(world->Engine().GetClock().time), eng::Vec2(0.0f));
    const ScreenMap map = MapOf(*eng::GameObject::Find("Cam")->GetComponent<eng::Camera>());
    auto* markers = eng::GameObject::Find("Markers")->GetComponent<eng::MeshFilter>();

    // Points on a lattice that does not line up with the 5 m cells, each moved to the centre of its pixel.
    std::vector<glm::ivec2> pixels;
    std::vector<eng::Vec2> spots;
    int offSmooth = 0;
    for (float x = -14.0f; x <= 14.0f; x += 2.3f)
        for (float z = -8.0f; z <= 8.0f; z += 1.9f) {
            const glm::ivec2 pixel = map.Pixel(eng::Vec3(x, 0.0f, z));
            pixels.push_back(pixel);
            spots.push_back(map.UnderPixel(pixel));
            offSmooth
                += std::abs(eng::WaterDrawnHeightAt(sea, spots.back()) - eng::WaterHeightAt(sea, spots.back())) > 0.03f ? 1 : 0;
        }
    EXPECT_GT(offSmooth, int(spots.size()) / 3) << "enough spots where the smooth waves would fail the check";

    const float cMargin = 0.01f;
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "markers just above the drawn height" : "markers just below it");
        std::vector<eng::Vec3> centres;
        for (const eng::Vec2& s : spots)
            centres.emplace_back(s.x, eng::WaterDrawnHeightAt(sea, s) + side * cMargin, s.y);
        markers->SetMesh(Markers(centres));
        world->Frames();
        Picture p = Shot(side > 0 ? "above" : "below");
        int wrong = 0;
        for (const glm::ivec2& px : pixels)
            wrong += Bright(p.At(px.x, px.y)) != (side > 0) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "of " << pixels.size() << " spots";
    }
    world->Engine().GetClock().timeScale = 1.0;
}

// A boat driving up the screen over a dark sea leaves light pixels behind it, none beside it or ahead; once it
// has stopped for longer than the trail lives, the sea is dark again. One small mesh, rebuilt each frame.
TEST_F(SceneRenderTest, WakeShowsBehindAMovingObject)
{
    ASSERT_TRUE(Load("Wake", R"({ "objects": [
      { "name": "Cam", "position": [0, 30, 0], "rotation": [90, 0, 0], "components": [ { "type": "Camera", "clear": "color", "fieldOfView": 50 } ] },
      { "name": "Sun", "rotation": [50, 30, 0], "components": [ { "type": "Light" } ] },
      { "name": "Environment", "components": [ { "type": "RenderEnvironment", "fog": false } ] },
      { "name": "Water", "components": [ { "type": "SeaRenderer", "deepColor": [0.03, 0.06, 0.12, 1], "shallowColor": [0.05, 0.09, 0.16, 1] } ] },
      { "name": "Boat", "position": [0, 0, -12], "children": [
        { "name": "Spume", "components": [ { "type": "TrailRenderer", "time": 2, "startWidth": 2, "endWidth": 5, "startAlpha": 0.7 } ] } ] }
    ] })"));
    eng::Transform* boat = eng::GameObject::Find("Boat")->transform();
    const ScreenMap map = MapOf(*eng::GameObject::Find("Cam")->GetComponent<eng::Camera>());
    // Light pixels on a line across the path (x from inX0 to inX1 at z), a few pixels thick.
    auto lightAcross = [&](const Picture& inP, float inX0, float inX1, float inZ) {
        const glm::ivec2 a = map.Pixel({inX0, 0, inZ}), b = map.Pixel({inX1, 0, inZ});
        return inP.Count(
            std::min(a.x, b.x), a.y - 2, std::abs(b.x - a.x), 5, [](glm::ivec3 px) { return px.r > 60 && px.g > 60; });
    };
    for (int i = 0; i < 42; ++i) { // 1.4 s at 10 m/s, to z = 2, at 30 frames a second
        boat->localPosition.z = -12.0f + 10.0f * float(i + 1) / 30.0f;
        world->Frames(1, 1.0 / 30.0);
    }
    Picture moving = Shot("moving");
    for (float z : {-8.0f, -4.0f, 0.0f})
        EXPECT_GT(lightAcross(moving, -4, 4, z), 30) << "behind, at z " << z;
    for (float x : {-10.0f, 7.0f})
        EXPECT_EQ(lightAcross(moving, x, x + 3, -4), 0) << "beside, at x " << x;
    EXPECT_EQ(lightAcross(moving, -4, 4, 6), 0) << "ahead";
    EXPECT_EQ(render->LastStats().meshDraws, 1);
    EXPECT_EQ(render->CachedMeshCount(), 0u) << "each frame's ribbon goes with its frame";

    for (int i = 0; i < 25; ++i) // stopped for 2.5 s
        world->Frames(1, 0.1);
    Picture after = Shot("stopped");
    for (float z : {-8.0f, -4.0f, 0.0f, 2.0f})
        EXPECT_EQ(lightAcross(after, -4, 4, z), 0) << "gone, at z " << z;
    EXPECT_EQ(render->LastStats().meshDraws, 0);
}

} // namespace
