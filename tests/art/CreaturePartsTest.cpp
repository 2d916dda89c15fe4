// The shark and the dock people in parts: their prefabs match the part tables, the parts put together
// make the whole shark, and the animation controllers move those parts as the flags say.
#include "TestWorld.h"

#include "art/CreatureAnimations.h"
#include "art/CreatureModels.h"
#include "art/ModelRegistry.h"
#include "platform/anim/AnimLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace art {
namespace {

namespace fs = std::filesystem;

// The source folder comes from a build definition, so the prefabs are found whatever folder the
// tests are run from.
const fs::path cPrefabs = fs::path(BOATGAME_SOURCE_DIR) / "assets" / "prefabs";

// Parsing runs with exceptions off, so a missing or malformed file yields a discarded value
// instead of a throw. The caller checks is_discarded before relying on the content.
nlohmann::json ReadPrefab(const std::string& inName)
{
    std::ifstream in(cPrefabs / (inName + ".json"));
    EXPECT_TRUE(in.good()) << inName;
    return nlohmann::json::parse(in, nullptr, false);
}

// Every object below the prefab's root, by path, with its mesh name and position.
void CollectParts(
    const nlohmann::json& inNode, const std::string& inPrefix, std::map<std::string, std::pair<std::string, glm::vec3>>& outParts)
{
    // A node without children yields an empty array, which ends the recursion. Paths grow by a
    // slash per level, so ArmRight under Body is stored as Body/ArmRight, the form the part tables
    // use.
    for (const auto& child : inNode.value("children", nlohmann::json::array())) {
        const std::string path = inPrefix + child.at("name").get<std::string>();
        std::string mesh;
        for (const auto& c : child.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "MeshFilter")
                mesh = c.value("mesh", "");
        // A child that stores no position counts as sitting at its parent's origin.
        glm::vec3 p(0.0f);
        if (child.contains("position"))
            p = {child["position"][0].get<float>(), child["position"][1].get<float>(), child["position"][2].get<float>()};
        // The position is kept as the prefab stores it, relative to the parent and not summed down
        // the tree.
        outParts[path] = {mesh, p};
        CollectParts(child, path + "/", outParts);
    }
}

TEST(CreatureParts, PrefabsHoldExactlyThePartsOfTheirTables)
{
    struct Case {
        const char* prefab;
        const char* controller;
        const std::vector<ModelPart>& parts;
        const char* shirt; // a variant's body and arms are the table's models with this after their name
    };
    const Case cases[] = {{"Shark", "Shark", SharkParts(), ""}, {"DockCharacter", "DockCharacter", CharacterParts(), ""},
        {"DockCharacterBlue", "DockCharacter", CharacterParts(), "blue"},
        {"DockCharacterGreen", "DockCharacter", CharacterParts(), "green"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        const nlohmann::json prefab = ReadPrefab(c.prefab);
        ASSERT_FALSE(prefab.is_discarded());
        EXPECT_EQ(prefab.value("name", ""), c.prefab);
        bool animated = false;
        for (const auto& comp : prefab.value("components", nlohmann::json::array()))
            animated |= comp.value("type", "") == "Animator" && comp.value("controller", "") == c.controller;
        EXPECT_TRUE(animated) << "an Animator playing " << c.controller;

        std::map<std::string, std::pair<std::string, glm::vec3>> found;
        CollectParts(prefab, "", found);
        // Equal counts together with the lookup of each table path below rule out extra objects as
        // well as missing ones.
        ASSERT_EQ(found.size(), c.parts.size());
        for (const ModelPart& p : c.parts) {
            SCOPED_TRACE(p.path);
            ASSERT_EQ(found.count(p.path), 1u);
            const std::string model = p.model;
            // Only these two models come in shirt colours. For the blue variant characterbody
            // becomes characterbodyblue, while a head or leg keeps the table's name. An empty
            // shirt leaves the names as they are.
            const bool dressed = model == "characterbody" || model == "characterarm";
            EXPECT_EQ(found[p.path].first, dressed ? model + c.shirt : model);
            EXPECT_LT(glm::length(found[p.path].second - p.position), 1e-5f);
            Model m;
            EXPECT_TRUE(BuildModel(found[p.path].first, m)) << "the model registry knows " << found[p.path].first;
        }
    }
    // The trigger test at the end recognises the shark by this tag.
    EXPECT_EQ(ReadPrefab("Shark").value("tag", ""), "shark");
}

TEST(CreatureParts, TheSharksPartsPutTogetherMakeTheWholeShark)
{
    Model whole;
    ASSERT_TRUE(BuildModel("shark", whole));
    // The box starts inside out, with a huge minimum and a hugely negative maximum, so the first
    // part replaces both.
    ModelBounds assembled{glm::vec3(1e9f), glm::vec3(-1e9f)};
    uint32_t triangles = 0;
    for (const ModelPart& p : SharkParts()) {
        Model m;
        ASSERT_TRUE(BuildModel(p.model, m));
        triangles += m.mesh.TriangleCount();
        const ModelBounds b = MeshBounds(m.mesh);
        // Each part's own bounds are moved by its table position alone, with no rotation, before
        // they are merged.
        assembled.min = glm::min(assembled.min, b.min + p.position);
        assembled.max = glm::max(assembled.max, b.max + p.position);
    }
    const ModelBounds w = MeshBounds(whole.mesh);
    // Bounds alone would miss a part lost or doubled inside the outline; the triangle total
    // catches that.
    EXPECT_EQ(triangles, whole.mesh.TriangleCount());
    EXPECT_LT(glm::length(assembled.min - w.min), 1e-4f);
    EXPECT_LT(glm::length(assembled.max - w.max), 1e-4f);
    // The tail's own model starts at its pivot and reaches back from it.
    Model tail;
    ASSERT_TRUE(BuildModel("sharktail", tail));
    // The model may reach at most 0.1 ahead of its pivot and must extend more than 0.6 behind it.
    // A tail modelled around its middle would swing about the wrong point.
    EXPECT_LE(MeshBounds(tail.mesh).max.z, 0.1f);
    EXPECT_LT(MeshBounds(tail.mesh).min.z, -0.6f);
}

TEST(CreatureParts, ControllersDeclareTheirParametersAndEveryClipMovesRealParts)
{
    struct Case {
        const char* controller;
        const std::vector<ModelPart>& parts;
        std::vector<std::string> parameters;
    };
    const Case cases[] = {{"Shark", SharkParts(), {"isSwim1"}}, {"DockCharacter", CharacterParts(), CharacterParameters()}};
    // The comparison in the loop uses this same list as its expectation, so a flag dropped from
    // the list and the controller together would pass there. The fixed count catches it.
    ASSERT_EQ(CharacterParameters().size(), 19u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        auto desc = eng::AnimLibrary::FindController(c.controller);
        ASSERT_TRUE(desc) << "installed when the art library loads";
        EXPECT_EQ(desc->parameters, c.parameters);
        std::set<std::string> partNames;
        for (const ModelPart& p : c.parts)
            partNames.insert(p.path);
        // Counts the states without a condition. With none, nothing would be chosen when all flags
        // are off; with two, the choice between them would be unclear.
        int fallbacks = 0;
        for (const eng::AnimState& s : desc->states) {
            SCOPED_TRACE(s.name);
            fallbacks += s.when.empty();
            if (!s.when.empty()) {
                EXPECT_NE(std::find(c.parameters.begin(), c.parameters.end(), s.when), c.parameters.end());
            }
            // A channel names its part by path text, so renaming a part in the table without its
            // clips leaves a channel that matches nothing. That mismatch fails here.
            auto clip = eng::AnimLibrary::FindClip(s.clip);
            ASSERT_TRUE(clip);
            EXPECT_FALSE(clip->channels.empty());
            for (const eng::AnimChannel& ch : clip->channels)
                EXPECT_EQ(partNames.count(ch.part), 1u) << ch.part;
        }
        EXPECT_EQ(fallbacks, 1) << "one state plays when no parameter is set";
    }
}

// The real prefabs loaded into a small scene and played.
class CreatureScene : public ::testing::Test {
protected:
    // The order matters: the folder, the prefabs and the scene file must be on disk before the
    // world is built on that folder and loads the scene from it.
    CreatureScene()
    {
        dir = FreshTestFolder("creatures", {"scenes"});
        fs::copy(cPrefabs, dir / "prefabs", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream scene(dir / "scenes" / "Dock.json");
        scene << R"({"objects": [
            {"prefab": "Shark", "position": [0, 0, 10]},
            {"prefab": "DockCharacter", "name": "Person"}]})";
        // The stream is still open when the scene is loaded further down, so the text has to be
        // flushed to the file first.
        EXPECT_TRUE(scene.flush()) << "could not write the scene";
        TestWorldSettings s;
        s.engine.assetsRoot = dir;
        world = std::make_unique<TestWorld>(s);
        EXPECT_TRUE(world->Engine().GetScenes().LoadSceneNow("Dock"));
        // Anything logged while loading counts as a failure, so a test does not go on with a
        // half-built scene unnoticed.
        for (const std::string& line : world->Log())
            ADD_FAILURE() << line;
    }
    ~CreatureScene() override
    {
        // The world goes first, so nothing is still using the folder when it is deleted.
        world.reset();
        fs::remove_all(dir);
    }
    void Frames(int inCount) { world->Frames(inCount); }
    // The result of Find is used at once, so the path must name an object that exists in the
    // scene.
    eng::Transform* Part(const char* inPath) { return eng::GameObject::Find(inPath)->transform(); }

