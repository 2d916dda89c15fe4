// Every registered model builds into a well-formed mesh with one named material per sub-mesh, within its budget.
#include "art/ModelRegistry.h"
#include "art/Palette.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace art {
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failure the
// caller still receives a model, possibly an empty one.
Model Build(const std::string& inName)
{
    Model model;
    EXPECT_TRUE(BuildModel(inName, model)) << inName;
    return model;
}

// The parameter is a model's name. The suite is filled from ModelNames() below, so a newly
// registered model gets all these checks without being added here.
class EveryModel : public ::testing::TestWithParam<std::string> { };

TEST_P(EveryModel, IsWellFormedWithOneNamedMaterialPerSubMesh)
{
    const Model model = Build(GetParam());
    std::string error;
    ASSERT_TRUE(eng::ValidateMesh(model.mesh, &error)) << error;
    ASSERT_FALSE(model.mesh.subMeshes.empty());
    ASSERT_EQ(model.mesh.SubMeshCount(), int(model.materials.size()));

    std::set<std::string> names;
    // The index where the next sub-mesh must begin. Ranges of 36 and 12 indices have to start at 0
    // and 36 and end at 48, the size of the index list; a gap, an overlap or a leftover tail
    // breaks the chain.
    uint32_t covered = 0;
    for (int i = 0; i < model.mesh.SubMeshCount(); ++i) {
        const ModelMaterial& material = model.materials[size_t(i)];
        EXPECT_FALSE(material.name.empty()) << "sub-mesh " << i;
        EXPECT_TRUE(names.insert(material.name).second) << material.name << " split over two sub-meshes";
        const eng::SubMesh range = model.mesh.GetSubMesh(i);
        EXPECT_GT(range.indexCount, 0u) << material.name << " is empty";
        EXPECT_EQ(range.firstIndex, covered) << "sub-meshes leave a gap or overlap";
        covered += range.indexCount;
    }
    EXPECT_EQ(covered, uint32_t(model.mesh.indices.size()));
}

// Normals are unit length and agree with the winding, so back-face culling keeps the outside.
TEST_P(EveryModel, FacesWindOutwardWithFlatUnitNormals)
{
    const Model model = Build(GetParam());
    const auto& v = model.mesh.vertices;
    const auto& idx = model.mesh.indices;
    int bad = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const eng::Vertex& a = v[idx[t]];
        const eng::Vertex& b = v[idx[t + 1]];
        const eng::Vertex& c = v[idx[t + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // A zero-area triangle has no direction: normalizing it gives NaN, and NaN compared with
        // 0.5 is false, so the winding check below would let it through. Stopping here prevents
        // that.
        ASSERT_GT(glm::length(n), 0.0f) << "zero-area triangle " << t / 3;
        for (const eng::Vertex* p : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(p->normal), 1.0f, 1e-3f);
            // Both vectors have unit length, so 0.5 means the stored normal may lean up to 60
            // degrees from the face before it counts as bad.
            if (glm::dot(glm::normalize(n), p->normal) < 0.5f)
                ++bad;
        }
    }
    EXPECT_EQ(bad, 0) << "vertices whose normal disagrees with the triangle's winding";
}

// Summed over every face, the signed volume of an outward-facing model is positive; an inside-out part drags it down.
TEST_P(EveryModel, EnclosesPositiveVolume)
{
    const Model model = Build(GetParam());
    const auto& v = model.mesh.vertices;
    const auto& idx = model.mesh.indices;
    // For a closed mesh the reference point does not change the total. For an open one it does, so
    // the centre of the bounds is used instead of the model's own origin.
    const glm::vec3 origin = MeshBounds(model.mesh).Centre();
    double volume = 0.0;
    // Each triangle forms a tetrahedron with the centre, whose signed volume is a sixth of the
    // triple product: positive where the face looks away from the centre, negative where it looks
    // toward it.
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        volume
            += glm::dot(v[idx[t]].position - origin, glm::cross(v[idx[t + 1]].position - origin, v[idx[t + 2]].position - origin))
            / 6.0;
    EXPECT_GT(volume, 0.0);
}

TEST_P(EveryModel, BuildsTheSameEveryTime)
{
    const Model a = Build(GetParam());
    const Model b = Build(GetParam());
    // The sizes are asserted first because the loop reads both vertex lists with one index.
    ASSERT_EQ(a.mesh.vertices.size(), b.mesh.vertices.size());
    ASSERT_EQ(a.mesh.indices, b.mesh.indices);
    for (size_t i = 0; i < a.mesh.vertices.size(); ++i)
        ASSERT_EQ(a.mesh.vertices[i].position, b.mesh.vertices[i].position) << i;
}

TEST_P(EveryModel, StaysWithinItsTriangleBudget)
{
    const std::string& name = GetParam();
    const uint32_t triangles = Build(name).mesh.TriangleCount();
    const std::set<std::string> scenery = {"island", "coast", "dock", "reef", "quay", "apron", "warehouse", "crane", "freighter",
        "breakwater", "lighthouse", "seastack", "cliffarch"};
    // Searching backward from position 0 can match only at the start, so this tests for the
    // prefix. Boats also have a lower limit, which catches one that lost much of its detail.
    if (name.rfind("boat", 0) == 0) {
        EXPECT_GE(triangles, 300u);
        EXPECT_LE(triangles, 2000u);
    } else if (scenery.count(name) != 0)
        EXPECT_LE(triangles, 3000u);
    else
        EXPECT_LT(triangles, 500u);
}

