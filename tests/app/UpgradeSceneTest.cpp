// The real "Upgrade" scene: every reference the screen needs, buttons that carry names the screen handles,
// prices that rise from a free first boat, boats that float in place whatever the controls say, the camera
// on the shown boat, and a layout whose controls stay on the screen and apart at a wide, a small and a tall size.
#include "LevelWorld.h"

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "menus/PlayerSelectionCamera.h"
#include "menus/PlayerSelectionHandler.h"
#include "menus/SelectionPlayerScript.h"
#include "platform/base/Report.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The real scene in a world of its own, opened as a first visit.
struct UpgradeWorld : LevelWorld {
    // The base constructor runs first, so the world exists before the resets below; Load is called
    // separately by each test, which lets a test choose the screen size and still have the resets
    // done before any scene script wakes.
    explicit UpgradeWorld(int inWidth = 1280, int inHeight = 720)
        : LevelWorld(0, inWidth, inHeight)
    {
        // These are static values that outlive a world, so whatever an earlier test in the same
        // process left behind would leak in here. They are reset before Load because the scene's
        // scripts may read them as they start.
        GameStates::ResetToDefaults();
        base::ResetReportOnce();
        PlayerSelectionHandler::isBannerOn = false;
    }
    bool Load() { return LevelWorld::Load("Upgrade"); }
    eng::GameObject* Find(const std::string& inPath) { return Object(inPath); }
};

// Degrees between the boat's up axis and the world's. The dot product with (0, 1, 0) is just up.y,
// and the factor is 180 / pi, so an up.y of 0.985 gives about 10. Rounding can push up.y slightly
// past 1, where acos returns NaN and comparisons with it fail, hence the clamp.
float Tilt(const eng::Transform* inBoat) { return std::acos(std::clamp(inBoat->up().y, -1.0f, 1.0f)) * 57.2958f; }

} // namespace

TEST(UpgradeSceneTest, LoadsWithEveryReferenceAndPricesRisingFromAFreeFirstBoat)
{
    UpgradeWorld w;
    // Loading is asserted rather than expected because the lines below dereference what the scene
    // creates. The last log line is added to the failure message.
    ASSERT_TRUE(w.Load()) << w.LastLog();
    w.world->Frames(3);
    PlayerSelectionHandler* h = PlayerSelectionHandler::Instance();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->_selectionTrainScrs.size(), size_t(GlobalVariables::iTotalTrainsAvalaiable));
    // Collects raw pointers so that one boat linked into two slots shows up: the set would then be
    // smaller than the list.
    std::set<const SelectionPlayerScript*> boats;
    for (const auto& boat : h->_selectionTrainScrs) {
        ASSERT_NE(boat.Get(), nullptr);
        EXPECT_NE(boat->TrainFrontViewCameraPos.Get(), nullptr);
        EXPECT_NE(boat->TrainEngineTarget.Get(), nullptr);
        boats.insert(boat.Get());
    }
    EXPECT_EQ(boats.size(), h->_selectionTrainScrs.size());
    EXPECT_NE(h->_cameraScr.Get(), nullptr);
    // The references have unrelated types, so they are cast to a plain pointer to fit in one list.
    for (const void* part : {(const void*)h->BTN_LEFT_ARROW.Get(), (const void*)h->BTN_RIGHT_ARROW.Get(),
             (const void*)h->BTN_BUY.Get(), (const void*)h->BTN_PLAY.Get(), (const void*)h->TEX_LOCK.Get(),
             (const void*)h->RewardPopUp.Get(), (const void*)h->NEC.Get(), (const void*)h->SharePopUp.Get(),
             (const void*)h->RateUsPopUp.Get(), (const void*)h->rateme_text.Get(), (const void*)h->OfferButton.Get(),
             (const void*)h->_totalCoins.Get(), (const void*)h->_trainCost.Get(), (const void*)h->_shipnames.Get(),
             (const void*)h->youtubeBTN.Get(), (const void*)h->donwloadNowImageSprite.Get()})
        EXPECT_NE(part, nullptr);

    // Both lists are read by boat index below, so a wrong length has to stop the test before
    // anything is indexed.
    ASSERT_EQ(h->TrainCost.size(), h->_selectionTrainScrs.size());
    ASSERT_EQ(h->ShipNames.size(), h->_selectionTrainScrs.size());
    EXPECT_EQ(h->TrainCost[0], 0);
    // Starts at 1 because each price is compared with the one before it. The comparison is strict,
    // so two equal neighbours fail, and with a first price of 0 every later boat must cost
    // something.
    for (size_t i = 1; i < h->TrainCost.size(); ++i)
        EXPECT_GT(h->TrainCost[i], h->TrainCost[i - 1]) << "boat " << i;
    // A set drops repeats, so an equal size means no two boats share a name.
    std::set<std::string> names(h->ShipNames.begin(), h->ShipNames.end());
    EXPECT_EQ(names.size(), h->ShipNames.size());
    EXPECT_EQ(names.count(""), 0u);

    // What a first visit shows: boat 0, its name, the profile's coins; popups closed, the panel parked.
    EXPECT_EQ(h->_shipnames->text, h->ShipNames[0]);
    EXPECT_EQ(h->_totalCoins->text, "100");
    for (const eng::GameObject* popup : {h->RewardPopUp.Get(), h->SharePopUp.Get(), h->RateUsPopUp.Get()})
        EXPECT_FALSE(popup->activeInHierarchy()) << popup->Path();
    // This is the panel's parked height. The layout test below checks that it lies above the
    // screen there and then moves it down to 200.
    EXPECT_FLOAT_EQ(h->NEC->transform()->position().y, 1300.0f);
    EXPECT_FALSE(h->donwloadNowImageSprite->gameObject()->activeInHierarchy()) << "no feed picture";
    EXPECT_EQ(h->rateme_text->text, "If you like our game, Please Rate Us! Thank You!");
}

