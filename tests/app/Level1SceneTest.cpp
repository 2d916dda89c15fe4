// The real "Level1" in a game world of its own: whichever boat was chosen, the level switches on that one and
// the camera follows its "View"; its panels leave the top of the display in view. (What every level holds,
// Level1 included, is checked in LevelScenesTest.)
#include "LevelWorld.h"

#include "boat/BinnacleScript.h"
#include "boat/BinnacleTrackedObjectScript.h"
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
#include "platform/render/CameraComponent.h"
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
#include <vector>

namespace {

// An element's rect on the screen in pixels (empty, with a failure, when it has none).
eng::Rect ScreenRectOf(LevelWorld& inWorld, const std::string& inPath)
{
    eng::GameObject* o = inWorld.Object(inPath);
    eng::RectTransform* r = o ? o->GetComponent<eng::RectTransform>() : nullptr;
    EXPECT_NE(r, nullptr) << inPath;
    return r ? r->ScreenRect() : eng::Rect{};
}

bool Overlap(const eng::Rect& inA, const eng::Rect& inB)
{
    return inA.min.x < inB.max().x && inB.min.x < inA.max().x && inA.min.y < inB.max().y && inB.min.y < inA.max().y;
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
        auto screenRect = [&](const std::string& inPath) { return ScreenRectOf(world, inPath); };
        for (const char* panel : {"Canvas/LC_PopUp", "Canvas/LF_PopUp"}) {
            SCOPED_TRACE(panel);
            const eng::Rect board = screenRect(std::string(panel) + "/Board");
            const eng::Rect ribbon = screenRect(std::string(panel) + "/Board/Ribbon");
            for (const char* line : {"Canvas/TimePlate", "Canvas/CatchPlate", "Canvas/FishCollectText", "Canvas/Pause"}) {
                const eng::Rect top = screenRect(line);
                EXPECT_FALSE(Overlap(board, top)) << line;
                EXPECT_FALSE(Overlap(ribbon, top)) << line;
            }
            EXPECT_GE(board.min.y, 0.0f) << "the board's bottom on the screen";
            EXPECT_GE(board.min.x, 0.0f);
            EXPECT_LE(board.max().x, float(width));
            EXPECT_LE(ribbon.max().y, float(height));
        }
    }
}

