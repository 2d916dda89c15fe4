// The mesh combiner on fixture scenes: grouping by material name, the parts it leaves alone, placement of the
// merged vertices, and the combined objects following the combiner.
#include "TestWorld.h"

#include "scenery/CombineChildren.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using eng::GameObject;
using eng::MeshData;
using eng::MeshFilter;
using eng::MeshRenderer;

// Checks on small JSON scenes which mesh parts a CombineChildren component merges, what the merged
// objects contain and which parts keep their own renderer. A test loads a scene, picks out objects
// by path, steps the engine and compares the outcome with the parts themselves or with the
// built-in meshes. Merging happens when starts run, so whatever should influence it, such as a
// mesh set by code or a size limit, has to be in place before the first Frames or RunStarts.
// Comparisons go vertex by vertex and rely on one order throughout: parts in scene order, merged
// objects in the order their material names were first met.
class CombineTest : public ::testing::Test {
protected:
    // The resolver is static and outlives the fixture, so an empty one is put back after each
    // test; otherwise the meshes one test makes up would still resolve in the next.
    ~CombineTest() override { eng::MeshLibrary::SetResolver({}); }

    // Builds the objects of a scene document and makes them live; nothing has started yet.
    void Load(const std::string& inObjects)
    {
        // Callers pass only the array of objects; the enclosing document is put around it here.
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": )" + inObjects + "}");
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string error;
        // A fatal failure leaves only this function, not the test that called it, which is why
        // callers wrap Load in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(world.Engine().GetScenes().BuildFromJson(doc, "fixture", roots, error)) << error;
        // Ownership of the roots passes to the engine; from here on the tests hold plain pointers,
        // good only while the scene's objects exist.
        world.Engine().AdoptScene(std::move(roots));
    }

    // Reports a missing path with EXPECT, since the ASSERT macros need a function returning void;
    // null is then handed back to the caller.
    static GameObject* Find(const std::string& inPath)
    {
        GameObject* o = GameObject::Find(inPath);
        EXPECT_NE(o, nullptr) << inPath;
        return o;
    }
    // Looks only at direct children and keeps their order. The tests index into the result, so
    // combined[0] is taken to belong to the material name met first.
    static std::vector<GameObject*> Combined(const GameObject* inCombiner)
    {
        std::vector<GameObject*> out;
        for (const auto& c : inCombiner->Children())
            if (c->name == "Combined mesh")
                out.push_back(c.get());
        return out;
    }
    // Gives null for an object without a filter. Most callers dereference the result at once, so
    // use it on objects known to carry a mesh.
    static std::shared_ptr<const MeshData> MeshOf(const GameObject* inObject)
    {
        MeshFilter* f = inObject->GetComponent<MeshFilter>();
        return f != nullptr ? f->sharedMesh() : nullptr;
    }
    // Expected sizes are asked from the library instead of written as numbers, so the tests still
    // hold when a built-in shape gets finer or coarser.
    static size_t VertexCount(const std::string& inBuiltIn)
    {
        eng::LibraryMesh m;
        EXPECT_TRUE(eng::MeshLibrary::Find(inBuiltIn, m));
        return m.mesh->vertices.size();
    }
    // Vertex positions of the objects' meshes in world space, one after the other.
    static std::vector<glm::vec3> WorldPositions(const std::vector<GameObject*>& inObjects)
    {
        std::vector<glm::vec3> out;
        for (const GameObject* o : inObjects) {
            glm::mat4 m = o->transform()->localToWorldMatrix();
            // The fourth component of 1 makes the matrix's translation count; with 0 the parts
            // would all appear around the origin. Vertices keep the mesh's order, so two results
            // can be compared index by index.
            for (const eng::Vertex& v : MeshOf(o)->vertices)
                out.push_back(glm::vec3(m * glm::vec4(v.position, 1.0f)));
        }
        return out;
    }

    TestWorld world;
};

// White by default, the same colour a material gets when a scene document names none.
eng::MaterialDesc Material(const std::string& inName, glm::vec4 inColor = glm::vec4(1.0f))
{
    eng::MaterialDesc m;
    m.name = inName;
    m.color = inColor;
    return m;
}