TEST(UpgradeSceneTest, EveryButtonIsNamedByTheClickItPassesAndTheScreenHandlesIt)
{
    // The names a button may pass to OnClick. BTN_UNLOCK_FB and BTN_FREE_CASH are accepted if
    // present but are left out of the required list at the end, so the scene may do without them.
    const std::set<std::string> handled
        = {"BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_PLAY", "BTN_BACK", "TEX_COINS_PLUS", "BTN_Offer", "ShareFB",
            "CloseShare", "RateUs", "CloseRate", "BTN_FreeCoins", "RewardWatch", "RewardClose", "BTN_UNLOCK_FB", "BTN_FREE_CASH"};
    UpgradeWorld w;
    ASSERT_TRUE(w.Load()) << w.LastLog();
    std::set<std::string> seen;
    for (eng::Button* b : w.Buttons()) {
        const std::string& name = b->gameObject()->name;
        // With exactly one binding, onClick[0] is everything the button does. This and the target
        // check come before the component filter, so they hold for other components' buttons too.
        ASSERT_EQ(b->onClick.size(), 1u) << name;
        const eng::ButtonBinding& bind = b->onClick[0];
        ASSERT_NE(bind.target.Get(), nullptr) << name;
        if (bind.component != "PlayerSelectionHandler")
            continue; // another screen part's own button (an ad's, added beside this screen's)
        if (bind.method == "OnClick") {
            // OnClick is told only a string, so a button renamed without its argument, or the
            // other way round, would run a different action from the one its name promises.
            EXPECT_EQ(bind.argument, name) << "named by its click";
            EXPECT_EQ(handled.count(bind.argument), 1u) << name;
            EXPECT_TRUE(seen.insert(name).second) << "one button per name: " << name;
        } else {
            // && binds tighter than ||, so each of the two methods is accepted only on its own
            // button; goToYouTubeChannel on DownloadNow fails.
            EXPECT_TRUE(bind.method == "goToYouTubeChannel" && name == "youtubeBTN"
                || bind.method == "GoToDownload" && name == "DownloadNow")
                << name << " runs " << bind.method;
        }
    }
    // The loop above judges only the buttons it finds. This is the opposite direction: a button
    // deleted from the scene is caught here.
    for (const char* must : {"BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_PLAY", "BTN_BACK", "TEX_COINS_PLUS",
             "BTN_Offer", "ShareFB", "CloseShare", "RateUs", "CloseRate", "BTN_FreeCoins", "RewardWatch", "RewardClose"})
        EXPECT_EQ(seen.count(must), 1u) << must;
}