    fs::path dir;
    std::unique_ptr<TestWorld> world; // made once the scene is written
};

TEST_F(CreatureScene, TheSharkBeatsItsTailWhileItSwims)
{
    auto* animator = eng::GameObject::Find("Shark")->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    eng::Transform* tail = Part("Shark/Tail");
    animator->SetBool("isSwim1", true);
    // Both extremes start at 0, so the limits below can be met only by real swings to both sides.
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The tail's tip side to side: its rotation turns the shark's -z axis toward x.
        const float sideways = (tail->localRotation * glm::vec3(0, 0, -1)).x;
        lowest = std::min(lowest, sideways);
        highest = std::max(highest, sideways);
        EXPECT_LT(glm::length(tail->localPosition - cSharkTailPivot), 1e-5f) << "it turns about its pivot";
    }
    EXPECT_EQ(animator->CurrentState(), "Swim");
    EXPECT_LT(lowest, -0.3f);
    EXPECT_GT(highest, 0.3f);
    // The comparison is exact: even a tiny shift of the root would mean the animator is competing
    // with the code that moves the shark.
    EXPECT_EQ(eng::GameObject::Find("Shark")->transform()->position(), glm::vec3(0, 0, 10))
        << "the animator leaves the root to the game";
}

TEST_F(CreatureScene, EachFlagPutsThePersonInItsPose)
{
    auto* animator = eng::GameObject::Find("Person")->GetComponent<eng::Animator>();
    ASSERT_NE(animator, nullptr);
    eng::Transform* body = Part("Person/Body");
    eng::Transform* armRight = Part("Person/Body/ArmRight");
    eng::Transform* head = Part("Person/Body/Head");
    // A point 0.6 down the arm from the shoulder, in the arm's own space, so it follows the arm
    // and body as they turn. Hanging down it is below the shoulder; with the arm raised it rises
    // above the head.
    const auto hand = [&] { return armRight->TransformPoint(glm::vec3(0, -0.6f, 0)); };
    // The pose checks capture the transforms by reference and run only after the frames have
    // played, so they read the pose reached by then.
    struct Case {
        const char* flag; // nullptr: nothing set
        std::function<bool()> pose;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, [&] { return std::abs(body->position().y - 0.92f) < 0.03f && hand().y < 0.9f; }, "stands with its arms down"},
        {"Sitting", [&] { return body->position().y < 0.6f && body->position().y > 0.3f; }, "sits at chair height"},
        {"SittingOnRoad", [&] { return body->position().y < 0.2f; }, "sits on the ground"},
        {"Dancing", [&] { return hand().y > head->position().y; }, "dances with its arms up"},
        {"Yelling", [&] { return hand().y > head->position().y; }, "hails with the right arm up"},
        {"Dead", [&] { return std::abs(body->up().y) < 0.2f; }, "lies down"},
        {"Shoot", [&] { return hand().z > 0.4f; }, "holds its arms forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every flag is written for each case, which also clears the one set before. The null test
        // comes first because a string must not be compared with a null pointer.
        for (const std::string& p : CharacterParameters())
            animator->SetBool(p, c.flag && p == c.flag);
        Frames(40); // past the cross-fade
        // A state carries the name of its flag, and Idle is the state without one.
        EXPECT_EQ(animator->CurrentState(), c.flag ? c.flag : "Idle");
        EXPECT_TRUE(c.pose());
    }
}