::testing::AssertionResult Near(const glm::vec3& inA, const glm::vec3& inB, float inTolerance = 1e-4f)
{
    // Measures the distance between the points, not each coordinate, and leaves room for rounding
    // in the matrix products. A NaN coordinate fails too, because the comparison is then false.
    if (glm::length(inA - inB) <= inTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inA.x << ", " << inA.y << ", " << inA.z << ") vs (" << inB.x << ", " << inB.y
                                         << ", " << inB.z << ")";
}

// Three rock parts (one a grandchild, two of them with a different colour under the same name) and two sand
// parts under the combiner; a rock outside it.
const char* cRockAndSand = R"([
  {"name": "Scenery", "components": [{"type": "CombineChildren"}], "children": [
    {"name": "RockA", "position": [1, 0, 0], "components": [
      {"type": "MeshFilter", "mesh": "box"},
      {"type": "MeshRenderer", "materials": [{"name": "Rock", "color": [1, 0, 0, 1]}], "layer": 2}]},
    {"name": "SandA", "position": [0, 0, 4], "components": [
      {"type": "MeshFilter", "mesh": "sphere"},
      {"type": "MeshRenderer", "materials": [{"name": "Sand", "color": [1, 1, 0, 1], "texture": "ripples"}]}]},
    {"name": "Group", "position": [0, 3, 0], "children": [
      {"name": "RockB", "components": [
        {"type": "MeshFilter", "mesh": "cylinder"},
        {"type": "MeshRenderer", "materials": [{"name": "Rock", "color": [0, 0, 1, 1]}]}]},
      {"name": "SandB", "components": [
        {"type": "MeshFilter", "mesh": "box"},
        {"type": "MeshRenderer", "materials": [{"name": "Sand"}]}]}]},
    {"name": "RockC", "position": [-2, 0, 0], "components": [
      {"type": "MeshFilter", "mesh": "sphere"},
      {"type": "MeshRenderer", "materials": [{"name": "Rock", "color": [0, 1, 0, 1]}]}]}]},
  {"name": "Outside", "components": [
    {"type": "MeshFilter", "mesh": "box"},
    {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}
])";

// RockA is the first rock in scene order, so its red and its layer 2 must win over RockB's blue
// and RockC's green. RockB and SandB sit one level deeper, which shows that the search goes below
// direct children.
TEST_F(CombineTest, MergesSingleMaterialPartsIntoOneObjectPerMaterialName)
{
    ASSERT_NO_FATAL_FAILURE(Load(cRockAndSand));
    GameObject* scenery = Find("Scenery");
    const std::vector<GameObject*> rocks = {Find("Scenery/RockA"), Find("Scenery/Group/RockB"), Find("Scenery/RockC")};
    const std::vector<GameObject*> sands = {Find("Scenery/SandA"), Find("Scenery/Group/SandB")};
    // Taken while the scene is untouched, so the comparison further down does not depend on
    // anything the combiner did.
    const std::vector<glm::vec3> rockWorld = WorldPositions(rocks);

    // Start runs before the frame draws: the parts' renderers are already gone for the render system.
    world.Engine().RunStarts();
    for (GameObject* part : rocks)
        EXPECT_EQ(part->GetComponent<MeshRenderer>(), nullptr) << part->name;
    world.Frames();

    std::vector<GameObject*> combined = Combined(scenery);
    ASSERT_EQ(combined.size(), 2u);
    // RockA, SandA, Group and RockC are the four children from the scene; RockB and SandB hang
    // under Group and do not count here. The other two are the merged objects.
    EXPECT_EQ(scenery->Children().size(), 4u + 2u);
    struct Expected {
        const char* material;
        glm::vec4 color;
        const char* texture;
        int layer;
        size_t vertices;
    };
    // The first part of each name supplies colour, texture and layer: RockA for Rock, SandA for
    // Sand. SandB, met later, has neither colour nor texture, so a last-one-wins rule would show
    // up as white without ripples.
    const Expected expected[] = {
        {"Rock", {1, 0, 0, 1}, "", 2, VertexCount("box") + VertexCount("cylinder") + VertexCount("sphere")},
        {"Sand", {1, 1, 0, 1}, "ripples", 0, VertexCount("sphere") + VertexCount("box")},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].material);
        GameObject* c = combined[i];
        MeshFilter* filter = c->GetComponent<MeshFilter>();
        MeshRenderer* renderer = c->GetComponent<MeshRenderer>();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(filter->MeshName(), "") << "made by code";
        ASSERT_NE(filter->sharedMesh(), nullptr);
        EXPECT_EQ(filter->sharedMesh()->vertices.size(), expected[i].vertices);
        EXPECT_EQ(filter->sharedMesh()->SubMeshCount(), 1);
        // The single sub-mesh has to span the whole index list; triangles outside its range would
        // belong to no sub-mesh.
        EXPECT_EQ(filter->sharedMesh()->GetSubMesh(0).indexCount, filter->sharedMesh()->indices.size());
        std::string error;
        EXPECT_TRUE(eng::ValidateMesh(*filter->sharedMesh(), &error)) << error;
        ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
        EXPECT_EQ(renderer->sharedMaterials[0].name, expected[i].material);
        EXPECT_EQ(renderer->sharedMaterials[0].color, expected[i].color) << "the first material met under the name";
        EXPECT_EQ(renderer->TextureName(0), expected[i].texture);
        EXPECT_EQ(renderer->layer, expected[i].layer);
    }
    // The rock parts in scene order, where they were.
    const std::vector<glm::vec3> merged = WorldPositions({combined[0]});
    // The sizes must agree before the loop indexes both lists, and they do only if no vertices
    // were welded together or dropped.
    ASSERT_EQ(merged.size(), rockWorld.size());
    for (size_t i = 0; i < merged.size(); ++i)
        ASSERT_TRUE(Near(merged[i], rockWorld[i])) << "vertex " << i;

    // The parts keep their objects and filters; only their renderers went. The rock outside is not touched.
    for (GameObject* part : {rocks[0], rocks[1], rocks[2], sands[0], sands[1]}) {
        EXPECT_TRUE(part->IsLive() && part->activeSelf()) << part->name;
        EXPECT_NE(part->GetComponent<MeshFilter>(), nullptr) << part->name;
        EXPECT_EQ(part->GetComponent<MeshRenderer>(), nullptr) << part->name;
    }
    EXPECT_NE(Find("Outside")->GetComponent<MeshRenderer>(), nullptr);

    // One pass only: a part added later keeps its renderer and nothing is combined again.
    GameObject* late = GameObject::Create("Late", scenery->transform());
    // Same mesh kind and material name as parts that were merged, so the only thing keeping this
    // one out is that the combiner has already had its turn.
    late->AddComponent<MeshFilter>()->SetMeshName("box");
    late->AddComponent<MeshRenderer>()->sharedMaterials = {Material("Rock")};
    world.Frames();
    EXPECT_NE(late->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(Combined(scenery).size(), 2u);
}