TEST(UpgradeSceneTest, BoatsFloatInPlaceAndNeverDrive)
{
    UpgradeWorld w;
    ASSERT_TRUE(w.Load()) << w.LastLog();
    PlayerSelectionHandler* h = PlayerSelectionHandler::Instance();
    ASSERT_NE(h, nullptr);
    std::vector<eng::Transform*> boats;
    for (const auto& b : h->_selectionTrainScrs)
        boats.push_back(b->transform());
    w.world->Frames(2);
    // The resting places are taken after the first two frames, so a small settling at load does
    // not count as drift.
    std::vector<eng::Vec3> start;
    for (eng::Transform* b : boats)
        start.push_back(b->position());

    // Full throttle and the drive keys held: the showroom's boats take no orders.
    w.world->Input().SetAxisOverride(eng::Axis::Vertical, 1.0f);
    w.world->KeyDown(eng::Key::W);
    // The starting values are chosen to be replaced by the first sample: any tilt is at least 0,
    // and a boat below 90 degrees lowers the minimum.
    std::vector<float> maxTilt(boats.size(), 0.0f), minTilt(boats.size(), 90.0f);
    // Thirty rounds of 60 frames make 1800 frames. Tilt is sampled once per round, so the extremes
    // come from 30 readings per boat.
    for (int second = 0; second < 30; ++second) {
        w.world->Frames(60);
        for (size_t i = 0; i < boats.size(); ++i) {
            maxTilt[i] = std::max(maxTilt[i], Tilt(boats[i]));
            minTilt[i] = std::min(minTilt[i], Tilt(boats[i]));
        }
    }
    for (size_t i = 0; i < boats.size(); ++i) {
        SCOPED_TRACE(i);
        // Drift is measured from start to end. Sideways and vertical movement are judged apart, so
        // a failure tells a boat that drove off from one that sank or rose.
        const eng::Vec3 d = boats[i]->position() - start[i];
        EXPECT_LT(std::hypot(d.x, d.z), 0.5f) << "stays at its berth";
        EXPECT_LT(std::fabs(d.y), 0.5f) << "afloat";
        EXPECT_LT(maxTilt[i], 10.0f) << "upright";
        // Without this lower bound a boat frozen in place would pass the other three checks: its
        // highest and lowest tilt would be equal and the difference 0.
        EXPECT_GT(maxTilt[i] - minTilt[i], 0.2f) << "rocks on the swell";
    }
}

TEST(UpgradeSceneTest, TheCameraSettlesOnTheShownBoatAndMovesOnWithTheArrows)
{
    UpgradeWorld w;
    ASSERT_TRUE(w.Load()) << w.LastLog();
    PlayerSelectionHandler* h = PlayerSelectionHandler::Instance();
    ASSERT_NE(h, nullptr);
    PlayerSelectionCamera* cam = h->_cameraScr.Get();
    // True when the camera is within 0.3 of the boat's viewing position and also looks at its
    // target. A dot product of 0.995 allows about 5.7 degrees of error. Distance alone would
    // accept a camera in the right place facing away.
    auto onBoat = [&](int inBoat) {
        const SelectionPlayerScript* boat = h->_selectionTrainScrs[size_t(inBoat)].Get();
        const eng::Vec3 view = glm::normalize(boat->TrainEngineTarget->position() - cam->transform()->position());
        return glm::distance(cam->transform()->position(), boat->TrainFrontViewCameraPos->position()) < 0.3f
            && glm::dot(cam->transform()->forward(), view) > 0.995f;
    };
    w.world->RunUntil(4.0);
    EXPECT_TRUE(onBoat(0));
    h->OnClick("BTN_RIGHT_ARROW");
    w.world->RunUntil(8.0);
    EXPECT_TRUE(onBoat(1));
    // Shows that the two boats' views lie further apart than the tolerances, so a camera that
    // never moved could not satisfy both checks.
    EXPECT_FALSE(onBoat(0));
}

