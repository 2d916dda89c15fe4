// The real "Level1" in a game world of its own: it loads with every reference the level's classes need, its
// buttons carry the click names the display handles (each once), and whichever boat was chosen, the level
// switches on that one and the camera follows its "View".
#include "TestWorld.h"

#include "boat/BoatController.h"
#include "boat/CameraSmoothFollowWithRotation.h"
#include "core/AppServices.h"
#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "level/Fishing_Operation.h"
#include "level/InGameUI.h"
#include "level/LevelManager.h"
#include "level/PointerScript.h"
#include "level/SoundManager.h"
#include "level/spwan_enemy_shark.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include <map>
#include <memory>
#include <set>

namespace {

// The services a level reaches, as the app sets them up (no sound, no ads, a store in memory).
struct LevelWorld {
    eng::MemoryStore store;
    std::unique_ptr<eng::Ads> ads = eng::CreateAds("none", [](const std::string&) {});
    std::unique_ptr<TestWorld> world;

    explicit LevelWorld(int inBoat, int inScreenWidth = 1280, int inScreenHeight = 720)
    {
        GlobalVariables::ResetToDefaults();
        GlobalVariables::iCurrentLevel = 1;
        GlobalVariables::i_CurrentTrainSelected = inBoat;
        TestWorldSettings settings;
        settings.engine.assetsRoot = std::string(BOATGAME_SOURCE_DIR) + "/assets";
        settings.engine.screenWidth = inScreenWidth;
        settings.engine.screenHeight = inScreenHeight;
        settings.input = true;
        settings.physics = true;
        settings.tweens = true;
        settings.store = &store;
        world = std::make_unique<TestWorld>(settings);
        AppServices::ads = ads.get();
    }
    ~LevelWorld()
    {
        world.reset();
        AppServices::ads = nullptr;
    }
    bool Load() { return world->Engine().GetScenes().LoadSceneNow("Level1"); }
    void Frames(int inCount) { world->Frames(inCount); }
    std::vector<eng::Button*> Buttons()
    {
        std::vector<eng::Button*> out;
        world->Engine().ForEachObject(
            [&](eng::GameObject& o) {
                for (eng::Button* b : o.GetComponents<eng::Button>())
                    out.push_back(b);
                return true;
            },
            true);
        return out;
    }
    // By path, switched off or not.
    eng::GameObject* Object(const std::string& inPath)
    {
        eng::GameObject* found = nullptr;
        world->Engine().ForEachObject(
            [&](eng::GameObject& o) {
                if (o.Path() == inPath)
                    found = &o;
                return found == nullptr;
            },
            true);
        return found;
    }
    std::string LastLog() const { return world->Log().empty() ? "" : world->Log().back(); }
};

TEST(Level1SceneTest, LoadsWithEveryReferenceTheLevelNeeds)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load()) << world.LastLog();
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
}

// Every button passes its own name; the display's click table has each of its names on exactly one button,
// the anchor buttons and the collect-fish button call their operations.
TEST(Level1SceneTest, EveryButtonCarriesAClickNameTheDisplayHandles)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load()) << world.LastLog();
    const std::set<std::string> clickTable
        = {"Pause", "pClose", "pRetry", "pHome", "pSound", "Horn", "LC_Next", "LC_Close", "LF_Retry", "LF_Close"};
    const std::map<std::string, std::vector<std::string>> operations = {
        {"AnchorDown", {"InGameUI.AnchorDown"}},
        {"AnchorUp", {"InGameUI.AnchorUp"}},
        {"CollectFish_Btn", {"Fishing_Operation.OnBtnColectFish", "Fishing_Operation.generateRandomNum"}},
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

// The pause panel's sound button shows the choice the player left from the last run.
TEST(Level1SceneTest, TheSoundButtonShowsTheStoredChoice)
{
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        LevelWorld world(0);
        world.store.SetInt("SoundOn", on);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        world.Frames(2);
        ASSERT_NE(InGameUI::instance.Get(), nullptr);
        InGameUI::instance->OnClick("Pause");
        eng::GameObject* icon = world.Object("Canvas/PausePopUp/Board/pSound/Icon");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->GetComponent<eng::Image>(), nullptr);
        EXPECT_EQ(icon->GetComponent<eng::Image>()->sprite, on ? "icon_sound" : "icon_sound_off");
        eng::Time::SetTimeScale(1.0f);
    }
}

// The progress line starts at the level's own target: the shared display leaves it to the level, so another
// level with another target starts right too.
TEST(Level1SceneTest, TheProgressLineStartsAtTheLevelsOwnTarget)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load()) << world.LastLog();
    world.Frames(2);
    LevelManager* level = LevelManager::instance.Get();
    InGameUI* ui = InGameUI::instance.Get();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->star_text.Get(), nullptr);
    EXPECT_EQ(ui->star_text->text, " 0/" + std::to_string(level->TargetFishCollection) + "kgs");

    const std::function<bool(const nlohmann::json&)> holdsLine = [&](const nlohmann::json& inObject) {
        if (inObject.value("name", "") == "star_text")
            return true;
        for (const nlohmann::json& child : inObject.value("children", nlohmann::json::array()))
            if (holdsLine(child))
                return true;
        return false;
    };
    for (const char* shared : {"HUD", "CatchPlate"}) {
        std::ifstream in(std::string(BOATGAME_SOURCE_DIR) + "/assets/prefabs/" + shared + ".json");
        const nlohmann::json prefab = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(prefab.is_object()) << shared;
        EXPECT_FALSE(holdsLine(prefab)) << shared << " has no progress line of its own";
    }
}

