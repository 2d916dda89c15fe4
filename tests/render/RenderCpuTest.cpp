// Renderer pieces that need no GL: text decoding and layout, mesh building and merging, cameras, waves, stats.
#include "platform/render/gpu/CameraDesc.h"
#include "platform/render/gpu/FontAtlas.h"
#include "platform/render/gpu/FpsCounter.h"
#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/gpu/RenderStats.h"
#include "platform/render/gpu/TextLayout.h"
#include "platform/render/gpu/UiAtlas.h"
#include "platform/render/gpu/UiBatcher.h"
#include "platform/render/gpu/MipChain.h"
#include "platform/render/gpu/Utf8.h"
#include "platform/render/gpu/Water.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace eng {
namespace {

// Bad input never stops the decoding: every byte that cannot be part of a valid sequence turns
// into one U+FFFD, and reading goes on after it.
TEST(Utf8, DecodesLatinTextAndReplacesBrokenBytes)
{
    struct Case {
        const char* bytes;
        std::u32string expected;
    };
    // The euro sign shows the joining of bits: E2 82 AC carries 2, 02 and 2C, which make 20AC. The
    // overlong slash gives two replacements for its two bytes, and the surrogate three for its
    // three. The literal after \x80 is split because b is a hex digit and would be read as part of
    // the escape.
    const Case cases[] = {
        {"Boat", U"Boat"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"5\xE2\x82\xAC", U"5\u20AC"},
        {"\xF0\x9F\x90\x9F", U"\U0001F41F"},
        {"a\xC3", U"a\uFFFD"}, // cut short
        {"\x80"
         "b",
            U"\uFFFDb"}, // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"}, // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"", U""},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got = DecodeUtf8(c.bytes);
        // Copied into a string so that it can be compared with the expected literal and printed on
        // failure.
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << "input: " << c.bytes;
    }
}

// Every face's stored normal matches its winding and points away from the shape's centre.
void ExpectClosedOutwardMesh(const MeshData& inMesh, const char* inName)
{
    std::string error;
    // Validation comes first because the loop below uses the indices without checking them. A
    // failed ASSERT returns from this helper only, so the calling test goes on.
    ASSERT_TRUE(ValidateMesh(inMesh, &error)) << inName << ": " << error;
    ASSERT_GT(inMesh.TriangleCount(), 0u) << inName;
    for (size_t t = 0; t < inMesh.indices.size(); t += 3) {
        const Vertex& a = inMesh.vertices[inMesh.indices[t]];
        const Vertex& b = inMesh.vertices[inMesh.indices[t + 1]];
        const Vertex& c = inMesh.vertices[inMesh.indices[t + 2]];
        // The cross product gives the normal that the winding implies. A triangle without area
        // would make it NaN, which fails both checks below.
        glm::vec3 n = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_NEAR(glm::dot(n, a.normal), 1.0f, 1e-4f) << inName << " triangle " << t / 3;
        // The triangle's centre serves as the outward direction, which works because these shapes
        // are convex and lie around the origin.
        EXPECT_GT(glm::dot(n, (a.position + b.position + c.position) / 3.0f), 0.0f) << inName << " triangle " << t / 3;
    }
}

// Checks each builder for winding, normals, triangle count and colour.
TEST(MeshBuilders, PrimitivesHaveFlatOutwardFaces)
{
    const glm::vec4 red(1, 0, 0, 1);
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        uint32_t triangles;
    };
    // The counts follow from the shapes. A box has 6 faces of 2 triangles. A cylinder with 8
    // segments has 16 on its side and 8 on each cap. A cone with 6 has 6 on its side and 6 in its
    // base. The sphere has 4 rings of 6 segments: the two at the poles give 6 triangles each, the
    // two between them 12 each, 36 in all.
    const Case cases[] = {
        {"box",
            [&] {
                return MakeBox({2, 1, 3}, red);
            },
            12},
        {"cylinder", [&] { return MakeCylinder(1, 2, 8, red); }, 32},
        {"cone", [&] { return MakeCone(1, 2, 6, red); }, 12},
        {"sphere", [&] { return MakeSphere(1, 4, 6, red); }, 36},
    };
    for (const Case& c : cases) {
        MeshData mesh = c.build();
        ExpectClosedOutwardMesh(mesh, c.name);
        EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(mesh.vertices.front().color, red) << c.name;
    }
}