TEST(UpgradeSceneTest, ControlsStayOnTheScreenAndApartAtEverySize)
{
    // Captions are listed beside their buttons as separate entries, so a caption must clear its
    // own button as well as its neighbours.
    const char* controls[]
        = {"Canvas/BTN_BACK", "Canvas/CoinPlate", "Canvas/NameRibbon", "Canvas/PricePlate", "Canvas/BTN_LEFT_ARROW",
            "Canvas/BTN_RIGHT_ARROW", "Canvas/BTN_BUY", "Canvas/youtubeBTN", "Canvas/BTN_Offer", "Canvas/BTN_FreeCoins",
            "Canvas/DownloadNow", "Canvas/youtubeBTN/Caption", "Canvas/BTN_Offer/Caption", "Canvas/BTN_FreeCoins/Caption"};
    struct Size {
        int w, h;
    };
    // The size is passed to the world's constructor, so each size gets a fresh world and a newly
    // loaded scene.
    for (const Size& s : {Size{1280, 720}, Size{800, 600}, Size{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        UpgradeWorld w(s.w, s.h);
        ASSERT_TRUE(w.Load()) << w.LastLog();
        w.world->Frames(1);
        std::vector<std::pair<std::string, eng::Rect>> rects;
        for (const char* path : controls) {
            eng::GameObject* o = w.Find(path);
            ASSERT_NE(o, nullptr) << path;
            const eng::Rect r = o->GetComponent<eng::RectTransform>()->ScreenRect();
            EXPECT_GE(r.min.x, 0.0f) << path;
            EXPECT_GE(r.min.y, 0.0f) << path;
            EXPECT_LE(r.max().x, float(s.w)) << path;
            EXPECT_LE(r.max().y, float(s.h)) << path;
            rects.emplace_back(path, r);
        }
        // Starting b after a visits each pair once and never compares a control with itself: 14
        // controls give 91 pairs.
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const eng::Rect& p = rects[a].second;
                const eng::Rect& q = rects[b].second;
                // Two rectangles are apart when one ends before the other begins on at least one
                // axis. Touching edges count as apart: one ending at x 200 and another starting at
                // 200 pass.
                const bool apart = p.max().x <= q.min.x || q.max().x <= p.min.x || p.max().y <= q.min.y || q.max().y <= p.min.y;
                EXPECT_TRUE(apart) << rects[a].first << " overlaps " << rects[b].first;
            }
        // The banner strip along the top stays clear of the screen's own controls.
        const float banner = 50.0f * w.Find("Canvas")->GetComponent<eng::Canvas>()->ScaleFactor();
        for (auto& [path, r] : rects)
            EXPECT_LE(r.max().y, float(s.h) - banner) << path;

        // The not-enough-coins panel: out of sight where it is parked, in sight where it slides to.
        eng::GameObject* nec = w.Find("Canvas/NEC");
        ASSERT_NE(nec, nullptr);
        // Screen y grows upward, so a bottom edge at or above the screen height means no part of
        // the panel shows.
        EXPECT_GE(nec->GetComponent<eng::RectTransform>()->ScreenRect().min.y, float(s.h)) << "parked off the screen";
        // Places the panel at its shown height directly, keeping its x, so the check does not
        // depend on the slide's timing.
        nec->transform()->SetPosition({nec->transform()->position().x, 200.0f, 0.0f});
        const eng::Rect shown = nec->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_GE(shown.min.x, 0.0f);
        EXPECT_LE(shown.max().x, float(s.w));
        EXPECT_LE(shown.max().y, float(s.h));
    }
}
