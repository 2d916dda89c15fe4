// Meshes by name and by code: the built-ins, the game's resolver, shared data for copies and the combiner,
// per-sub-mesh materials, scene-file errors.
#include "SceneRenderFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/render/gpu/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

const char* cOneObject = R"({ "objects": [
  { "name": "Cam", "position": [0, 0, -5], "components": [ { "type": "Camera", "clear": "color" } ] },
  { "name": "Thing", "components": [ { "type": "MeshFilter", "mesh": "%MESH%" }, { "type": "MeshRenderer" %MATERIALS% } ] } ] })";

std::string Scene(const std::string& inMesh, const std::string& inMaterials = "")
{
    std::string s = cOneObject;
    s.replace(s.find("%MESH%"), 6, inMesh);
    s.replace(s.find("%MATERIALS%"), 11, inMaterials);
    return s;
}

TEST(MeshLibraryTest, BuiltInsAreSharedAndValid)
{
    for (const char* name : {"box", "sphere", "cylinder", "cone", "plane"}) {
        SCOPED_TRACE(name);
        eng::LibraryMesh a, b;
        ASSERT_TRUE(eng::MeshLibrary::Find(name, a));
        ASSERT_TRUE(eng::MeshLibrary::Find(name, b));
        EXPECT_EQ(a.mesh, b.mesh) << "built once";
        EXPECT_GT(a.mesh->TriangleCount(), 0u);
        EXPECT_TRUE(eng::ValidateMesh(*a.mesh, nullptr));
        EXPECT_TRUE(eng::MeshLibrary::IsBuiltIn(name));
    }
    eng::LibraryMesh none;
    EXPECT_FALSE(eng::MeshLibrary::Find("no such thing", none));
    EXPECT_EQ(none.mesh, nullptr);
}

TEST_F(SceneRenderTest, UnknownMeshDrawsNothingAndIsReportedOnce)
{
    ASSERT_TRUE(Load("Unknown", Scene("Teapot")));
    world->Frames(3);
    EXPECT_EQ(render->LastStats().meshDraws, 0);
    EXPECT_EQ(world->CountContaining("no mesh named \"Teapot\""), 1);
}

