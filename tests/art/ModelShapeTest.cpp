// The shapes the game relies on: boat sizes and float line, the shark's swinging tail, the pulley's wheel,
// the wheel's plane and the coast's seamless ends.
#include "art/BoatModels.h"
#include "art/CreatureModels.h"
#include "art/ModelRegistry.h"
#include "art/PropModels.h"
#include "art/SceneryModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace art {
namespace {

// Builds models by name and measures them: the tests take the bounding box of a whole mesh, or of
// one sub-mesh found through its material's name, and hold it against fixed limits or the
// constants that the model headers declare. Build records a failure without stopping the test and
// still returns the model, so the checks after it run on whatever was filled in. SubMeshOf gives
// the index that SubMeshBounds needs. The tests share no state, so they can run in any order.
Model Build(const std::string& inName)
{
    Model model;
    EXPECT_TRUE(BuildModel(inName, model)) << inName;
    return model;
}

// The index found among the materials is used as a sub-mesh index, so this relies on both lists
// having the same order. The first match wins. A missing name gives -1, which callers must rule
// out before passing it on.
int SubMeshOf(const Model& inModel, const std::string& inMaterial)
{
    for (size_t i = 0; i < inModel.materials.size(); ++i)
        if (inModel.materials[i].name == inMaterial)
            return int(i);
    return -1;
}

// Copies the vertices that the range's indices point at into a scratch mesh. A vertex used by
// several triangles is copied several times, which cannot change a minimum or maximum. The scratch
// mesh gets no indices, so MeshBounds has to go by the vertices alone.
ModelBounds SubMeshBounds(const Model& inModel, int inSubMesh)
{
    const eng::SubMesh range = inModel.mesh.GetSubMesh(inSubMesh);
    eng::MeshData part;
    for (uint32_t i = range.firstIndex; i < range.firstIndex + range.indexCount; ++i)
        part.vertices.push_back(inModel.mesh.vertices[inModel.mesh.indices[i]]);
    return MeshBounds(part);
}

std::string BoatName(int inIndex) { return "boat" + std::to_string(inIndex); }

TEST(BoatModels, FaceForwardAtTheSizeAndDepthThePhysicsFloats)
{
    for (int i = 0; i < cBoatCount; ++i) {
        SCOPED_TRACE(BoatName(i));
        const ModelBounds b = MeshBounds(Build(BoatName(i)).mesh);
        const glm::vec3 size = b.Size();
        // Size only proves that the boat lies along z. Which end is the front is settled by
        // BowIsTheNarrowEnd.
        EXPECT_GT(size.z, size.x) << "bow along +z";
        EXPECT_GE(size.x, 2.5f);
        EXPECT_LE(size.x, 3.5f) << "width";
        EXPECT_GE(size.z, 5.0f);
        EXPECT_LE(size.z, 8.0f);
        EXPECT_GE(b.min.y, -2.0f) << "bottom";
        EXPECT_LE(b.min.y, -1.0f) << "bottom";
        // Centred on the origin along x and roughly along z, standing out of the water line at -0.5.
        EXPECT_NEAR(b.Centre().x, 0.0f, 0.15f);
        // Looser than across the boat: a hull from z = -3.5 to 2.5 has its centre at -0.5 and
        // still passes.
        EXPECT_NEAR(b.Centre().z, 0.0f, 0.8f);
        EXPECT_GT(b.max.y, 0.0f);
    }
}

// Below the deck the stern is the wide end and the bow the narrow one: a boat built backwards would
// show its transom at +z.
TEST(BoatModels, BowIsTheNarrowEnd)
{
    for (int i = 0; i < cBoatCount; ++i) {
        SCOPED_TRACE(BoatName(i));
        const Model model = Build(BoatName(i));
        const ModelBounds b = MeshBounds(model.mesh);
        // Each is the largest distance from the centre plane, so half the width of that end, and
        // stays 0 if no vertex falls in its slice.
        float sternWidth = 0.0f, bowWidth = 0.0f;
        for (const eng::Vertex& v : model.mesh.vertices) {
            // Whatever stands above y = 0 is left out, so a cabin or rail cannot widen either end.
            // Vertices at exactly 0 still count.
            if (v.position.y > 0.0f)
                continue;
            // The slices are 15% of the length: a boat from z = -3 to 3 is 6 long, so the stern is
            // below -2.1 and the bow above 2.1.
            if (v.position.z < b.min.z + 0.15f * b.Size().z)
                sternWidth = std::max(sternWidth, std::abs(v.position.x));
            if (v.position.z > b.max.z - 0.15f * b.Size().z)
                bowWidth = std::max(bowWidth, std::abs(v.position.x));
        }
        EXPECT_GT(sternWidth, bowWidth);
    }
}

TEST(BoatModels, EightBoatsThatAllDiffer)
{
    // Entry i belongs to boat i. Sets make the order of the materials irrelevant when two boats
    // are compared.
    std::vector<std::pair<ModelBounds, std::set<std::string>>> looks;
    for (int i = 0; i < cBoatCount; ++i) {
        const Model model = Build(BoatName(i));
        std::set<std::string> materials;
        for (const ModelMaterial& m : model.materials)
            materials.insert(m.name);
        looks.push_back({MeshBounds(model.mesh), materials});
    }
    // Starting j after i compares each pair once and no boat with itself.
    for (int i = 0; i < cBoatCount; ++i)
        for (int j = i + 1; j < cBoatCount; ++j) {
            const glm::vec3 d = glm::abs(looks[size_t(i)].first.Size() - looks[size_t(j)].first.Size());
            // One axis is enough: lengths of 6.0 and 6.2 differ by 0.2 and pass. Two boats of
            // equal size need different material names, as another colour under the same name does
            // not count here.
            const bool sizeDiffers = std::max({d.x, d.y, d.z}) > 0.1f;
            const bool materialsDiffer = looks[size_t(i)].second != looks[size_t(j)].second;
            EXPECT_TRUE(sizeDiffers || materialsDiffer) << BoatName(i) << " looks like " << BoatName(j);
        }
}

TEST(BoatModels, IndexOutOfRangeFails)
{
    Model model;
    // The first index below the range and the first above it; valid ones run from 0 to cBoatCount
    // - 1.
    EXPECT_FALSE(BuildBoat(-1, model));
    EXPECT_FALSE(BuildBoat(cBoatCount, model));
    // Both refused calls were given this same model, so neither may have left geometry in it.
    EXPECT_TRUE(model.mesh.vertices.empty());
}

TEST(SharkModel, TailIsItsOwnSubMeshBehindThePivot)
{
    const Model shark = Build("shark");
    const int tail = SubMeshOf(shark, "SharkTail");
    // Stops the test here, since -1 must not reach GetSubMesh.
    ASSERT_GE(tail, 0);
    const ModelBounds all = MeshBounds(shark.mesh);
    const ModelBounds t = SubMeshBounds(shark, tail);
    // The tail may reach up to 0.1 ahead of the pivot, into the body, but no further.
    EXPECT_LE(t.max.z, cSharkTailPivot.z + 0.1f) << "the tail starts at its pivot";
    EXPECT_NEAR(t.min.z, all.min.z, 1e-4f) << "the tail is the back end";
    EXPECT_GT(all.max.z, 1.0f) << "snout at +z";
    // The pivot's height must lie within the tail, and its x on the tail's middle, so a turn about
    // it swings the tail from its root and evenly to both sides.
    EXPECT_LT(t.min.y, cSharkTailPivot.y);
    EXPECT_GT(t.max.y, cSharkTailPivot.y);
    EXPECT_NEAR(t.Centre().x, cSharkTailPivot.x, 1e-3f);
    // The body keeps the rest: the tail does not swallow the whole shark.
    EXPECT_LT(shark.mesh.GetSubMesh(tail).indexCount, shark.mesh.indices.size() / 3);
}

TEST(PulleyModel, WheelTurnsAboutItsDocumentedAxle)
{
    const Model pulley = Build("pulley");
    const int wheel = SubMeshOf(pulley, "PulleyWheel");
    ASSERT_GE(wheel, 0);
    const ModelBounds w = SubMeshBounds(pulley, wheel);
    // If the centre of the wheel's box were off the axle, the wheel would wobble as it turned.
    EXPECT_NEAR(w.Centre().y, cPulleyWheelCentre.y, 0.02f);
    EXPECT_NEAR(w.Centre().z, cPulleyWheelCentre.z, 0.02f);
    EXPECT_NEAR(w.Centre().x, cPulleyWheelCentre.x, 0.02f);
    // Half the height of a round wheel's box is its radius, which must agree with the constant to
    // within 0.03.
    EXPECT_NEAR(0.5f * w.Size().y, cPulleyWheelRadius, 0.03f);
    EXPECT_LT(w.Size().x, w.Size().y) << "axle along x: the wheel is thin across x";
    EXPECT_NEAR(MeshBounds(pulley.mesh).min.y, 0.0f, 0.05f) << "stands on its origin";
}

TEST(SteeringWheelModel, LiesInTheXyPlaneAroundItsHub)
{
    const ModelBounds b = MeshBounds(Build("steeringwheel").mesh);
    // A wheel 0.4 across must be less than 0.1 deep. Near equal width and height then make it
    // round rather than oval.
    EXPECT_LT(b.Size().z, 0.25f * b.Size().x);
    EXPECT_NEAR(b.Size().x, b.Size().y, 0.05f);
    // The distance from the origin checks all three axes at once.
    EXPECT_NEAR(glm::length(b.Centre()), 0.0f, 0.02f);
}

TEST(PropModels, SitWhereTheGamePutsThem)
{
    // Heights here are measured from y = 0 as the water line.
    const ModelBounds buoy = MeshBounds(Build("buoy").mesh);
    EXPECT_LT(buoy.min.y, 0.0f) << "the float sits in the water";
    EXPECT_GT(buoy.max.y, 1.5f) << "its flag stands well clear";
    const ModelBounds net = MeshBounds(Build("net").mesh);
    EXPECT_LT(net.min.y, -1.5f) << "the bag hangs below its hoop";
    const ModelBounds dock = MeshBounds(Build("dock").mesh);
    EXPECT_LT(dock.min.y, -1.0f) << "posts reach down into the water";
    EXPECT_GT(dock.Size().z, dock.Size().x);
    for (const char* name : {"rock", "reef", "island", "coast"}) {
        const ModelBounds b = MeshBounds(Build(name).mesh);
        EXPECT_LT(b.min.y, 0.0f) << name << " reaches below the water line";
        EXPECT_GT(b.max.y, 0.0f) << name << " shows above it";
    }
    const ModelBounds reef = MeshBounds(Build("reef").mesh);
    EXPECT_GT(reef.Size().x, 4.0f * reef.Size().y) << "a reef is flat and wide";
}

// Placed cCoastTileLength apart, two pieces of coast must meet in the same outline.
TEST(CoastModel, EndsMatchSoPiecesTile)
{
    const Model coast = Build("coast");
    const ModelBounds b = MeshBounds(coast.mesh);
    EXPECT_NEAR(b.Size().x, cCoastTileLength, 1e-3f);
    // The outline at each end as (y, z) points. Sets drop repeats, so the ends may differ in how
    // many vertices share a point.
    std::set<std::pair<int, int>> left, right;
    for (const eng::Vertex& v : coast.mesh.vertices) {
        // Rounding to thousandths hides small float differences: 1.2341 and 1.2339 both become
        // 1234.
        const std::pair<int, int> key{int(std::lround(v.position.y * 1000.0f)), int(std::lround(v.position.z * 1000.0f))};
        // The piece is centred on x = 0, so its ends lie half a tile length to either side; only
        // vertices on those planes count.
        if (std::abs(v.position.x + 0.5f * cCoastTileLength) < 1e-4f)
            left.insert(key);
        if (std::abs(v.position.x - 0.5f * cCoastTileLength) < 1e-4f)
            right.insert(key);
    }
    // Two empty sets would be equal too, so the ends must first be shown to have points.
    EXPECT_GT(left.size(), 5u);
    EXPECT_EQ(left, right);
}

} // namespace
} // namespace art