TEST_F(CreatureScene, MostFlagsGetAMotionOfTheirOwn)
{
    auto* animator = eng::GameObject::Find("Person")->GetComponent<eng::Animator>();
    // The pose of every part after a fixed time, as one signature per flag.
    std::map<std::string, std::vector<float>> signatures;
    for (const std::string& flag : CharacterParameters()) {
        for (const std::string& p : CharacterParameters())
            animator->SetBool(p, p == flag);
        // All flags are sampled after the same number of frames, more than the 40 used above to
        // get past the cross-fade.
        Frames(47);
        std::vector<float> sig;
        for (const ModelPart& part : CharacterParts()) {
            eng::Transform* t = Part(("Person/" + std::string(part.path)).c_str());
            // Four numbers per part are enough to tell motions apart. Rounding to hundredths keeps
            // tiny differences from counting: 0.123 and 0.124 both become 0.12.
            for (float v : {t->localPosition.y, t->localRotation.x, t->localRotation.y, t->localRotation.z})
                sig.push_back(std::round(v * 100.0f) / 100.0f);
        }
        signatures[flag] = sig;
    }
    std::set<std::vector<float>> distinct;
    // A set keeps equal signatures once, so two flags sharing a pose make it smaller than the list
    // of flags.
    for (auto& [flag, sig] : signatures)
        distinct.insert(sig);
    EXPECT_EQ(distinct.size(), CharacterParameters().size()) << "every flag moves the person its own way";
}