// Sizes are full extents centred on the origin, so a box of 2 by 4 by 6 reaches 1, 2 and 3 to each
// side.
TEST(MeshBuilders, BoxAndPlaneHaveTheAskedSize)
{
    MeshData box = MakeBox({2, 4, 6});
    // Starts inside out, so the first vertex replaces both bounds.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : box.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_EQ(lo, glm::vec3(-1, -2, -3));
    EXPECT_EQ(hi, glm::vec3(1, 2, 3));

    // The second argument counts cells: 5 x 2 cells of two triangles each make 20. The grid lies
    // in the xz plane and faces up.
    MeshData plane = MakePlaneGrid({10, 4}, {5, 2});
    EXPECT_EQ(plane.TriangleCount(), 20u);
    for (const Vertex& v : plane.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
        EXPECT_LE(std::abs(v.position.x), 5.0f);
        EXPECT_LE(std::abs(v.position.z), 2.0f);
    }
}

// Merging transforms the vertices and moves the second piece's indices past the first piece's
// vertices, while both pieces stay in a single sub-mesh that can be drawn at once.
TEST(MeshData, AppendMovesPiecesIntoOneSubMeshAndKeepsFacesOutward)
{
    MeshData merged;
    MeshData box = MakeBox(glm::vec3(1.0f));
    AppendMesh(merged, box, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    // A mirrored piece must still face outward once merged.
    AppendMesh(merged, box, glm::scale(glm::translate(glm::mat4(1.0f), {-10, 0, 0}), {-1, 1, 1}));

    ASSERT_EQ(merged.subMeshes.size(), 1u);
    // A box has 12 triangles and so 36 indices.
    EXPECT_EQ(merged.subMeshes[0].indexCount, 2 * 36u);
    EXPECT_EQ(merged.vertices.size(), 2 * box.vertices.size());
    // The first piece keeps its place at the front, moved by its own 10 units.
    EXPECT_FLOAT_EQ(merged.vertices.front().position.x, 10.0f + box.vertices.front().position.x);

    for (size_t t = 0; t < merged.indices.size(); t += 3) {
        const Vertex& a = merged.vertices[merged.indices[t]];
        const Vertex& b = merged.vertices[merged.indices[t + 1]];
        const Vertex& c = merged.vertices[merged.indices[t + 2]];
        // The boxes reach only half a unit from their centres at x = 10 and x = -10, so the sign
        // of x tells which one a triangle belongs to.
        glm::vec3 centre = a.position.x > 0 ? glm::vec3(10, 0, 0) : glm::vec3(-10, 0, 0);
        // Left at its natural length because only the signs are tested. Scaling x by -1 reverses
        // the winding, so the mirrored piece passes only if its triangles are turned round as well
        // as its normals.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(n, (a.position + b.position + c.position) / 3.0f - centre), 0.0f) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(a.normal, n), 0.0f) << "triangle " << t / 3;
    }
}

// The 36 indices of the box are split into 6 and 30. Asking for sub-mesh 1 must bring over the 30
// alone, which is 10 triangles.
TEST(MeshData, AppendTakesOnlyTheAskedSubMesh)
{
    MeshData twoParts = MakeBox(glm::vec3(1.0f));
    twoParts.subMeshes = {SubMesh{0, 6}, SubMesh{6, 30}};
    MeshData merged;
    AppendMesh(merged, twoParts, glm::mat4(1.0f), 1);
    EXPECT_EQ(merged.TriangleCount(), 10u);
}

// The message has to carry the detail that leads to the fault: the bad index, or the number of the
// sub-mesh.
TEST(MeshData, ValidateNamesTheFault)
{
    MeshData mesh = MakeBox(glm::vec3(1.0f));
    std::string error;
    mesh.indices.back() = 999;
    EXPECT_FALSE(ValidateMesh(mesh, &error));
    EXPECT_NE(error.find("999"), std::string::npos) << error;

    // Built afresh, so that the bad index from the first half cannot be what gets reported.
    mesh = MakeBox(glm::vec3(1.0f));
    // Starts at 30 and asks for 10, which ends at 40, beyond the 36 indices of the box.
    mesh.subMeshes = {SubMesh{30, 10}};
    EXPECT_FALSE(ValidateMesh(mesh, &error));
    EXPECT_NE(error.find("sub-mesh 0"), std::string::npos) << error;
}

// The view matrix flips z but leaves x and y as they are, so it mirrors and is not a plain
// rotation. Code that depends on winding has to allow for that.
TEST(Camera, LooksAlongPlusZWithPlusXOnTheRight)
{
    CameraDesc camera;
    camera.position = {1, 2, 3};
    glm::mat4 view = CameraViewMatrix(camera);
    // A point 10 units in front of the camera, which stands at z = 3.
    glm::vec4 ahead = view * glm::vec4(1, 2, 13, 1);
    EXPECT_NEAR(ahead.z, -10.0f, 1e-4f); // GL view space looks down -z
    glm::vec4 right = view * glm::vec4(2, 2, 3, 1);
    EXPECT_NEAR(right.x, 1.0f, 1e-4f);
    glm::vec4 up = view * glm::vec4(1, 3, 3, 1);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);

    // Turned 90 degrees about +y, forward becomes +x.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Again 10 units away, this time along +x from the camera's x = 1, so it must land straight
    // ahead with nothing to the side.
    glm::vec4 turned = CameraViewMatrix(camera) * glm::vec4(11, 2, 3, 1);
    EXPECT_NEAR(turned.z, -10.0f, 1e-4f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-4f);
}

