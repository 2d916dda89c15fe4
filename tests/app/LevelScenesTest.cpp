// Every level scene, Level1 to Level11, in a game world of its own: it loads with every reference the level's
// classes need, its buttons carry the click names the display handles (each once), its spots, sharks and end
// point lie on open water; and the levels ask more one after another, each with its own obstacle layout.
#include "LevelWorld.h"

#include "boat/BoatController.h"
#include "boat/WaterSurface.h"
#include "level/Fishing_Operation.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "level/PointerScript.h"
#include "level/SoundManager.h"
#include "level/spwan_enemy_shark.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr int cLevels = 11;

std::string LevelName(int inNumber) { return "Level" + std::to_string(inNumber); }

class LevelScene : public ::testing::TestWithParam<std::string> { };

// The solid colliders of everything tagged "Obstacle", seen from above.
std::vector<eng::Bounds> ObstacleBounds()
{
    std::vector<eng::Bounds> out;
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag("Obstacle"))
        for (eng::Collider* c : o->GetComponents<eng::Collider>())
            if (!c->isTrigger && c->IsActiveAndEnabled())
                out.push_back(c->bounds());
    return out;
}

bool Inside(const eng::Bounds& inBox, eng::Vec3 inPoint)
{
    return inPoint.x > inBox.min().x && inPoint.x < inBox.max().x && inPoint.z > inBox.min().z && inPoint.z < inBox.max().z;
}

// Spots, sharks (the spawned ones and their template) and the end point lie on the water volume and clear of
// every obstacle; the spawner made as many sharks as it was asked to.
void ExpectEverythingOnOpenWater(LevelWorld& ioWorld)
{
    const std::vector<eng::Bounds> obstacles = ObstacleBounds();
    ASSERT_FALSE(obstacles.empty());
    eng::GameObject* water = eng::GameObject::Find("Water");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->GetComponent<WaterSurface>(), nullptr);
    const eng::Bounds sea = water->GetComponent<eng::Collider>()->bounds();
    std::vector<eng::GameObject*> placed = eng::GameObject::FindGameObjectsWithTag("Fuel");
    const std::vector<eng::GameObject*> sharks = eng::GameObject::FindGameObjectsWithTag("shark");
    placed.insert(placed.end(), sharks.begin(), sharks.end());
    placed.push_back(eng::GameObject::Find("EndStation"));
    for (eng::GameObject* o : placed) {
        ASSERT_NE(o, nullptr);
        const eng::Vec3 p = o->transform()->position();
        EXPECT_TRUE(Inside(sea, p)) << o->Path() << " is off the water";
        for (const eng::Bounds& b : obstacles)
            EXPECT_FALSE(Inside(b, p)) << o->Path() << " at " << p.x << ", " << p.z << " is inside an obstacle";
    }
    spwan_enemy_shark* spawner = spwan_enemy_shark::mee();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(int(sharks.size()), spawner->SharksToGenerate + 1) << "the copies and the template";
    (void)ioWorld;
}