// A result panel opens over the display with its top lines still in view: the countdown (it shows when the run
// ended), the catch line, the message line and the pause button are clear of the board and of its ribbon, and
// the whole board is on the screen. At the usual screen, its small copy and two taller ones.
TEST(Level1SceneTest, ResultPanelsLeaveTheTopOfTheDisplayInView)
{
    const std::pair<int, int> screens[] = {{1280, 720}, {640, 360}, {1024, 768}, {1280, 800}};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        LevelWorld world(0, width, height);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        auto screenRect = [&](const std::string& inPath) {
            eng::GameObject* o = world.Object(inPath);
            eng::RectTransform* r = o ? o->GetComponent<eng::RectTransform>() : nullptr;
            EXPECT_NE(r, nullptr) << inPath;
            return r ? r->ScreenRect() : eng::Rect{};
        };
        auto overlap = [](const eng::Rect& inA, const eng::Rect& inB) {
            return inA.min.x < inB.max().x && inB.min.x < inA.max().x && inA.min.y < inB.max().y && inB.min.y < inA.max().y;
        };
        for (const char* panel : {"Canvas/LC_PopUp", "Canvas/LF_PopUp"}) {
            SCOPED_TRACE(panel);
            const eng::Rect board = screenRect(std::string(panel) + "/Board");
            const eng::Rect ribbon = screenRect(std::string(panel) + "/Board/Ribbon");
            for (const char* line : {"Canvas/TimePlate", "Canvas/CatchPlate", "Canvas/FishCollectText", "Canvas/Pause"}) {
                const eng::Rect top = screenRect(line);
                EXPECT_FALSE(overlap(board, top)) << line;
                EXPECT_FALSE(overlap(ribbon, top)) << line;
            }
            EXPECT_GE(board.min.y, 0.0f) << "the board's bottom on the screen";
            EXPECT_GE(board.min.x, 0.0f);
            EXPECT_LE(board.max().x, float(width));
            EXPECT_LE(ribbon.max().y, float(height));
        }
    }
}

// Whichever boat the selection left in the settings, that slot alone is switched on, the camera follows its
// "View", and the boat's own net is the one the fishing and the shark catch use.
TEST(Level1SceneTest, TheChosenBoatIsSwitchedOnAndTheCameraFollowsIt)
{
    for (int boat = 0; boat < 8; ++boat) {
        SCOPED_TRACE("boat " + std::to_string(boat));
        LevelWorld world(boat);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        world.Frames(3);
        LevelManager* level = LevelManager::instance.Get();
        ASSERT_NE(level, nullptr);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(level->Ships[size_t(i)]->activeInHierarchy(), i == boat) << "slot " << i;
        EXPECT_EQ(BoatController::instance.Get(), level->Ships[size_t(boat)]->GetComponent<BoatController>());
        CameraSmoothFollowWithRotation* camera = CameraSmoothFollowWithRotation::Instance();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->target.Get(), nullptr);
        EXPECT_EQ(camera->target->gameObject()->Path(), "Ships/Boat" + std::to_string(boat) + "/View");
    }
}

// Each boat on open water (the level's scenery switched off before it starts): full throttle, then the wheel
// hard over. A dearer boat is faster and quicker off the mark; none turns over under power or in the turn,
// and every one comes round briskly.
TEST(Level1SceneTest, DearerBoatsAreFasterAndAllStayUprightAtFullPower)
{
    float lastTop = 0.0f, lastStart = 0.0f;
    for (int boat = 0; boat < 8; ++boat) {
        SCOPED_TRACE("boat " + std::to_string(boat));
        LevelWorld world(boat);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        for (const char* name : {"Scenery", "CoastNorth", "CoastSouth", "CoastWest", "CoastEast", "FishingSpots", "EndStation",
                 "Beacon", "StartJetty", "SharkTemplate", "SharkSpawner"})
            if (eng::GameObject* o = world.world->Engine().FindObject(name))
                o->SetActive(false);
        world.Frames(1);
        eng::GameObject* ship = LevelManager::instance->Ships[size_t(boat)].Get();
        eng::Rigidbody* body = ship->GetComponent<eng::Rigidbody>();
        ASSERT_NE(body, nullptr);
        auto speed = [&] { return glm::length(body->velocity()); };
        auto tilt = [&] { return glm::degrees(std::acos(std::clamp(ship->transform()->up().y, -1.0f, 1.0f))); };
        world.world->Input().SetAxisOverride(eng::Axis::Vertical, 1.0f);
        float worstTilt = 0.0f;
        for (int f = 0; f < 12 * 60; ++f) {
            world.Frames(1);
            worstTilt = std::max(worstTilt, tilt());
            if (f == 3 * 60) {
                EXPECT_GT(speed(), lastStart) << "quicker off the mark than the boat before";
                lastStart = speed();
            }
        }
        const float top = speed();
        EXPECT_GT(top, lastTop) << "faster than the boat before";
        EXPECT_GT(top, 15.0f);
        lastTop = top;
        EXPECT_LT(worstTilt, 25.0f) << "upright at full power";

        world.world->KeyDown(eng::Key::D);
        world.Frames(2 * 60);
        const float h0 = ship->transform()->eulerAngles().y;
        for (int f = 0; f < 2 * 60; ++f) {
            world.Frames(1);
            worstTilt = std::max(worstTilt, tilt());
        }
        const float turned = std::fmod(ship->transform()->eulerAngles().y - h0 + 720.0f, 360.0f);
        EXPECT_GT(turned, 40.0f) << "comes round at over 20 degrees a second";
        EXPECT_LT(turned, 180.0f);
        EXPECT_LT(worstTilt, 35.0f) << "upright in the turn";
    }
}

} // namespace