TEST_F(SceneRenderTest, ResolverMeshesComeWithTheirMaterials)
{
    // Two sub-meshes: a box on the left in the first material, a box on the right in the second.
    int calls = 0;
    eng::MeshLibrary::SetResolver(
        [&calls](const std::string& inName, eng::MeshData& outMesh, std::vector<eng::MaterialDesc>& outMaterials) {
            ++calls;
            if (inName != "Pair")
                return false;
            eng::AppendMesh(outMesh, eng::MakeBox(glm::vec3(1)), glm::translate(glm::mat4(1), glm::vec3(-1.5f, 0, 0)));
            outMesh.subMeshes = {{0, uint32_t(outMesh.indices.size())}};
            eng::MeshData right;
            eng::AppendMesh(right, eng::MakeBox(glm::vec3(1)), glm::translate(glm::mat4(1), glm::vec3(1.5f, 0, 0)));
            uint32_t first = uint32_t(outMesh.indices.size());
            uint32_t base = uint32_t(outMesh.vertices.size());
            outMesh.vertices.insert(outMesh.vertices.end(), right.vertices.begin(), right.vertices.end());
            for (uint32_t i : right.indices)
                outMesh.indices.push_back(base + i);
            outMesh.subMeshes.push_back({first, uint32_t(right.indices.size())});
            eng::MaterialDesc green, blue;
            green.name = "Green";
            green.color = {0, 1, 0, 1};
            green.unlit = true;
            blue.name = "Blue";
            blue.color = {0, 0, 1, 1};
            blue.unlit = true;
            outMaterials = {green, blue};
            return true;
        });
    ASSERT_TRUE(Load("Pair", Scene("Pair")));
    world->Frames();
    Picture library = Shot("library");
    // +x shows on the right of a camera looking along +z.
    const int left = cWidth / 2 - 95, right = cWidth / 2 + 95;
    EXPECT_TRUE(Near(library.At(left, cHeight / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(library.At(right, cHeight / 2), {0, 0, 255}));
    EXPECT_EQ(render->LastStats().meshDraws, 2);

    // The renderer's own materials win; with fewer materials than sub-meshes the last one repeats.
    ASSERT_TRUE(Load("Own", Scene("Pair", R"(, "materials": [ { "name": "Yellow", "color": [1, 1, 0, 1], "unlit": true } ])")));
    world->Frames();
    Picture own = Shot("own");
    EXPECT_TRUE(Near(own.At(left, cHeight / 2), {255, 255, 0}));
    EXPECT_TRUE(Near(own.At(right, cHeight / 2), {255, 255, 0}));
    EXPECT_EQ(calls, 1) << "the resolver builds a name once";

    // The resolver goes first, but built-ins are still there for names it does not know.
    ASSERT_TRUE(Load("Builtin", Scene("box")));
    world->Frames();
    EXPECT_EQ(render->LastStats().meshDraws, 1);
}

TEST_F(SceneRenderTest, CodeMadeMeshesAreSharedByCopies)
{
    ASSERT_TRUE(Load("Code", Scene("box")));
    eng::GameObject* thing = eng::GameObject::Find("Thing");
    auto* filter = thing->GetComponent<eng::MeshFilter>();
    std::shared_ptr<const eng::MeshData> library = filter->sharedMesh();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(filter->MeshName(), "box");

    auto made = std::make_shared<eng::MeshData>(eng::MakeSphere(1.0f, 4, 6));
    filter->SetMesh(made);
    EXPECT_EQ(filter->sharedMesh(), made);
    EXPECT_TRUE(filter->MeshName().empty());

    eng::GameObject* copy = eng::Instantiate(*thing);
    EXPECT_EQ(copy->GetComponent<eng::MeshFilter>()->sharedMesh(), made);
    auto* renderer = copy->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
    world->Frames();
    EXPECT_EQ(render->LastStats().meshDraws, 2);
    EXPECT_EQ(render->CachedMeshCount(), 1u) << "one upload for the shared mesh";

    // A new mesh replaces the upload; the old one is freed once nothing draws it.
    filter->SetMesh(std::make_shared<eng::MeshData>(eng::MakeBox(glm::vec3(2))));
    copy->GetComponent<eng::MeshFilter>()->SetMesh(filter->sharedMesh());
    made.reset();
    world->Frames();
    EXPECT_EQ(render->CachedMeshCount(), 1u);
}

TEST_F(SceneRenderTest, MaterialsReadFromTheSceneFile)
{
    ASSERT_TRUE(Load("Mats", Scene("box", R"(, "materials": [
        { "name": "Rock", "color": [0.5, 0.4, 0.3], "unlit": true },
        { "name": "Glass", "color": [1, 1, 1, 0.5], "transparent": true, "doubleSided": true, "texture": "glass" } ])")));
    auto* renderer = eng::GameObject::Find("Thing")->GetComponent<eng::MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
    const eng::MaterialDesc& rock = renderer->sharedMaterials[0];
    EXPECT_EQ(rock.name, "Rock");
    EXPECT_EQ(rock.color, glm::vec4(0.5f, 0.4f, 0.3f, 1.0f));
    EXPECT_TRUE(rock.unlit);
    EXPECT_FALSE(rock.transparent);
    const eng::MaterialDesc& glass = renderer->sharedMaterials[1];
    EXPECT_TRUE(glass.transparent);
    EXPECT_TRUE(glass.doubleSided);
    EXPECT_EQ(renderer->TextureName(1), "glass");
    EXPECT_EQ(renderer->TextureName(0), "");
    EXPECT_EQ(renderer->sharedMaterial()->name, "Rock");
}

TEST_F(SceneRenderTest, BadRenderFieldsFailTheLoadWithTheirName)
{
    struct Case {
        const char* components;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "type": "MeshRenderer", "materials": [ { "name": "A", "shiny": true } ] })", "unknown key \"shiny\""},
        {R"({ "type": "MeshRenderer", "materials": [ { "name": 3 } ] })", "materials"},
        {R"({ "type": "MeshRenderer", "materials": { "name": "A" } })", "expected an array"},
        {R"({ "type": "MeshFilter", "mesh": 7 })", "expected a mesh name"},
        {R"({ "type": "Camera", "clear": "skybox" })", "\"clear\""},
        {R"({ "type": "SeaRenderer", "freq2": "fast" })", "\"freq2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        world->Engine().GetLog().Clear();
        EXPECT_FALSE(
            Load("Bad", std::string(R"({ "objects": [ { "name": "Broken", "components": [ )") + c.components + " ] } ] }"));
        EXPECT_GT(world->CountContaining(c.message), 0);
        EXPECT_GT(world->CountContaining("Broken"), 0);
    }
}

} // namespace