TEST_P(LevelScene, LoadsWithEveryReferenceTheLevelNeeds)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load(GetParam())) << world.LastLog();
    world.Frames(2);

    InGameUI* ui = InGameUI::instance.Get();
    ASSERT_NE(ui, nullptr);
    for (const eng::GameObject* panel :
        {ui->PausePopUp.Get(), ui->LC_PopUp.Get(), ui->LF_PopUp.Get(), ui->CollectFish_Btn.Get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeInHierarchy()) << panel->Path() << " is hidden until it is needed";
    }
    for (const eng::Ref<eng::Text>* text : {&ui->LC_Coins, &ui->LC_Distance, &ui->LC_FISHCOINS, &ui->LC_CollectedCoinsINLevel,
             &ui->LF_Coins, &ui->LF_CollectedCoinsINLevel, &ui->Time_text, &ui->star_text, &ui->FishCollectText})
        EXPECT_NE(text->Get(), nullptr);

    LevelManager* level = LevelManager::instance.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Ships.size(), 8u) << "one slot per boat of the game";
    std::set<const eng::GameObject*> distinct;
    for (const eng::Ref<eng::GameObject>& ship : level->Ships) {
        ASSERT_NE(ship.Get(), nullptr);
        EXPECT_NE(ship->GetComponent<BoatController>(), nullptr) << ship->Path();
        EXPECT_EQ(ship->tag, "Player");
        distinct.insert(ship.Get());
    }
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_NE(level->GreenBar.Get(), nullptr);
    EXPECT_GT(level->TargetFishCollection, 0) << "the catch's share divides by it";

    EXPECT_NE(SoundManager::instance.Get(), nullptr);
    EXPECT_NE(spwan_enemy_shark::mee(), nullptr);
    PointerScript* pointer = PointerScript::instance.Get();
    ASSERT_NE(pointer, nullptr);
    ASSERT_FALSE(pointer->_pos.empty());
    for (const eng::Ref<eng::Transform>& target : pointer->_pos)
        EXPECT_NE(target.Get(), nullptr);
    EXPECT_EQ(pointer->_pos.back()->gameObject()->name, "EndStation") << "the pointer ends at the end point";

    // What the fishing finds by tag a second after the start: the active boat's own net, pulley and catch.
    world.Frames(70);
    Fishing_Operation* fishing = Fishing_Operation::instance.Get();
    ASSERT_NE(fishing, nullptr);
    for (const eng::Ref<eng::GameObject>* found : {&fishing->FilledFishNet, &fishing->CollectedFish, &fishing->Pulley}) {
        ASSERT_NE(found->Get(), nullptr);
        EXPECT_EQ((*found)->Path().rfind("Ships/Boat0/", 0), 0u) << (*found)->Path();
    }
    EXPECT_GE(eng::GameObject::FindGameObjectsWithTag("Fuel").size(), 5u) << "enough spots for five 1 kg catches";
    EXPECT_FALSE(eng::GameObject::FindGameObjectsWithTag("Obstacle").empty());
    EXPECT_GT(eng::GameObject::FindGameObjectsWithTag("shark").size(), 1u);
    EXPECT_NE(eng::GameObject::Find("EndStation"), nullptr);
    ExpectEverythingOnOpenWater(world);
}

// Every button passes its own name; the display's click table has each of its names on exactly one button,
// the anchor buttons and the collect-fish button call their operations.
TEST_P(LevelScene, EveryButtonCarriesAClickNameTheDisplayHandles)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load(GetParam())) << world.LastLog();
    const std::set<std::string> clickTable
        = {"Pause", "pClose", "pRetry", "pHome", "pSound", "Horn", "LC_Next", "LC_Close", "LF_Retry", "LF_Close"};
    const std::map<std::string, std::vector<std::string>> operations = {
        {"AnchorDown", {"InGameUI.AnchorDown"}},
        {"AnchorUp", {"InGameUI.AnchorUp"}},
        {"CollectFish_Btn", {"Fishing_Operation.OnBtnColectFish", "Fishing_Operation.generateRandomNum"}},
        // The pause panel's settings: the panel and its controls work their settings themselves.
        {"pSettings", {"SettingsPanel.Open"}},
        {"SettingsBack", {"SettingsPanel.Close"}},
        {"FullScreen", {"SettingsPanel.ToggleFullScreen"}},
        {"Sound", {"SoundButtonIcon.Toggle"}},
        {"EffectsDown", {"VolumeSlider.Down"}},
        {"EffectsUp", {"VolumeSlider.Up"}},
        {"MusicDown", {"VolumeSlider.Down"}},
        {"MusicUp", {"VolumeSlider.Up"}},
    };
    std::map<std::string, int> seen;
    for (eng::Button* button : world.Buttons()) {
        const std::string name = button->gameObject()->name;
        SCOPED_TRACE(button->gameObject()->Path());
        ASSERT_FALSE(button->onClick.empty());
        ++seen[name];
        if (auto op = operations.find(name); op != operations.end()) {
            std::vector<std::string> calls;
            for (const eng::ButtonBinding& b : button->onClick)
                calls.push_back(b.component + "." + b.method);
            EXPECT_EQ(calls, op->second);
            continue;
        }
        ASSERT_EQ(button->onClick.size(), 1u);
        const eng::ButtonBinding& b = button->onClick.front();
        EXPECT_EQ(b.component, "InGameUI");
        EXPECT_EQ(b.method, "OnClick");
        EXPECT_EQ(b.argument, name) << "a button passes its own name";
        EXPECT_EQ(clickTable.count(b.argument), 1u) << "not in the display's click table: " << b.argument;
        ASSERT_NE(b.target.Get(), nullptr);
        EXPECT_NE(b.target->GetComponent<InGameUI>(), nullptr);
    }
    for (const std::string& name : clickTable)
        EXPECT_EQ(seen[name], 1) << name;
    for (const auto& [name, calls] : operations)
        EXPECT_EQ(seen[name], 1) << name;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScene,
    ::testing::Values(
        "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8", "Level9", "Level10", "Level11"),
    [](const ::testing::TestParamInfo<std::string>& inInfo) { return inInfo.param; });

