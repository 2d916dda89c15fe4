// The game's real scene files, damaged in many seeded ways (values of the wrong type or out of range,
// missing keys, doubled objects), either load and run a few frames or are refused with a message that
// names the file; the game never crashes and the scene that was running stays.
#include "CoreWorld.h"

#include "art/MeshResolver.h"
#include "core/GlobalVariables.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Every value in the document, parents before children, as JSON pointers.
void CollectPointers(const json& inNode, const json::json_pointer& inAt, std::vector<json::json_pointer>& ioOut)
{
    ioOut.push_back(inAt);
    if (inNode.is_object())
        for (auto it = inNode.begin(); it != inNode.end(); ++it)
            CollectPointers(*it, inAt / it.key(), ioOut);
    else if (inNode.is_array())
        for (size_t i = 0; i < inNode.size(); ++i)
            CollectPointers(inNode[i], inAt / i, ioOut);
}

// One damage at a random place: a replacement from a set of awkward values, a removed key or element,
// or a doubled array element.
void Damage(json& ioDoc, std::mt19937& ioRandom)
{
    std::vector<json::json_pointer> at;
    CollectPointers(ioDoc, json::json_pointer(), at);
    static const json cAwkward[] = {
        nullptr,
        true,
        0,
        -1,
        1e30,
        -1e30,
        1e-30,
        2147483648.0,
        "",
        "/",
        "./",
        "../..",
        "Level1",
        json::array(),
        json::object(),
        json::array({0, 0}),
        json::array({0, 0, 0}),
        json::array({-5, 0, 1e9}),
        json::array({0, 0, 0, 0}),
    };
    auto awkward = [&] { return cAwkward[std::uniform_int_distribution<size_t>(0, std::size(cAwkward) - 1)(ioRandom)]; };
    // Earlier damage may have left only the root: then the root itself is what gets replaced.
    if (at.size() < 2) {
        ioDoc = awkward();
        return;
    }
    const json::json_pointer where = at[std::uniform_int_distribution<size_t>(1, at.size() - 1)(ioRandom)];
    const json::json_pointer parent = where.parent_pointer();
    switch (std::uniform_int_distribution<int>(0, 5)(ioRandom)) {
    case 0:
    case 1:
    case 2:
        ioDoc[where] = awkward();
        break;
    case 3:
        if (ioDoc[parent].is_object())
            ioDoc[parent].erase(where.back());
        else if (ioDoc[parent].is_array())
            ioDoc[parent].erase(size_t(std::stoul(where.back())));
        break;
    case 4:
        if (ioDoc[parent].is_array())
            ioDoc[parent].push_back(ioDoc[where]);
        break;
    default:
        // A number nudged far out of its usual range keeps its type, so it gets past the field checks.
        if (ioDoc[where].is_number())
            ioDoc[where] = ioDoc[where].get<double>() * -1000.0;
        break;
    }
}

} // namespace

// Damage can shrink a document to its root (the long soak met one at variant 614); damaging that again is fine.
TEST(SceneMutationTest, DamageOfADocumentThatIsOnlyItsRoot)
{
    std::mt19937 random(614);
    for (const json& root : {json::object(), json::array(), json(5), json("Level1"), json(nullptr)}) {
        for (int i = 0; i < 20; ++i) {
            json doc = root;
            Damage(doc, random);
            json again = doc;
            Damage(again, random);
        }
    }
}

TEST(SceneMutationTest, DamagedScenesLoadOrAreRefusedButNeverCrash)
{
    const fs::path assets = fs::temp_directory_path() / ("boatgame-mutation-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets);
    fs::copy(GameAssets(), assets, fs::copy_options::recursive);
    art::InstallMeshResolver();

    // BOATGAME_MUTATIONS=N runs a longer soak.
    const char* soak = std::getenv("BOATGAME_MUTATIONS");
    const int cVariants = soak ? std::max(1, std::atoi(soak)) : 60;
    std::mt19937 random(20261223);
    int loaded = 0, refused = 0;
    for (const char* name : {"Splash", "Loading", "Menu", "Level1"}) {
        std::ifstream in(GameAssets() / "scenes" / (std::string(name) + ".json"));
        const json original = json::parse(in);
        for (int v = 0; v < cVariants; ++v) {
            json doc = original;
            const int damages = 1 + v % 3;
            for (int d = 0; d < damages; ++d)
                Damage(doc, random);
            std::ofstream(assets / "scenes" / "Damaged.json") << doc.dump();
            SCOPED_TRACE(std::string(name) + " variant " + std::to_string(v));

            ResetProcessState();
            GlobalVariables::sSceneToBeLoaded = "Menu";
            eng::MemoryStore store;
            // Declared before the world, so they outlive its objects.
            eng::InputSystem input;
            eng::PhysicsSystem physics;
            World world(store, assets);
            world.Engine().AddSubsystem(&input);
            world.Engine().AddSubsystem(&physics);
            ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow("Menu"));
            world.Frames();
            const size_t before = world.Log().size();
            if (world.Engine().GetScenes().LoadSceneNow("Damaged")) {
                ++loaded;
                world.Frames(5); // starts, a few physics steps and frames with the odd values
            } else {
                ++refused;
                ASSERT_GT(world.Log().size(), before);
                EXPECT_NE(world.Log()[before].find("Damaged.json"), std::string::npos) << world.Log()[before];
                EXPECT_EQ(world.Scene(), "Menu") << "the running scene stays";
                world.Frames();
            }
        }
    }
    // Both outcomes occur: the damage is neither always fatal nor always harmless.
    EXPECT_GT(loaded, 10);
    EXPECT_GT(refused, 10);
    std::printf("damaged scenes: %d loaded, %d refused\n", loaded, refused);
    fs::remove_all(assets);
}
