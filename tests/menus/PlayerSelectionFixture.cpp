// The selection screen's test world and its scene made in code.
#include "PlayerSelectionFixture.h"

#include "core/AppServices.h"
#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "platform/base/Report.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "promo/ReadXML.h"

#include <gtest/gtest.h>

#include <fstream>

// Builds the world that the selection screen's tests run in and puts back the process-wide values
// that one test would otherwise leave to the next. A test resets those values, constructs a
// SelectionWorld on its store, calls Profile to write the player's data and create the
// GameManager, and then Open to build the scene. Open keeps a copy of the screen's pointers for
// Click, which therefore must not be called earlier. The store belongs to the test, while the
// world and the ad backend belong to SelectionWorld.
void ResetSelectionProcessState()
{
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    base::ResetReportOnce();
    PlayerSelectionHandler::isBannerOn = false;
    ReadXML::crossPromoLink.clear();
    ReadXML::rateme_text.clear();
    ReadXML::rateme_id.clear();
    ReadXML::downloadNow_gotolink.clear();
}

namespace {

// Scenes that only name themselves, so a test sees where the screen went.
std::filesystem::path MarkerAssets()
{
    const std::filesystem::path root = FreshTestFolder("selection");
    for (const char* scene : {"Menu", "Loading", "LevelSelection"}) {
        // An ofstream creates no directories, so the scenes folder must already be there; if the
        // file cannot be opened, the check below names the scene.
        std::ofstream f(root / "scenes" / (std::string(scene) + ".json"));
        // For "Menu" this writes {"objects": [{"name": "MenuMarker"}]}.
        f << R"({"objects": [{"name": ")" << scene << R"(Marker"}]})";
        EXPECT_TRUE(f.good()) << "writing the " << scene << " fixture scene";
    }
    return root;
}

// A null parent makes a root object. With inActive false the object is switched off before the
// caller adds components, which lets Open fill in references before the component is enabled.
eng::GameObject* Part(const std::string& inName, eng::Transform* inParent, bool inActive = true)
{
    eng::GameObject* o = eng::GameObject::Create(inName, inParent);
    o->SetActive(inActive);
    return o;
}

eng::Button* ButtonPart(const std::string& inName, eng::Transform* inParent)
{
    return Part(inName, inParent)->AddComponent<eng::Button>();
}

eng::Text* TextPart(const std::string& inName, eng::Transform* inParent)
{
    return Part(inName, inParent)->AddComponent<eng::Text>();
}

} // namespace

SelectionWorld::SelectionWorld(eng::Store& ioStore, int inScreenWidth, int inScreenHeight)
{
    mAds = eng::CreateAds("test", [](const std::string&) {});
    TestWorldSettings settings;
    settings.engine.assetsRoot = MarkerAssets();
    settings.engine.screenWidth = inScreenWidth;
    settings.engine.screenHeight = inScreenHeight;
    settings.input = true;
    settings.tweens = true;
    settings.store = &ioStore;
    mWorld = std::make_unique<TestWorld>(settings);
    // The app pumps the ad backend once a frame, outside the engine.
    mWorld->beforeFrame = [this] { mAds->Update(mWorld->Now()); };
    // A borrowed pointer: mAds keeps ownership, so the destructor has to clear this one.
    AppServices::ads = mAds.get();
}

SelectionWorld::~SelectionWorld()
{
    // The order matters. The world goes first, while the ad backend still exists for anything its
    // objects do on the way out and for the beforeFrame hook. The global pointer is cleared next,
    // before mAds itself is destroyed as a member.
    mWorld.reset();
    AppServices::ads = nullptr;
}

