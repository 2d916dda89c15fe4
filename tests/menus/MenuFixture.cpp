// The menu test world.
#include "MenuFixture.h"

#include "BuildConfig.h"
#include "platform/engine/SceneManager.h"

// Builds and rebuilds the world that the menu tests run in. The constructor launches once, and a
// test may relaunch to play the next start of the game on the same store. Scenes are loaded at
// once and given one frame, after which objects can be looked up by path, inactive ones included.
std::filesystem::path MenuAssets() { return std::filesystem::path(BOATGAME_SOURCE_DIR) / "tests" / "menus" / "assets"; }

MenuTest::MenuTest() { Relaunch(); }

MenuTest::~MenuTest()
{
    world.reset();
    ResetProcessState();
}

void MenuTest::Relaunch(const std::filesystem::path& inAssets)
{
    // The old world goes before the process state is reset, and the new one is made last, so it
    // starts from clean globals. The store is left untouched.
    world.reset();
    ResetProcessState();
    world = std::make_unique<World>(store, inAssets);
}

void MenuTest::Start(const std::string& inScene)
{
    ASSERT_TRUE(world->Engine().GetScenes().LoadSceneNow(inScene));
    world->Frames(1, 1.0 / 64.0);
}

eng::GameObject* MenuTest::Object(const std::string& inPath)
{
    // Scene paths as fields write them ("/Canvas/Panel") or as the dump does ("Canvas/Panel").
    const std::string path = !inPath.empty() && inPath[0] == '/' ? inPath.substr(1) : inPath;
    eng::GameObject* found = nullptr;
    world->Engine().ForEachObject(
        [&](eng::GameObject& o) {
            if (o.Path() != path)
                return true;
            // Returning false ends the search, so the first object with this path is the one
            // found.
            found = &o;
            return false;
        },
        true);
    return found;
}

bool MenuTest::Shown(const std::string& inPath)
{
    eng::GameObject* o = Object(inPath);
    return o && o->activeInHierarchy();
}