// Each case adds one part to a combiner that also holds a plain rock box; the part must keep its renderer
// and add nothing to the rock mesh.
TEST_F(CombineTest, PartsThatAreNotSingleMaterialMeshesAreLeftAlone)
{
    struct Case {
        const char* what;
        const char* part;
    };
    // Nearly all of these parts carry the material name Rock, so one wrongly accepted would end up
    // in the rock mesh and raise its vertex count above that of the box. The part without any
    // material is the exception and is caught by its renderer having to stay.
    const Case cases[] = {
        {"two materials", R"({"name": "Part", "components": [{"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "materials": [{"name": "Rock"}, {"name": "Paint"}]}]})"},
        {"filter without a mesh", R"({"name": "Part", "components": [{"type": "MeshFilter"},
            {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]})"},
        {"unknown mesh name", R"({"name": "Part", "components": [{"type": "MeshFilter", "mesh": "no-such-mesh"},
            {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]})"},
        {"no material at all", R"({"name": "Part", "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer"}]})"},
        {"inactive part", R"({"name": "Part", "active": false, "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]})"},
        {"under an inactive parent", R"({"name": "Hidden", "active": false, "children": [{"name": "Part",
            "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}]})"},
        {"switched-off renderer", R"({"name": "Part", "components": [{"type": "MeshFilter", "mesh": "sphere"},
            {"type": "MeshRenderer", "enabled": false, "materials": [{"name": "Rock"}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The plain rock box comes first among the children, so Rock is the first name met and
        // combined[0] is its object whatever the added part brings.
        ASSERT_NO_FATAL_FAILURE(
            Load(std::string(R"([{"name": "Scenery", "components": [{"type": "CombineChildren"}], "children": [
            {"name": "Rock", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
            )") + c.part
                + "]}]"));
        world.Frames();
        GameObject* scenery = Find("Scenery");
        GameObject* part = nullptr;
        // Searches by name because the path differs between cases: Scenery/Part mostly,
        // Scenery/Hidden/Part under the inactive parent. The callback stores the match and returns
        // false to end the walk, true to go on. Inactive parts have to be found as well.
        world.Engine().ForEachObject([&](GameObject& o) { return o.name == "Part" ? (part = &o, false) : true; }, true);
        ASSERT_NE(part, nullptr);
        MeshRenderer* kept = part->GetComponent<MeshRenderer>();
        ASSERT_NE(kept, nullptr);
        // Being present is not enough: a renderer already marked for destruction would be gone
        // later.
        EXPECT_FALSE(kept->IsDestroyPending());

        std::vector<GameObject*> combined = Combined(scenery);
        // The number of merged objects is left open, since it varies: the part with Rock and Paint
        // adds an object for Paint although its mesh is not merged.
        ASSERT_FALSE(combined.empty());
        EXPECT_EQ(combined[0]->GetComponent<MeshRenderer>()->sharedMaterials[0].name, "Rock");
        EXPECT_EQ(MeshOf(combined[0])->vertices.size(), VertexCount("box")) << "only the rock box";
        // The next case loads objects with the same names, so Find and the search for Part must
        // not meet these any more.
        world.Engine().DestroySceneObjects();
        world.Frames();
    }
}

// A part with two materials contributes its names but none of its vertices. Paint is used by no
// other part, so its object has an empty mesh, while Rock's holds just the sphere.
TEST_F(CombineTest, MaterialsOfMultiMaterialPartsStillGetACombinedObject)
{
    ASSERT_NO_FATAL_FAILURE(Load(R"([{"name": "Scenery", "components": [{"type": "CombineChildren"}], "children": [
        {"name": "Buoy", "components": [{"type": "MeshFilter", "mesh": "box"},
          {"type": "MeshRenderer", "materials": [{"name": "Paint"}, {"name": "Rock"}]}]},
        {"name": "Rock", "components": [{"type": "MeshFilter", "mesh": "sphere"},
          {"type": "MeshRenderer", "materials": [{"name": "Rock", "color": [0, 1, 0, 1]}]}]}]}])"));
    world.Frames();
    std::vector<GameObject*> combined = Combined(Find("Scenery"));
    ASSERT_EQ(combined.size(), 2u);
    // In the order the names were met; Rock's material is the first met under the name, the buoy's.
    MeshRenderer* paint = combined[0]->GetComponent<MeshRenderer>();
    MeshRenderer* rock = combined[1]->GetComponent<MeshRenderer>();
    EXPECT_EQ(paint->sharedMaterials[0].name, "Paint");
    EXPECT_TRUE(MeshOf(combined[0])->vertices.empty());
    EXPECT_EQ(rock->sharedMaterials[0].name, "Rock");
    // White stands for the buoy's Rock, which gives no colour; the sphere's green would appear
    // here if a later material replaced the first.
    EXPECT_EQ(rock->sharedMaterials[0].color, glm::vec4(1.0f));
    EXPECT_EQ(MeshOf(combined[1])->vertices.size(), VertexCount("sphere"));
    EXPECT_NE(Find("Scenery/Buoy")->GetComponent<MeshRenderer>(), nullptr);
}