// What a level asks of the player, read from the running level.
struct Demands {
    int time = 0, target = 0, sharks = 0, spots = 0;
    int obstacles = 0; // on the water: the shore round the play area not counted
    std::set<std::pair<int, int>> layout; // every obstacle's place, to the metre
};

Demands Read(const std::string& inScene)
{
    LevelWorld world(0);
    EXPECT_TRUE(world.Load(inScene)) << world.LastLog();
    world.Frames(1);
    Demands d;
    if (LevelManager* level = LevelManager::instance.Get())
        d.time = level->LevelTime, d.target = level->TargetFishCollection;
    if (spwan_enemy_shark* spawner = spwan_enemy_shark::mee())
        d.sharks = spawner->SharksToGenerate;
    d.spots = int(eng::GameObject::FindGameObjectsWithTag("Fuel").size());
    for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag("Obstacle")) {
        const eng::Vec3 p = o->transform()->position();
        d.layout.insert({int(std::lround(p.x)), int(std::lround(p.z))});
        const std::string root = o->Path().substr(0, o->Path().find('/'));
        if (root.rfind("Coast", 0) != 0 && root.rfind("Shore", 0) != 0)
            ++d.obstacles;
    }
    return d;
}

// Level by level the target and the time allowed rise, and the sharks and the obstacles on the water never
// get fewer; there are always spots enough to land the target at the catch's average of 3 kg.
TEST(LevelScenes, EachLevelAsksMoreThanTheOneBefore)
{
    Demands last;
    for (int n = 1; n <= cLevels; ++n) {
        SCOPED_TRACE(LevelName(n));
        const Demands d = Read(LevelName(n));
        EXPECT_GE(d.spots * 3, d.target);
        if (n > 1) {
            EXPECT_GT(d.target, last.target);
            EXPECT_GT(d.time, last.time);
            EXPECT_GE(d.sharks, last.sharks);
            EXPECT_GE(d.obstacles, last.obstacles);
        }
        last = d;
    }
}

TEST(LevelScenes, NoTwoLevelsShareAnObstacleLayout)
{
    std::map<std::set<std::pair<int, int>>, int> seen;
    for (int n = 1; n <= cLevels; ++n) {
        const Demands d = Read(LevelName(n));
        EXPECT_FALSE(d.layout.empty()) << LevelName(n);
        const auto [at, fresh] = seen.emplace(d.layout, n);
        EXPECT_TRUE(fresh) << LevelName(n) << " has the obstacles of " << LevelName(at->second);
    }
}

// The roughest seas (the levels whose water has the largest waves) rock every boat but turn none over: each
// boat on its own, the level's solid things switched off, at full power and then with the wheel hard over.
TEST(LevelScenes, EveryBoatStaysUprightInTheRoughestSeas)
{
    for (const char* scene : {"Level8", "Level11"})
        for (int boat = 0; boat < 8; ++boat) {
            SCOPED_TRACE(std::string(scene) + " boat " + std::to_string(boat));
            LevelWorld world(boat);
            ASSERT_TRUE(world.Load(scene)) << world.LastLog();
            for (eng::GameObject* o : eng::GameObject::FindGameObjectsWithTag("Obstacle"))
                o->SetActive(false);
            world.Frames(1);
            eng::GameObject* ship = LevelManager::instance->Ships[size_t(boat)].Get();
            ASSERT_NE(ship->GetComponent<eng::Rigidbody>(), nullptr);
            auto tilt = [&] { return glm::degrees(std::acos(std::clamp(ship->transform()->up().y, -1.0f, 1.0f))); };
            float worst = 0.0f, rocked = 0.0f;
            world.world->Input().SetAxisOverride(eng::Axis::Vertical, 1.0f);
            for (int f = 0; f < 10 * 60; ++f) {
                world.Frames(1);
                worst = std::max(worst, tilt());
                rocked = f > 60 ? std::max(rocked, tilt()) : rocked;
            }
            world.world->KeyDown(eng::Key::D);
            for (int f = 0; f < 4 * 60; ++f) {
                world.Frames(1);
                worst = std::max(worst, tilt());
            }
            EXPECT_LT(worst, 35.0f) << "upright";
            EXPECT_GT(rocked, 1.0f) << "the swell is felt";
        }
}

} // namespace