// The model's name becomes part of the test's name, so a failure says which model it was. gtest
// accepts only letters, digits and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(Art, EveryModel, ::testing::ValuesIn(ModelNames()),
    [](const ::testing::TestParamInfo<std::string>& inInfo) { return inInfo.param; });

TEST(ModelRegistry, NamesTheEightBoatsAndEveryProp)
{
    const std::vector<std::string> names = ModelNames();
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size()) << "a name is listed twice";
    // This is a minimum list: further registered names, such as the crane or the lighthouse, do
    // not fail it.
    for (const char* expected : {"boat0", "boat1", "boat2", "boat3", "boat4", "boat5", "boat6", "boat7", "shark", "buoy", "rock",
             "reef", "dock", "island", "coast", "net", "pulley", "fishpile", "fish", "steeringwheel", "fishspot", "beacon",
             "beaconlamp", "arrow", "radio"})
        EXPECT_EQ(unique.count(expected), 1u) << expected;
}

TEST(ModelRegistry, UnknownNamesFailAndLeaveTheModelAlone)
{
    // Near misses of real names: no number, a number past the last boat, a negative one, a doubled
    // zero, wrong case, a trailing space and a plural. A loose prefix or number parse would accept
    // some of them.
    for (const char* name : {"", "boat", "boat8", "boat-1", "boat00", "Boat0", "shark ", "sharks", "unknown"}) {
        Model model;
        // A marker placed beforehand shows whether a failed build cleared or replaced the caller's
        // model.
        model.materials.push_back({"Keep", glm::vec4(1.0f)});
        EXPECT_FALSE(BuildModel(name, model)) << "'" << name << "'";
        ASSERT_EQ(model.materials.size(), 1u) << "'" << name << "'";
        EXPECT_EQ(model.materials[0].name, "Keep");
        EXPECT_TRUE(model.mesh.vertices.empty());
    }
}

// The combiner merges by name, so one name must mean one look in every model.
TEST(ModelRegistry, AMaterialNameHasOneColourAcrossModels)
{
    std::map<std::string, std::pair<glm::vec4, std::string>> seen;
    const std::vector<std::string> palette = PaletteNames();
    for (const std::string& name : ModelNames())
        for (const ModelMaterial& m : Build(name).materials) {
            EXPECT_NE(std::find(palette.begin(), palette.end(), m.name), palette.end()) << m.name << " in " << name;
            // emplace leaves an existing entry alone, so the first model to use a name sets the
            // colour that later ones are compared with. That model's name is stored for the
            // failure message.
            auto [it, fresh] = seen.emplace(m.name, std::make_pair(m.color, name));
            if (!fresh) {
                EXPECT_EQ(it->second.first, m.color) << m.name << " differs between " << it->second.second << " and " << name;
            }
        }
    // Confirms that the loop really met these common materials, so the comparison had something to
    // work on.
    for (const char* shared : {"Wood", "Rock", "Sand", "Grass", "Metal", "Rope", "Sail", "Glass"})
        EXPECT_EQ(seen.count(shared), 1u) << shared << " is used by no model";
}

} // namespace
} // namespace art

namespace art {
namespace {

// Split pieces must draw exactly what the whole model drew, one material each.
TEST(SplitByMaterial, GivesOneCompactPiecePerMaterialWithTheSameTriangles)
{
    for (const char* name : {"island", "boat3", "shark"}) {
        SCOPED_TRACE(name);
        Model whole;
        ASSERT_TRUE(BuildModel(name, whole));
        const std::vector<Model> parts = SplitByMaterial(whole);
        // Pieces come in the order of the whole model's materials, which lets index i pair a piece
        // with its sub-mesh below.
        ASSERT_EQ(parts.size(), whole.materials.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            const Model& part = parts[i];
            ASSERT_EQ(part.materials.size(), 1u);
            EXPECT_EQ(part.materials[0].name, whole.materials[i].name);
            ASSERT_EQ(part.mesh.SubMeshCount(), 1);
            ASSERT_TRUE(eng::ValidateMesh(part.mesh, nullptr));
            const eng::SubMesh range = whole.mesh.GetSubMesh(int(i));
            ASSERT_EQ(part.mesh.indices.size(), range.indexCount);
            // If the number of distinct indices equals the number of vertices, no unused vertex
            // was copied into the piece.
            std::set<uint32_t> used(part.mesh.indices.begin(), part.mesh.indices.end());
            EXPECT_EQ(used.size(), part.mesh.vertices.size()) << "only the vertices the piece uses";
            // A piece numbers its vertices afresh, so the indices themselves cannot be compared.
            // Looking up positions through each mesh's own indices shows the same corners in the
            // same order.
            for (uint32_t k = 0; k < range.indexCount; ++k)
                ASSERT_EQ(part.mesh.vertices[part.mesh.indices[k]].position,
                    whole.mesh.vertices[whole.mesh.indices[range.firstIndex + k]].position);
        }
    }
}

TEST(SplitByMaterial, SurvivesIndicesPastTheVertices)
{
    Model broken;
    broken.mesh.vertices.resize(3);
    // The second triangle points at vertex 7 while only 0 to 2 exist. Copying it unchecked would
    // read past the vertex list.
    broken.mesh.indices = {0, 1, 2, 0, 1, 7};
    broken.mesh.subMeshes = {eng::SubMesh{0, 6}};
    broken.materials = {{"Rock", glm::vec4(1.0f)}};
    const std::vector<Model> parts = SplitByMaterial(broken);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(eng::ValidateMesh(parts[0].mesh, nullptr));
    EXPECT_EQ(parts[0].mesh.TriangleCount(), 1u) << "the broken triangle is dropped, the good one kept";
}

} // namespace
} // namespace art