// The display's own controls stay on the screen and apart from each other on a wide, a small, a tall (phone held
// upright), a very wide and a large screen, so a finger reaches each one and no text hides under another plate.
TEST(Level1SceneTest, TheDisplaysControlsStayOnTheScreenAndApartAtEverySize)
{
    const char* controls[] = {"Canvas/TimePlate", "Canvas/CatchPlate", "Canvas/Pause", "Canvas/Horn", "Canvas/AnchorDown",
        "Canvas/AnchorUp", "Canvas/SteeringWheel", "Canvas/Throttle", "Canvas/CollectFish_Btn", "Canvas/Radar/Bezel"};
    const std::pair<int, int> screens[] = {{1280, 720}, {800, 600}, {720, 1280}, {640, 360}, {1920, 1080}, {2560, 1080}};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        LevelWorld world(0, width, height);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        world.Frames(1);
        std::vector<std::pair<std::string, eng::Rect>> rects;
        for (const char* path : controls) {
            const eng::Rect r = ScreenRectOf(world, path);
            EXPECT_GE(r.min.x, 0.0f) << path;
            EXPECT_GE(r.min.y, 0.0f) << path;
            EXPECT_LE(r.max().x, float(width)) << path;
            EXPECT_LE(r.max().y, float(height)) << path;
            rects.emplace_back(path, r);
        }
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                EXPECT_FALSE(Overlap(rects[a].second, rects[b].second)) << rects[a].first << " overlaps " << rects[b].first;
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

// The radar once the level runs: every tracked object (spots, the end point, the obstacles by the route, the
// sharks the spawner made) has a live marker copied from its kind's template, the templates themselves stay
// hidden, the kinds' pictures differ, and the mini-map camera hangs under the chosen boat drawing the picture the
// radar shows.
TEST(Level1SceneTest, TheRadarMarksEveryTrackedObjectWithItsKindsPicture)
{
    LevelWorld world(0);
    ASSERT_TRUE(world.Load()) << world.LastLog();
    world.Frames(5);
    std::set<const eng::GameObject*> tracked;
    std::map<std::string, int> kinds; // template name -> tracked objects that use it
    for (BinnacleTrackedObjectScript* t : eng::FindObjectsOfType<BinnacleTrackedObjectScript>()) {
        tracked.insert(t->gameObject());
        ASSERT_TRUE(t->radarMarkerImage) << t->gameObject()->Path();
        ++kinds[t->radarMarkerImage->gameObject()->name];
    }
    for (const char* kind : {"Spot", "Shark", "Obstacle", "EndPoint"})
        EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_EQ(kinds["Spot"], 7);
    EXPECT_EQ(kinds["EndPoint"], 1);
    EXPECT_EQ(kinds["Shark"], 6) << "the template and the five it spawned";

    std::set<const eng::GameObject*> marked;
    eng::GameObject* layer = world.Object("Canvas/Radar/__RadarLayer");
    ASSERT_NE(layer, nullptr);
    for (const RadarObject& entry : BinnacleScript::RadarMarkers()) {
        if (!entry.owner || !tracked.count(entry.owner.Get()))
            continue; // left by an earlier world
        marked.insert(entry.owner.Get());
        ASSERT_TRUE(entry.icon);
        EXPECT_TRUE(entry.icon->gameObject()->activeInHierarchy()) << entry.owner->Path();
        EXPECT_FALSE(entry.icon->raycastTarget) << "markers never take a touch";
        if (entry.icon->transform()->localScale != eng::Vec3(0.0f))
            EXPECT_EQ(entry.icon->transform()->parent(), layer->transform()) << entry.owner->Path();
    }
    EXPECT_EQ(marked, tracked);

    std::set<std::string> sprites;
    for (const char* kind : {"Spot", "Shark", "Obstacle", "EndPoint", "Default"}) {
        eng::GameObject* t = world.Object(std::string("Canvas/Radar/Markers/") + kind);
        ASSERT_NE(t, nullptr) << kind;
        EXPECT_FALSE(t->activeInHierarchy()) << kind << ": a template never shows";
        sprites.insert(t->GetComponent<eng::Image>()->sprite);
    }
    EXPECT_EQ(sprites.size(), 5u) << "a picture of its own for each kind";

    eng::GameObject* camera = world.Object("Ships/Boat0/MiniMapCamera");
    ASSERT_NE(camera, nullptr) << "the mini-map camera under the chosen boat";
    const std::string target = camera->GetComponent<eng::Camera>()->targetTexture;
    EXPECT_FALSE(target.empty());
    EXPECT_EQ(world.Object("Canvas/Radar/MiniMap")->GetComponent<eng::Image>()->sprite, target);
    EXPECT_EQ(world.world->CountContaining("RADAR:"), 0) << "no start-up complaint";
}

// The radar stays on the screen and off every control and plate of the display, at the usual screen, a small
// window and a tall one.
TEST(Level1SceneTest, TheRadarLeavesTheControlsClear)
{
    const std::pair<int, int> screens[] = {{1280, 720}, {800, 600}, {720, 1280}, {640, 360}};
    for (auto [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        LevelWorld world(0, width, height);
        ASSERT_TRUE(world.Load()) << world.LastLog();
        world.Frames(1);
        auto screenRect = [&](const std::string& inPath) { return ScreenRectOf(world, inPath); };
        const eng::Rect radar = screenRect("Canvas/Radar/Bezel");
        EXPECT_GE(radar.min.x, 0.0f);
        EXPECT_GE(radar.min.y, 0.0f);
        EXPECT_LE(radar.max().x, float(width));
        EXPECT_LE(radar.max().y, float(height));
        for (const char* other :
            {"Canvas/TimePlate", "Canvas/CatchPlate", "Canvas/Pause", "Canvas/Horn", "Canvas/AnchorDown", "Canvas/AnchorUp",
                "Canvas/SteeringWheel", "Canvas/Throttle", "Canvas/CollectFish_Btn", "Canvas/FishCollectText"})
            EXPECT_FALSE(Overlap(radar, screenRect(other))) << other;
    }
}

} // namespace