GameManager* SelectionWorld::Profile(int inCoins, const std::string& inTrains)
{
    eng::Store* store = mWorld->Engine().GetStore();
    // The values are written before the GameManager is added, so they are in the store when it
    // loads. TRAINS holds one entry per boat, separated by #, with 1 for owned: "1#1#0" means
    // boats 0 and 1.
    store->SetInt("PlayerPref", -1);
    store->SetInt("totalCoins", inCoins);
    store->SetString("TRAINS", inTrains);
    return eng::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

SelectionScreen SelectionWorld::Open()
{
    SelectionScreen s;
    // The camera's fallback point and the boats in a row, each with its anchor and look-at point.
    eng::GameObject* staticPos = Part("StaticPos", nullptr);
    staticPos->transform()->localPosition = {0, 8, -20};
    eng::GameObject* cam = Part("MainCamera", nullptr);
    s.camera = cam->AddComponent<PlayerSelectionCamera>();
    s.camera->_StaticPos = staticPos->transform();
    // With a rate of 0 the camera would move but never turn towards the boat.
    s.camera->rotationDamping = 2.0f;
    eng::GameObject* ships = Part("Ships", nullptr);
    for (int i = 0; i < cBoats; ++i) {
        eng::GameObject* boat = Part("Boat" + std::to_string(i), ships->transform(), false);
        boat->transform()->localPosition = {float(i) * 12.0f, 0, 0};
        eng::GameObject* anchor = Part("TrainFrontViewCameraPos", boat->transform());
        anchor->transform()->localPosition = {1.0f, 2.0f, -9.0f};
        eng::GameObject* look = Part("TrainEngineTarget", boat->transform());
        look->transform()->localPosition = {0, 1, 0};
        auto* script = boat->AddComponent<SelectionPlayerScript>();
        script->TrainFrontViewCameraPos = anchor->transform();
        script->TrainEngineTarget = look->transform();
        boat->SetActive(true); // created with its references, as a scene load makes it
        s.boats.push_back(script);
    }

    eng::GameObject* canvas = Part("Canvas", nullptr);
    eng::Transform* c = canvas->transform();
    eng::GameObject* screen = Part("PlayerSelectionHandler", nullptr, false);
    s.handler = screen->AddComponent<PlayerSelectionHandler>();
    PlayerSelectionHandler& h = *s.handler;
    // The boats, TrainCost and ShipNames are parallel lists, so index i must mean the same boat in
    // each: boat 3 costs 3000 and is called "Ship 3".
    for (auto* b : s.boats)
        h._selectionTrainScrs.push_back(b);
    h._cameraScr = s.camera;
    h.TrainCost = cPrices;
    for (int i = 0; i < cBoats; ++i)
        h.ShipNames.push_back("Ship " + std::to_string(i));
    h.BTN_LEFT_ARROW = ButtonPart("BTN_LEFT_ARROW", c);
    h.BTN_RIGHT_ARROW = ButtonPart("BTN_RIGHT_ARROW", c);
    h.BTN_BUY = ButtonPart("BTN_BUY", c);
    h.BTN_PLAY = ButtonPart("BTN_PLAY", c);
    h.TEX_LOCK = Part("TEX_LOCK", c)->AddComponent<eng::Image>();
    s.nec = Part("NEC", c);
    // Parked at 1300, well away from the 200 that the purchase test expects after a refusal.
    s.nec->transform()->localPosition = {0, 1300, 0};
    h.NEC = s.nec;
    h.RewardPopUp = s.reward = Part("RewardPopUp", c, false);
    h.SharePopUp = s.share = Part("SharePopUp", c, false);
    h.RateUsPopUp = s.rate = Part("RateUsPopUp", c, false);
    h.rateme_text = s.rateText = TextPart("rateme_text", s.rate->transform());
    h.OfferButton = s.offer = Part("OfferButton", c);
    h._totalCoins = s.coins = TextPart("_totalCoins", c);
    h._trainCost = s.cost = TextPart("_trainCost", c);
    h._shipnames = s.name = TextPart("_shipnames", c);
    h.youtubeBTN = s.youtube = Part("youtubeBTN", c);
    h.donwloadNowImageSprite = Part("DownloadNow", c)->AddComponent<eng::Image>();
    h.donwloadNowImageSprite->sprite = "download_placeholder";
    s.left = h.BTN_LEFT_ARROW->gameObject();
    s.right = h.BTN_RIGHT_ARROW->gameObject();
    s.buy = h.BTN_BUY->gameObject();
    s.play = h.BTN_PLAY->gameObject();
    s.lock = h.TEX_LOCK->gameObject();
    s.download = h.donwloadNowImageSprite->gameObject();
    // Enabling comes last because the controller fills in the screen at this point, without
    // waiting for a frame. A reference assigned after this line would be missing from that first
    // refresh.
    screen->SetActive(true);
    mScreen = s;
    return s;
}

// Empty as long as no scene has been loaded, since the screen itself is made in code.
std::string SelectionWorld::Scene() const { return mWorld->Engine().GetScenes().GetActiveSceneName(); }