// The viewport is given in fractions of the target and comes back as x, y, width and height in
// pixels.
TEST(Camera, PixelViewportStaysInsideTheTarget)
{
    CameraDesc camera;
    camera.viewport = {0.75f, 0.5f, 0.5f, 0.5f};
    // The left edge is 0.75 * 400 = 300. Half the width would be 200 pixels, but only 100 remain
    // before the right edge, so it is cut to that.
    EXPECT_EQ(CameraPixelViewport(camera, {400, 200}), glm::ivec4(300, 100, 100, 100));
    camera.viewport = {0, 0, 0, 0};
    // An empty viewport still yields one pixel, so the size is never zero.
    EXPECT_EQ(CameraPixelViewport(camera, {400, 200}), glm::ivec4(0, 0, 1, 1));
}

// The amplitude must be a true bound on the height above or below the top, and the waves must
// cancel out on average.
TEST(Water, SwellIsCentredOnTheTopAndMovesWithTime)
{
    WaterDesc water;
    water.top = 2.0f;
    water.time = 3.0f;
    const float amplitude = WaterSwellAmplitude(water);
    EXPECT_GT(amplitude, 0.3f);
    EXPECT_LT(amplitude, 2.0f);

    // Summed in double because the grid has about 95,000 points, and a float total would lose
    // small parts of each height.
    double sum = 0.0;
    int count = 0;
    float moved = 0.0f;
    WaterDesc later = water;
    later.time = 4.5f;
    // The steps of 3.7 and 4.1 are uneven on purpose of spacing: samples fall on many different
    // parts of the waves over 1200 units each way.
    for (float x = -600; x <= 600; x += 3.7f)
        for (float z = -600; z <= 600; z += 4.1f) {
            float h = WaterHeightAt(water, {x, z});
            EXPECT_LE(std::abs(h - water.top), amplitude + 1e-4f);
            sum += h;
            ++count;
            // Keeps the largest change at one place between 3.0 and 4.5 seconds. A surface that
            // ignored time would leave it at zero.
            moved = std::max(moved, std::abs(WaterHeightAt(later, {x, z}) - h));
        }
    EXPECT_NEAR(sum / count, water.top, 0.05);
    EXPECT_GT(moved, 0.1f);
}

// The two ways of stopping the water differ: without frequency the shape may stay uneven but does
// not change with time, and without motion every point lies exactly at the top.
TEST(Water, NoFrequencyMeansAStillSurfaceAndNoMotionMeansFlat)
{
    WaterDesc still;
    still.freq[0] = still.freq[1] = still.freq[2] = 0.0f;
    WaterDesc later = still;
    later.time = 100.0f;
    EXPECT_FLOAT_EQ(WaterHeightAt(still, {5, 7}), WaterHeightAt(later, {5, 7}));

    WaterDesc flat;
    for (int i = 0; i < 3; ++i)
        flat.xMotion[i] = flat.yMotion[i] = 0.0f;
    flat.top = -1.5f;
    flat.time = 12.0f;
    EXPECT_FLOAT_EQ(WaterHeightAt(flat, {3, -9}), -1.5f);
}