// The combiner stands at x = 2 to tell the coordinate spaces apart. A mesh point at local 0 is at
// 2 in the world; if world positions were stored in the merged mesh, the combiner's own transform
// would move it on to 4.
TEST_F(CombineTest, CombinesTheCombinersOwnMeshToo)
{
    ASSERT_NO_FATAL_FAILURE(Load(R"([{"name": "Scenery", "position": [2, 0, 0], "components": [{"type": "CombineChildren"},
        {"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}])"));
    GameObject* scenery = Find("Scenery");
    const std::vector<glm::vec3> before = WorldPositions({scenery});
    world.Frames();
    // Only the renderer goes, as with any other merged part; the object itself must stay, being
    // the parent of the merged one.
    EXPECT_EQ(scenery->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(scenery->GetComponent<MeshFilter>(), nullptr);
    std::vector<GameObject*> combined = Combined(scenery);
    ASSERT_EQ(combined.size(), 1u);
    const std::vector<glm::vec3> after = WorldPositions(combined);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(Near(after[i], before[i])) << i;
}

// Meshes the mesh library's resolver builds bring their own materials: a renderer without materials draws
// with them, and the combiner keys on them the same way (the level's scenery is laid out like this).
TEST_F(CombineTest, PartsDrawnWithTheLibrarysMaterialsAreCombinedByThoseNames)
{
    // Answers for two names and declines all others by returning false. It is set before Load so
    // that the scene's mesh names can be resolved whenever they are first looked up.
    eng::MeshLibrary::SetResolver([](const std::string& inName, MeshData& outMesh, std::vector<eng::MaterialDesc>& outMaterials) {
        if (inName != "leaf" && inName != "twotone")
            return false;
        outMesh.vertices = {eng::Vertex{{0, 0, 0}}, eng::Vertex{{1, 0, 0}}, eng::Vertex{{0, 0, 1}}};
        outMesh.indices = {0, 2, 1};
        outMaterials = {Material("Leaf", {0, 1, 0, 1})};
        if (inName == "twotone") {
            outMesh.indices = {0, 2, 1, 0, 1, 2};
            // Each pair is a first index and a count: indices 0 to 2 are drawn with Leaf and 3 to
            // 5 with Bark, so the sub-meshes and materials match one to one.
            outMesh.subMeshes = {{0, 3}, {3, 3}};
            outMaterials.push_back(Material("Bark"));
        }
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(Load(R"([{"name": "Scenery", "components": [{"type": "CombineChildren"}], "children": [
        {"name": "Leaf1", "components": [{"type": "MeshFilter", "mesh": "leaf"}, {"type": "MeshRenderer"}]},
        {"name": "Tree", "components": [{"type": "MeshFilter", "mesh": "twotone"}, {"type": "MeshRenderer"}]},
        {"name": "Leaf2", "position": [0, 1, 0], "components": [{"type": "MeshFilter", "mesh": "leaf"}, {"type": "MeshRenderer"}]}]}])"));
    world.Frames();
    std::vector<GameObject*> combined = Combined(Find("Scenery"));
    // Leaf comes from Leaf1, Bark from the tree, which adds its names although it is not merged
    // itself.
    ASSERT_EQ(combined.size(), 2u);
    MeshRenderer* leaf = combined[0]->GetComponent<MeshRenderer>();
    ASSERT_EQ(leaf->sharedMaterials.size(), 1u);
    EXPECT_EQ(leaf->sharedMaterials[0].name, "Leaf");
    EXPECT_EQ(leaf->sharedMaterials[0].color, glm::vec4(0, 1, 0, 1));
    // One triangle each from Leaf1 and Leaf2. The tree's Leaf sub-mesh would make it three if
    // multi-material parts were split up.
    EXPECT_EQ(MeshOf(combined[0])->TriangleCount(), 2u);
    EXPECT_EQ(combined[1]->GetComponent<MeshRenderer>()->sharedMaterials[0].name, "Bark");
    EXPECT_EQ(Find("Scenery/Leaf1")->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(Find("Scenery/Tree")->GetComponent<MeshRenderer>(), nullptr) << "two materials";
}

// A rotated, non-uniformly scaled, moved combiner over nested parts, one of them mirrored: the merged
// vertices sit where the parts' vertices were, normals still face the way the parts' did, faces still face
// outward, and colours and texture coordinates come through.
TEST_F(CombineTest, MergedVerticesKeepThePartsPlacementNormalsAndAttributes)
{
    // Rotations under uneven scales produce shear, which no single position, rotation and scale
    // can express. The vertices therefore come out right only if the parts' full matrices are used
    // to bring them into the combiner's space.
    ASSERT_NO_FATAL_FAILURE(
        Load(R"([{"name": "Root", "position": [5, -1, 2], "rotation": [0, 15, 0], "scale": [1, 2, 1], "children": [
      {"name": "Scenery", "position": [10, 2, -3], "rotation": [20, 35, 10], "scale": [2, 0.5, 3],
       "components": [{"type": "CombineChildren"}], "children": [
        {"name": "Near", "position": [1, 0, 2], "rotation": [0, 45, 0], "scale": [1, 3, 0.5], "components": [
          {"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
        {"name": "Arm", "position": [-3, 1, 0], "rotation": [30, 0, 60], "scale": [0.5, 1, 2], "children": [
          {"name": "Deep", "position": [0, 2, 1], "rotation": [10, 80, 0], "scale": [1.5, 1, 1], "components": [
            {"type": "MeshFilter", "mesh": "cylinder"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
          {"name": "Mirrored", "position": [2, 0, 0], "scale": [-1, 1, 1], "components": [
            {"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}]}]}]}])"));
    // A code-made piece with colours and texture coordinates of its own.
    auto tri = std::make_shared<MeshData>();
    // Each vertex has its own colour, one with alpha 0.5, and its own texture coordinates, so
    // swapped, averaged or reset attributes are noticed.
    tri->vertices = {eng::Vertex{{0, 0, 0}, {0, 1, 0}, {1, 0, 0, 1}, {0, 0}},
        eng::Vertex{{1, 0, 0}, {0, 1, 0}, {0, 1, 0, 1}, {1, 0}}, eng::Vertex{{0, 0, 1}, {0, 1, 0}, {0, 0, 1, 0.5f}, {0, 1}}};
    // In the order 0, 2, 1 the edges are (0,0,1) and (1,0,0), whose cross product is (0,1,0), the
    // same as the normals given above.
    tri->indices = {0, 2, 1};
    // Has to happen before the first frame: the scene gives this filter no mesh, and a part
    // without one is passed over.
    Find("Root/Scenery/Arm/Mirrored")->GetComponent<MeshFilter>()->SetMesh(tri);

    // Listed in scene order, since the merged vertices are compared with these by index.
    const std::vector<GameObject*> parts
        = {Find("Root/Scenery/Near"), Find("Root/Scenery/Arm/Deep"), Find("Root/Scenery/Arm/Mirrored")};
    struct WorldVertex {
        glm::vec3 position, normal;
        glm::vec4 color;
        glm::vec2 uv;
    };
    auto worldVertices = [](const GameObject* inObject, const MeshData& inMesh) {
        glm::mat4 m = inObject->transform()->localToWorldMatrix();
        // Normals need the inverse transpose, not the matrix itself. With a scale of (2,1,1) a
        // surface running along (1,-1,0) turns to (2,-1,0); its normal (1,1,0) becomes (0.5,1,0),
        // still at right angles to it, while the plain matrix would give (2,1,0). The length
        // changes on the way, so the result is normalized.
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        std::vector<WorldVertex> out;
        for (const eng::Vertex& v : inMesh.vertices)
            out.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.color, v.uv});
        return out;
    };
    std::vector<WorldVertex> expected;
    for (const GameObject* p : parts)
        for (const WorldVertex& v : worldVertices(p, *MeshOf(p)))
            expected.push_back(v);

    world.Frames();
    std::vector<GameObject*> combined = Combined(Find("Root/Scenery"));
    ASSERT_EQ(combined.size(), 1u);
    // MeshOf returns a temporary pointer; the reference relies on the combined object's filter
    // continuing to hold the mesh.
    const MeshData& mesh = *MeshOf(combined[0]);
    const std::vector<WorldVertex> got = worldVertices(combined[0], mesh);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        ASSERT_TRUE(Near(got[i].position, expected[i].position));
        // Allows more than the positions do, because inverting and normalizing add rounding on
        // both sides of the comparison.
        ASSERT_TRUE(Near(got[i].normal, expected[i].normal, 1e-3f));
        // Colours and texture coordinates are to be carried over, not computed, so they must match
        // exactly.
        ASSERT_EQ(got[i].color, expected[i].color);
        ASSERT_EQ(got[i].uv, expected[i].uv);
    }
    // Every face's winding still agrees with its normals in the world, the mirrored one included.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const WorldVertex& a = got[mesh.indices[t]];
        const WorldVertex& b = got[mesh.indices[t + 1]];
        const WorldVertex& c = got[mesh.indices[t + 2]];
        // The cross product gives the side the winding makes the front. Mirroring x turns the
        // code-made triangle's edges into (0,0,1) and (-1,0,0), with the product (0,-1,0) against
        // normals that still point up. Unless the index order of that part is reversed while
        // merging, the dot product below is negative.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle with almost no area has no usable direction and is passed over.
        if (glm::length(face) > 1e-6f) {
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST_F(CombineTest, CombinedObjectsSitAtTheCombinerAndMoveWithIt)
{
    ASSERT_NO_FATAL_FAILURE(Load(cRockAndSand));
    GameObject* scenery = Find("Scenery");
    // Moved and turned before the first frame, so the merge happens with the combiner away from
    // the origin and an error in its transform cannot cancel out.
    scenery->transform()->localPosition = {3, 0, 1};
    scenery->transform()->SetLocalEulerAngles({0, 40, 0});
    world.Frames();
    std::vector<GameObject*> combined = Combined(scenery);
    ASSERT_EQ(combined.size(), 2u);
    for (GameObject* c : combined) {
        // The merged object adds no transform of its own below the combiner, so its vertices have
        // to be stored in the combiner's space.
        EXPECT_EQ(c->transform()->parent(), scenery->transform());
        EXPECT_EQ(c->transform()->localPosition, glm::vec3(0.0f));
        EXPECT_EQ(c->transform()->localScale, glm::vec3(1.0f));
        EXPECT_TRUE(Near(c->transform()->localEulerAngles(), glm::vec3(0.0f)));
    }

    // The merge is already done, so only the parent's transform can carry the merged mesh to this
    // second pose. Position, rotation and scale all change, which would expose vertices baked in
    // world space.
    scenery->transform()->localPosition = {-20, 5, 7};
    scenery->transform()->SetLocalEulerAngles({0, 200, 10});
    scenery->transform()->localScale = {2, 2, 2};
    world.Frames();
    // The parts moved with their parent; the merged rock is still exactly over them.
    const std::vector<glm::vec3> parts
        = WorldPositions({Find("Scenery/RockA"), Find("Scenery/Group/RockB"), Find("Scenery/RockC")});
    const std::vector<glm::vec3> merged = WorldPositions({combined[0]});
    ASSERT_EQ(merged.size(), parts.size());
    // A wider tolerance, as the coordinates are larger and have passed through more rounding.
    for (size_t i = 0; i < merged.size(); ++i)
        ASSERT_TRUE(Near(merged[i], parts[i], 1e-3f)) << i;
}

// Parts far apart stay in one object per material, each region of the grid a sub-mesh of its own so the
// renderer can leave it out; regions are numbered row by row, every other row backwards, so neighbours in
// space mostly are neighbours in the index list.
TEST_F(CombineTest, PartsFarApartAreKeptInRegionsAsSubMeshes)
{
    struct Case {
        const char* what;
        float cellSize;
        std::vector<std::vector<std::string>> rockRegions; // parts of each Rock sub-mesh, in order
    };
    // The parts stand at 0 or 30 along x and z. With cells of 20 they fall into two columns and
    // two rows: the row at z = 0 runs forwards, A then C, the row at z = 30 backwards, D then B. A
    // cell of 40 takes in the whole spread, and a size of 0 means no division at all; both keep
    // the parts in scene order.
    const Case cases[] = {
        {"a 2 x 2 grid", 20.0f, {{"A"}, {"C"}, {"D"}, {"B"}}},
        {"regions as large as the spread", 40.0f, {{"A", "B", "C", "D"}}},
        {"one region", 0.0f, {{"A", "B", "C", "D"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Load(R"([{"name": "Scenery", "components": [{"type": "CombineChildren", "cellSize": )"
            + std::to_string(c.cellSize) + R"(}], "children": [
            {"name": "A", "position": [0, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
            {"name": "B", "position": [0, 0, 30], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
            {"name": "SandA", "position": [0, 0, 0], "components": [{"type": "MeshFilter", "mesh": "sphere"}, {"type": "MeshRenderer", "materials": [{"name": "Sand"}]}]},
            {"name": "C", "position": [30, 0, 0], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
            {"name": "D", "position": [30, 0, 30], "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}]}])"));
        world.Frames();
        std::vector<GameObject*> combined = Combined(Find("Scenery"));
        ASSERT_EQ(combined.size(), 2u) << "still one object per material";
        const MeshData& rock = *MeshOf(combined[0]);
        std::string error;
        ASSERT_TRUE(eng::ValidateMesh(rock, &error)) << error;
        ASSERT_EQ(rock.SubMeshCount(), int(c.rockRegions.size()));
        // Running end of the previous region. Starting at 0, matching each region's first index
        // and ending at the size of the index list, it proves that there are no gaps and no
        // overlaps.
        uint32_t next = 0;
        for (size_t r = 0; r < c.rockRegions.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "region " << r);
            const eng::SubMesh range = rock.GetSubMesh(int(r));
            EXPECT_EQ(range.firstIndex, next) << "regions follow each other in the index list";
            next = range.firstIndex + range.indexCount;
            // The region's triangles are its parts' boxes, each within a metre of where its part stands.
            ASSERT_EQ(range.indexCount, c.rockRegions[r].size() * 36u);
            // A box has 12 triangles and so 36 indices, and the parts of a region follow each
            // other in blocks of that size. In the undivided case C is k = 2 and takes indices 72
            // to 107.
            for (size_t k = 0; k < c.rockRegions[r].size(); ++k) {
                const glm::vec3 at = Find("Scenery/" + c.rockRegions[r][k])->transform()->position();
                // Merged positions are relative to the combiner, which stands at the origin here,
                // so they can be held against world positions directly. The parts are 30 apart, so
                // a limit of 1 cannot mistake one for another.
                for (uint32_t i = range.firstIndex + uint32_t(k) * 36; i < range.firstIndex + uint32_t(k + 1) * 36; ++i)
                    ASSERT_LE(glm::length(rock.vertices[rock.indices[i]].position - at), 1.0f) << c.rockRegions[r][k];
            }
        }
        EXPECT_EQ(next, rock.indices.size());
        EXPECT_EQ(MeshOf(combined[1])->SubMeshCount(), 1) << "the sand sits in one region";
        ASSERT_EQ(combined[0]->GetComponent<MeshRenderer>()->sharedMaterials.size(), 1u) << "one material for every region";
        // Clears the scene for the next case, which uses the same object names.
        world.Engine().DestroySceneObjects();
        world.Frames();
    }
}

// What cannot be merged safely stays drawn by its own renderer, with a line in the log.
TEST_F(CombineTest, BrokenOrOverflowingPiecesKeepTheirRenderers)
{
    ASSERT_NO_FATAL_FAILURE(Load(R"([{"name": "Scenery", "components": [{"type": "CombineChildren"}], "children": [
        {"name": "A", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
        {"name": "Broken", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
        {"name": "B", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]},
        {"name": "C", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": [{"name": "Rock"}]}]}]}])"));
    auto broken = std::make_shared<MeshData>();
    broken->vertices.resize(3);
    // Index 7 points past the three vertices; copied into a merged mesh it would refer to another
    // part's vertex or to none.
    broken->indices = {0, 1, 7};
    Find("Scenery/Broken")->GetComponent<MeshFilter>()->SetMesh(broken);
    // Room for two boxes only.
    Find("Scenery")->GetComponent<CombineChildren>()->maxMeshSize = 2 * std::max<size_t>(VertexCount("box"), 36);
    world.Frames();

    // Broken lies between A and B, so B being merged shows that a refused piece does not stop
    // those after it. C comes last and is the one that no longer fits.
    EXPECT_NE(Find("Scenery/Broken")->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(Find("Scenery/A")->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(Find("Scenery/B")->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(Find("Scenery/C")->GetComponent<MeshRenderer>(), nullptr);
    std::vector<GameObject*> combined = Combined(Find("Scenery"));
    ASSERT_EQ(combined.size(), 1u);
    // Reaching the limit exactly is still allowed, and neither the broken part nor C has left any
    // vertices behind.
    EXPECT_EQ(MeshOf(combined[0])->vertices.size(), 2 * VertexCount("box"));
    std::string error;
    EXPECT_TRUE(eng::ValidateMesh(*MeshOf(combined[0]), &error)) << error;
    // Each refusal is logged once and names the object by its path, so the part can be found in
    // the scene.
    EXPECT_EQ(world.CountContaining("the mesh of \"Scenery/Broken\" is broken"), 1);
    EXPECT_EQ(world.CountContaining("\"Scenery/C\" keeps its own renderer"), 1);
}

} // namespace