// A behaviour that counts the sharks entering its trigger, as the boat's catch net does.
class NetProbe : public eng::Behaviour {
public:
    int sharks = 0;
    // The tag comparison adds 1 or 0, so other colliders entering the trigger leave the count
    // alone.
    void OnTriggerEnter(eng::Collider* inOther) override { sharks += inOther->gameObject()->CompareTag("shark"); }
};

TEST_F(CreatureScene, ASwimmingSharkIsFeltByATriggerUnderAMovingBoat)
{
    // The engine is given the address of this local object, so it must be removed again before the
    // test returns: the world belongs to the fixture and outlives this function.
    eng::PhysicsSystem physics;
    world->Engine().AddSubsystem(&physics);
    // A floating boat with its net hanging below it, drifting toward the shark at (0, 0, 10).
    eng::GameObject* boat = eng::GameObject::Create("Boat");
    boat->transform()->SetPosition({0, 1, 0});
    auto* body = boat->AddComponent<eng::Rigidbody>();
    // Without gravity the boat keeps its height of 1, and the net stays level with the shark.
    body->useGravity = false;
    boat->AddComponent<eng::BoxCollider>()->size = {2, 1, 4};
    eng::GameObject* net = eng::GameObject::Create("Net", boat->transform());
    // Relative to the boat this puts the net's centre at world (0, 0, -1), spanning z from -2 to 0
    // at the shark's height.
    net->transform()->localPosition = {0, -1, -1};
    auto* volume = net->AddComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 1, 2};
    auto* probe = net->AddComponent<NetProbe>();
    Frames(1);
    body->SetVelocity({0, 0, 2});
    // The shark swims toward the boat as the game moves it: by its transform, every frame.
    eng::Transform* shark = eng::GameObject::Find("Shark")->transform();
    // Turns the shark's forward axis from +z to -z, toward the boat.
    shark->SetEulerAngles({0, 180, 0});
    // The shark covers 3 units a second and the boat 2, so the 10 units between the net's front
    // and the shark's origin close in about 2 seconds, or 120 frames. The limit of 180 leaves room
    // and still ends the loop if they never meet.
    for (int i = 0; i < 180 && probe->sharks == 0; ++i) {
        shark->SetPosition(shark->position() + shark->forward() * (3.0f / 60.0f));
        Frames(1);
    }
    // The loop stops at the first contact, so a count above 1 would mean that one shark was
    // reported more than once in that frame.
    EXPECT_EQ(probe->sharks, 1) << "the shark's trigger meets the net's";
    world->Engine().RemoveSubsystem(&physics);
}

} // namespace
} // namespace art