// The phases are wrapped into one turn before use. At a million seconds neighbouring floats are
// 0.0625 apart, so an unwrapped phase would move in visible jumps. The limit 6.2832 lies just
// above two pi.
TEST(Water, LongSessionsKeepThePhaseSmall)
{
    WaterDesc water;
    water.time = 1.0e6f;
    WaveTerms terms = ComputeWaveTerms(water);
    for (float phase : terms.phase) {
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 6.2832f);
    }
}

// The rate is rounded to a whole number, 59.7 to 60, and a negative one is shown as 0.
TEST(RenderStats, FormatsTheOverlayLine)
{
    RenderStats stats;
    stats.drawCalls = 12;
    stats.triangles = 3400;
    EXPECT_EQ(FormatRenderStats(59.7f, stats), "fps 60  draws 12  tris 3400");
    EXPECT_EQ(FormatRenderStats(-1.0f, RenderStats{}), "fps 0  draws 0  tris 0");
}

// Nothing is reported until the window is full. After 29 frames about 0.483 of the 0.5 seconds
// have passed and the rate is still 0; the 30th completes the window, and 30 / 0.5 gives 60.
TEST(FpsCounter, AveragesOverItsWindow)
{
    FpsCounter counter(0.5f);
    for (int i = 0; i < 29; ++i)
        counter.AddFrame(1.0f / 60.0f);
    EXPECT_EQ(counter.Fps(), 0.0f);
    counter.AddFrame(1.0f / 60.0f);
    EXPECT_NEAR(counter.Fps(), 60.0f, 0.01f);
}

// Quads are joined only with the batch right before them, as drawing order decides what covers
// what.
TEST(UiBatcher, MergesNeighboursThatShareATexture)
{
    UiBatcher batcher;
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned tex : {1u, 1u, 2u, 1u})
        batcher.AddQuad(tex, corners, uvs, glm::vec4(1.0f));
    ASSERT_EQ(batcher.Batches().size(), 3u); // order is kept, so the last quad cannot join the first batch
    // Six vertices for each quad: the first batch holds two quads and 12 vertices, the second adds
    // 6, so the third starts at 18.
    EXPECT_EQ(batcher.Batches()[0].vertexCount, 12u);
    EXPECT_EQ(batcher.Batches()[2].firstVertex, 18u);
}

// Each level of a picture's cell holds the picture's own level where the picture lies, with that level's edges
// repeated around it (what clamping its own texture reads); sizes that would not line up are refused.
TEST(UiAtlas, CellLevelsHoldThePicturesOwnLevelsWithTheirEdgesRepeated)
{
    // 37 is odd and 42 halves only once before it becomes odd, while the third size is over the
    // limit for one side.
    EXPECT_FALSE(AtlasTakes(37, 32));
    EXPECT_FALSE(AtlasTakes(32, 42));
    EXPECT_FALSE(AtlasTakes(cAtlasMaxSide + cAtlasAlign, 16));
    for (glm::ivec2 size : {glm::ivec2(48, 32), glm::ivec2(16, 16), glm::ivec2(160, 164), glm::ivec2(384, 40)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_TRUE(AtlasTakes(size.x, size.y));
        std::vector<uint8_t> own(size_t(size.x) * size_t(size.y) * 4);
        // Neighbouring bytes get different values, so a shift by one pixel or a swap of channels
        // shows up as a mismatch.
        for (size_t i = 0; i < own.size(); ++i)
            own[i] = uint8_t((i * 37 + i / 7) % 251);
        const std::vector<std::vector<uint8_t>> levels = AtlasCellLevels(own.data(), size.x, size.y);
        const glm::ivec2 cell = AtlasCellSize(size.x, size.y);
        ASSERT_EQ(int(levels.size()), cAtlasLevels);
        EXPECT_EQ(cell.x % cAtlasAlign, 0);
        EXPECT_GE(cell.x, size.x + 2 * cAtlasPad);
        int w = size.x, h = size.y;
        for (int level = 0; level < cAtlasLevels; ++level) {
            // Padding and cell shrink by half with each level, in step with the picture, so the
            // picture stays at the same relative place in its cell.
            const int pad = cAtlasPad >> level, cw = cell.x >> level, ch = cell.y >> level;
            ASSERT_EQ(levels[size_t(level)].size(), size_t(cw) * size_t(ch) * 4);
            // Counted first and checked once, so a wrong level gives one failure and not one for
            // each byte.
            int mismatches = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    // A position in the padding is pulled to the nearest pixel of the picture.
                    // With a pad of 8, for instance, columns 0 to 8 all read the picture's column
                    // 0.
                    const int sx = std::clamp(x - pad, 0, w - 1), sy = std::clamp(y - pad, 0, h - 1);
                    for (int k = 0; k < 4; ++k)
                        mismatches += levels[size_t(level)][(size_t(y) * size_t(cw) + size_t(x)) * 4 + size_t(k)]
                            != own[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(k)];
                }
            EXPECT_EQ(mismatches, 0) << "level " << level;
            int nw = 0, nh = 0;
            // The reference picture is halved after its level has been compared, so the next round
            // sees the picture's own next level. The sizes go to separate variables and are taken
            // over afterwards.
            own = HalveRgba(own.data(), w, h, nw, nh);
            w = nw;
            h = nh;
        }
    }
}

