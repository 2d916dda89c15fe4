// Every scene file of the game loads, holds the profile, starts without complaint, and every button's
// click bindings reach an existing component and method.
#include "CoreWorld.h"

#include "core/GlobalVariables.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Light.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks scene data against the code it refers to. The first test finds the scene files on disk,
// so a new one is covered without being listed, then loads each in its own World with an empty
// store, follows every button binding to its target, class and method, and runs a few frames. The
// second builds objects from inline JSON to check how a component's class and its "type" field are
// told apart.
std::vector<std::string> SceneNames()
{
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(GameAssets() / "scenes"))
        if (entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting gives the same run order on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SceneFilesTest, EverySceneLoadsAndItsButtonsResolve)
{
    const std::vector<std::string> names = SceneNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ResetProcessState();
        GlobalVariables::sSceneToBeLoaded = "Menu"; // a real destination for the loading screen
        eng::MemoryStore store;
        World world(store);
        // On failure the last log line is shown as the likely reason, with a guard for an empty
        // log.
        ASSERT_TRUE(world.Engine().GetScenes().LoadSceneNow(name)) << (world.Log().empty() ? "" : world.Log().back());
        EXPECT_EQ(world.Scene(), name);
        EXPECT_NE(eng::FindObjectOfType<GameManager>(), nullptr) << "every scene holds the profile";

        std::vector<eng::Button*> buttons;
        world.Engine().ForEachObject(
            [&](eng::GameObject& o) {
                for (eng::Button* button : o.GetComponents<eng::Button>())
                    buttons.push_back(button);
                return true;
            },
            true);
        int bindings = 0;
        for (eng::Button* button : buttons) {
            // A binding names its component and method as text, so a misspelt name shows up only
            // when looked up here. A null target or unknown class ends the whole test, since the
            // later checks would dereference it.
            for (const eng::ButtonBinding& b : button->onClick) {
                SCOPED_TRACE(button->gameObject()->Path() + " -> " + b.component + "." + b.method);
                ++bindings;
                eng::GameObject* target = b.target.Get();
                ASSERT_NE(target, nullptr);
                const eng::ClassInfo* info = eng::ClassRegistry::Find(b.component);
                ASSERT_NE(info, nullptr);
                EXPECT_NE(info->FindMethod(b.method), nullptr);
                // The class existing is not enough: the target object must carry it. IsA also
                // accepts a component of a derived class.
                bool found = std::any_of(target->Components().begin(), target->Components().end(),
                    [&](auto& c) { return c->GetClassInfo().IsA(*info); });
                EXPECT_TRUE(found) << target->Path() << " has no " << b.component;
            }
        }
        // Without this, a loader that dropped all bindings would pass, because the loops above
        // would have nothing to check.
        if (name == "Menu") {
            EXPECT_GE(bindings, 1);
        }

        // The first frames run without a load error of their own.
        const size_t linesBefore = world.Log().size();
        world.Frames(3);
        // Starts at the line count taken before the frames, so only messages added by running them
        // are examined.
        for (size_t i = linesBefore; i < world.Log().size(); ++i) {
            EXPECT_EQ(world.Log()[i].find("couldn't be loaded"), std::string::npos) << world.Log()[i];
        }
    }
}

// The sun's kind is a field named "type"; naming the class with "component" lets a scene set it.
TEST(SceneFilesTest, LightTypeIsSetFromASceneFile)
{
    ResetProcessState();
    eng::MemoryStore store;
    World world(store);
    // Sun names its class with "component", which leaves "type" free to set the light's own field
    // to "point". Moon uses "type" for the class, so its field keeps the default "directional".
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Sun", "components": [{"component": "Light", "type": "point", "intensity": 0.5}]},
        {"name": "Moon", "components": [{"type": "Light", "intensity": 0.25}]}]})");
    // The built objects belong to this vector. It is declared after world and so destroyed first,
    // while the engine still exists.
    std::vector<std::unique_ptr<eng::GameObject>> roots;
    std::string error;
    ASSERT_TRUE(world.Engine().GetScenes().BuildFromJson(doc, "lights", roots, error)) << error;
    ASSERT_EQ(roots.size(), 2u);
    const eng::Light* sun = roots[0]->GetComponent<eng::Light>();
    const eng::Light* moon = roots[1]->GetComponent<eng::Light>();
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(sun->type, "point");
    EXPECT_FLOAT_EQ(sun->intensity, 0.5f);
    EXPECT_EQ(moon->type, "directional");
    EXPECT_FLOAT_EQ(moon->intensity, 0.25f);
}