// Checks the packer by its results alone: cells are aligned, lie inside the atlas and never
// overlap, however they were arranged.
TEST(UiAtlas, PackerPlacesAlignedCellsApartUntilFull)
{
    AtlasPacker packer;
    std::vector<std::pair<glm::ivec2, glm::ivec2>> placed; // corner, cell size
    glm::ivec2 corner;
    EXPECT_FALSE(packer.Place(cAtlasMaxSide + cAtlasAlign, 16, corner)) << "too big for the atlas";
    EXPECT_FALSE(packer.Place(0, 16, corner));
    // Seven widths from 96 to 288 and five heights from 64 to 256 take turns. The loop ends at the
    // first refusal; the limit of 1000 only guards against a packer that never says no.
    for (int i = 0; i < 1000 && packer.Place(96 + i % 7 * 32, 64 + i % 5 * 48, corner); ++i)
        placed.emplace_back(corner, AtlasCellSize(96 + i % 7 * 32, 64 + i % 5 * 48));
    ASSERT_GT(placed.size(), 20u);
    ASSERT_LT(placed.size(), 1000u) << "the atlas fills up";
    for (size_t a = 0; a < placed.size(); ++a) {
        const auto& [ca, sa] = placed[a];
        EXPECT_EQ(ca.x % cAtlasAlign, 0);
        EXPECT_EQ(ca.y % cAtlasAlign, 0);
        EXPECT_LE(ca.x + sa.x, cAtlasSize.x);
        EXPECT_LE(ca.y + sa.y, cAtlasSize.y);
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const auto& [cb, sb] = placed[b];
            // Two cells are apart if one ends before the other begins on either axis. Touching
            // edges are allowed, since the padding lies inside the cells.
            const bool apart = ca.x + sa.x <= cb.x || cb.x + sb.x <= ca.x || ca.y + sa.y <= cb.y || cb.y + sb.y <= ca.y;
            EXPECT_TRUE(apart) << a << " and " << b << " overlap";
        }
    }
    // A freed cell serves the next picture of its size; then the atlas is full again.
    packer.Free(placed[3].first, 96 + 3 % 7 * 32, 64 + 3 % 5 * 48);
    // Uses the size of entry 3 again, 192 by 208, so the freed corner has to come back.
    ASSERT_TRUE(packer.Place(96 + 3 % 7 * 32, 64 + 3 % 5 * 48, corner));
    EXPECT_EQ(corner, placed[3].first);
    packer.Reset();
    ASSERT_TRUE(packer.Place(16, 16, corner));
    EXPECT_EQ(corner, glm::ivec2(0)) << "space comes back after a reset";
}

// Loads the system's sans font for each test. A machine without one skips these tests, as layout
// cannot be checked without real glyphs.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        std::string path = FontAtlas::FindFontFile("sans", &error);
        // An empty path short-circuits the load, so the message from the search is kept for the
        // skip. Skipping in SetUp also keeps the test body from running.
        if (path.empty() || !mFont.LoadFile(path, &error))
            GTEST_SKIP() << "no system font: " << error;
    }
    FontAtlas mFont;
};

TEST_F(FontTest, SansIsFoundAndCoversLatinText)
{
    EXPECT_NE(mFont.Path().find("DejaVuSans"), std::string::npos) << mFont.Path();
    const BakedFont* font = mFont.Get(24.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->pixelSize, 24);
    for (char32_t cp : {U'A', U'g', U'\u00E9', U'\u00DF', U'\u0151', U'\u20AC'})
        EXPECT_NE(font->Find(cp), nullptr) << "code point " << uint32_t(cp);
    // 24.4 rounds to 24 and must return the very same object, not an equal copy.
    EXPECT_EQ(mFont.Get(24.4f), font); // one atlas per whole pixel size
}

// A font that failed to load stays usable: it has no atlas to give, and any text measures zero, so
// callers need no check of their own before measuring.
TEST(FontAtlas, MissingOrBrokenFileIsReportedNotFatal)
{
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.LoadFile("/nonexistent/boat.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/boat.ttf"), std::string::npos) << error;
    // This path is not a font file, so the load has to fail here too.
    EXPECT_FALSE(font.LoadFile("/etc/hostname", &error));
    EXPECT_EQ(font.Get(20.0f), nullptr);
    EXPECT_EQ(MeasureText(font, "text", 20.0f), glm::vec2(0.0f));
}

// The rect runs from 100 to 300 across and from 100 to 140 upwards, since the pivot at 0, 0 makes
// the position its lower left corner. Centred text therefore lies around 200.
TEST_F(FontTest, LayoutAlignsInsideTheRect)
{
    struct Case {
        TextAlignH align;
        float expectedLeft;
        float expectedRight;
    };
    UiText text;
    text.text = "Fish";
    text.pixelSize = 20.0f;
    text.position = {100, 100};
    text.size = {200, 40};
    text.pivot = {0, 0};
    const float width = MeasureText(mFont, text.text, text.pixelSize).x;
    ASSERT_GT(width, 20.0f);
    const Case cases[] = {
        {TextAlignH::Left, 100, 100 + width},
        {TextAlignH::Center, 200 - width / 2, 200 + width / 2},
        {TextAlignH::Right, 300 - width, 300},
    };
    for (const Case& c : cases) {
        text.alignH = c.align;
        std::vector<GlyphQuad> quads;
        LayoutText(mFont, text, quads);
        ASSERT_EQ(quads.size(), 4u);
        float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const GlyphQuad& q : quads) {
            lo = std::min(lo, q.min.x);
            hi = std::max(hi, q.max.x);
            bottom = std::min(bottom, q.min.y);
            top = std::max(top, q.max.y);
        }
        // The quads cover the glyphs' ink, which begins and ends a little off the measured
        // advance, hence the 3 pixels of tolerance.
        EXPECT_NEAR(lo, c.expectedLeft, 3.0f) << int(c.align);
        EXPECT_NEAR(hi, c.expectedRight, 3.0f) << int(c.align);
        EXPECT_GE(bottom, 100.0f);
        EXPECT_LE(top, 140.0f);
    }
}

TEST_F(FontTest, LongTextWrapsAtSpacesAndNewlinesBreak)
{
    UiText text;
    text.text = "catch the big fish before the sharks";
    text.pixelSize = 20.0f;
    text.size = {120, 200};
    // Counts lines by grouping quads whose tops lie within 8 pixels of one another: letters of one
    // line differ in height by less than that, and lines lie more than 20 apart. The text is
    // captured by reference, so each call sees the latest changes.
    auto lineCount = [&] {
        std::vector<GlyphQuad> quads;
        LayoutText(mFont, text, quads);
        std::vector<float> baselines;
        for (const GlyphQuad& q : quads)
            if (std::none_of(baselines.begin(), baselines.end(), [&](float b) { return std::abs(b - q.max.y) < 8.0f; }))
                baselines.push_back(q.max.y);
        return baselines.size();
    };
    EXPECT_GE(lineCount(), 3u);
    text.wrap = false;
    EXPECT_EQ(lineCount(), 1u);
    // Wrapping is still off here, so the second line can come only from the newline.
    text.text = "one\ntwo";
    EXPECT_EQ(lineCount(), 2u);

    glm::vec2 oneLine = MeasureText(mFont, "one", 20.0f);
    glm::vec2 twoLines = MeasureText(mFont, "one\ntwo", 20.0f);
    // Height depends on the number of lines and not on the letters in them. One line is taller
    // than the pixel size because it includes the spacing between lines.
    EXPECT_NEAR(twoLines.y, 2.0f * oneLine.y, 0.01f);
    EXPECT_GT(oneLine.y, 20.0f);
}

} // namespace
} // namespace eng
