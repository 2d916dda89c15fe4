// Boat selection: the refresh of the shown boat, the delayed click table, buying, the camera hand-over, the
// coin total kept current and the ways out of the screen.
#include "menus/PlayerSelectionHandler.h"

#include "core/AppServices.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "menus/PlayerSelectionCamera.h"
#include "menus/SelectionPlayerScript.h"
#include "platform/ads/Ads.h"
#include "platform/base/Report.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"

namespace {

// Runs the screen around one shared index, i_CurrentTrainSelected: activation sets it to 0, the
// arrow clicks step it, and each change redraws labels and buttons at once while the camera
// hand-over follows through Invoke. Clicks arrive by name in OnClick, wait in a coroutine and are
// dispatched in OnClickComplete. Ownership comes from the profile's TRAINS list and decides
// between the play button, the buy button and the padlock. The ways out go through
// RequestToLoadNextScene, and FixedUpdate keeps the coin total current and watches the back key.
template <class T> void Show(const eng::Ref<T>& inPart, bool inShown)
{
    if (T* part = inPart.Get())
        part->gameObject()->SetActive(inShown);
}
// A GameObject is switched directly, whereas the general form goes through the object its
// component sits on.
template <> void Show(const eng::Ref<eng::GameObject>& inPart, bool inShown)
{
    if (eng::GameObject* part = inPart.Get())
        part->SetActive(inShown);
}

void SetText(const eng::Ref<eng::Text>& inText, const std::string& inValue)
{
    if (eng::Text* t = inText.Get())
        t->text = inValue;
}

// The scene's tables and the profile's list are meant to cover every boat; one that falls short is reported
// once and the missing entry is left out rather than read past the end.
template <class T> const T* Entry(const std::vector<T>& inList, int inIndex, const char* inWhat)
{
    // The sign is checked before the cast, because a negative index would turn into a huge
    // unsigned one. The result points into the list itself, so it must not be kept across a change
    // of that list.
    if (inIndex >= 0 && size_t(inIndex) < inList.size())
        return &inList[size_t(inIndex)];
    base::ReportOnce(std::string("selection:") + inWhat + ":" + std::to_string(inIndex),
        std::string("PlayerSelectionHandler: ") + inWhat + " has no entry for boat " + std::to_string(inIndex));
    return nullptr;
}

// Only the exact text "1" counts as owned. A missing profile or a list too short for the boat
// means not owned.
bool Owns(const GameManager* inProfile, int inBoat)
{
    if (!inProfile)
        return false;
    const std::string* entry = Entry(inProfile->TRAINS, inBoat, "the profile's ownership list");
    return entry && *entry == "1";
}

} // namespace

// Searches the scene only while no instance is held, then keeps what it found; the result is null
// when the scene has no such object.
PlayerSelectionHandler* PlayerSelectionHandler::Instance()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<PlayerSelectionHandler>();
    return _instance.Get();
}

// Every activation starts again at boat 0. The index has to be set before the refresh, which reads
// it.
void PlayerSelectionHandler::OnEnable()
{
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
    GlobalVariables::i_CurrentTrainSelected = 0;
    OnButtonClickForTrainChange();
}

void PlayerSelectionHandler::OnButtonClickForTrainChange()
{
    ResetData();
    // On a later frame, once every boat has saved its anchor's place.
    Invoke("SetCameraToCurrentlySelectedTrain", 0.0);
}

// Gives the camera the shown boat's anchor and look-at point. A boat whose anchor is empty still
// gets through, and the camera then falls back to its static place. The neighbours are restored
// even when the boat or the camera is missing.
void PlayerSelectionHandler::SetCameraToCurrentlySelectedTrain()
{
    eng::Debug::Log("CAMERA ON SELECTED TRAIN");
    const int i = GlobalVariables::i_CurrentTrainSelected;
    const eng::Ref<SelectionPlayerScript>* entry = Entry(_selectionTrainScrs, i, "_selectionTrainScrs");
    SelectionPlayerScript* boat = entry ? entry->Get() : nullptr;
    PlayerSelectionCamera* camera = _cameraScr.Get();
    if (boat && camera)
        camera->ChangeTrainCamera(boat->TrainFrontViewCameraPos.Get(), boat->TrainEngineTarget.Get());
    ResetToOriginalPos();
}

void PlayerSelectionHandler::ResetData()
{
    const int i = GlobalVariables::i_CurrentTrainSelected;
    const GameManager* profile = GameManager::Instance();
    if (profile)
        SetText(_totalCoins, std::to_string(profile->totalCoins));
    // Settled before the buttons and the padlock coroutine, which both depend on it.
    isPlayBtnEnable = Owns(profile, i);
    StartCoroutine(ieRequestToLockTexture());
    Show(BTN_PLAY, isPlayBtnEnable);
    // Boat 0 never offers the buy button, even when the profile does not list it as owned.
    Show(BTN_BUY, i != 0 && !isPlayBtnEnable);
    eng::Debug::Log("i_currentTrainselected: " + std::to_string(i));
    // When the price is missing the label keeps its previous text; the name below behaves the same
    // way.
    if (const int* cost = Entry(TrainCost, i, "TrainCost"))
        SetText(_trainCost, std::to_string(*cost));
    if (const std::string* name = Entry(ShipNames, i, "ShipNames"))
        SetText(_shipnames, *name);
    Show(BTN_LEFT_ARROW, i > 0);
    // The size is made signed before 2 is subtracted, since an unsigned size of 0 or 1 would wrap
    // to a huge number. With five boats the right arrow shows for boats 0 to 3.
    Show(BTN_RIGHT_ARROW, i <= int(_selectionTrainScrs.size()) - 2);
}

// Hides the padlock for a tenth of a second and then decides from isPlayBtnEnable as it stands
// after the wait. When changes follow quickly, overlapping runs therefore all settle on the latest
// boat.
eng::Coroutine PlayerSelectionHandler::ieRequestToLockTexture()
{
    Show(TEX_LOCK, false);
    co_await eng::WaitForSeconds{0.1};
    Show(TEX_LOCK, !isPlayBtnEnable);
}

void PlayerSelectionHandler::OnClick(std::string _click) { StartCoroutine(ieOnClick(std::move(_click))); }

// Takes the name by value so that the coroutine owns it during the wait, when the caller's string
// may be gone.
eng::Coroutine PlayerSelectionHandler::ieOnClick(std::string _click)
{
    co_await eng::WaitForSeconds{0.25};
    OnClickComplete(_click);
}

// Acts on the boat shown when the delay ends, which may differ from the one shown at the press.
// Names are matched exactly, including case.
void PlayerSelectionHandler::OnClickComplete(const std::string& _click)
{
    // A reference, so the arrow branches below change the global index itself.
    int& i = GlobalVariables::i_CurrentTrainSelected;
    const int last = int(_selectionTrainScrs.size()) - 1;
    if (_click == "BTN_LEFT_ARROW") {
        if (i >= 1)
            --i;
        OnButtonClickForTrainChange();
    } else if (_click == "BTN_RIGHT_ARROW") {
        // Checked again although the arrow is hidden on the last boat, because presses can queue
        // up during the delay. On boat 3 of five, two quick presses give 4 and then stay at 4,
        // with only a refresh.
        if (i < last)
            ++i;
        OnButtonClickForTrainChange();
    } else if (_click == "BTN_BUY") {
        eng::Debug::Log("BTN_BUY :" + std::to_string(i));
        GameManager* profile = GameManager::Instance();
        const int* cost = Entry(TrainCost, i, "TrainCost");
        // Without a price entry nothing is bought, rather than the boat going for a made-up price.
        if (!profile || !cost)
            return;
        // A second press queued while the first was bought would charge again for a boat already owned.
        if (Owns(profile, i)) {
            eng::Debug::Log("BTN_BUY: boat " + std::to_string(i) + " is owned already; nothing is charged");
            return;
        }
        // Whether the coins suffice is not checked here; the profile receives the price and the
        // boat number.
        profile->RequestToBuyTrain(*cost, i, GAME_STATE::PLAYER_SELECTION);
    } else if (_click == "BTN_PLAY") {
        // The scene loaded now is "Loading"; "LevelSelection" is only stored as the one to follow.
        StartCoroutine(RequestToLoadNextScene(0.0f, "Loading", "LevelSelection"));
    } else if (_click == "BTN_BACK") {
        BackToMenu(0);
    } else if (_click == "TEX_COINS_PLUS") {
        BackToMenu(2);
    } else if (_click == "BTN_Offer") {
        eng::Debug::Log("Offer");
        // The offer opens only until the share has been recorded.
        if (PlayerPrefs::GetInt(StoreKeys::ShareDone) == 0)
            Show(SharePopUp, true);
    } else if (_click == "ShareFB") {
        OnShareFB();
    } else if (_click == "CloseShare") {
        eng::Debug::Log("Share close");
        Show(SharePopUp, false);
    } else if (_click == "RateUs") {
        OnRateUs();
    } else if (_click == "CloseRate") {
        eng::Debug::Log("Rate Close");
        Show(RateUsPopUp, false);
        Show(SharePopUp, false);
    } else if (_click == "BTN_FreeCoins") {
        Show(RewardPopUp, true);
    } else if (_click == "RewardWatch") {
        eng::Debug::Log("RewardWatch>>>>");
        Show(RewardPopUp, false);
    } else if (_click == "RewardClose") {
        Show(RewardPopUp, false);
    } else if (_click == "BTN_UNLOCK_FB") {
        eng::Debug::Log("BTN_UNLOCK_FB");
    }
    // "BTN_FREE_CASH" and every other name: nothing.
}

// The index is stored before the load starts, as this object does nothing more for the menu
// afterwards. The back button and back key pass 0, the coin plus passes 2.
void PlayerSelectionHandler::BackToMenu(int inMenuIndex)
{
    GlobalVariables::iMenuEnableIndex = inMenuIndex;
    StartCoroutine(RequestToLoadNextScene(0.0f, "Menu", "Menu"));
}

// The scene to follow is written before the wait, so it is in place by the time the load begins.
// The strings are taken by value because they must outlive the caller across that wait.
eng::Coroutine PlayerSelectionHandler::RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad)
{
    GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
    co_await eng::WaitForSeconds{double(lTime)};
    eng::SceneManagement::LoadScene(levelName);
}

// Restores the boats beside the shown one, not the shown one itself. Since the arrows move by one,
// the boat just left is among them. With five boats, boat 2 restores 1 and 3, boat 0 restores 1
// and boat 4 restores 3. The count comes from a global rather than the scene list, so a neighbour
// the list lacks is reported by Entry and skipped.
void PlayerSelectionHandler::ResetToOriginalPos()
{
    const int i = GlobalVariables::i_CurrentTrainSelected;
    const int n = GlobalVariables::iTotalTrainsAvalaiable;
    auto restore = [this](int inBoat) {
        const eng::Ref<SelectionPlayerScript>* entry = Entry(_selectionTrainScrs, inBoat, "_selectionTrainScrs");
        if (SelectionPlayerScript* boat = entry ? entry->Get() : nullptr)
            boat->ResetToOriginalPos();
    };
    if (i > 0 && i < n - 1) {
        restore(i - 1);
        restore(i + 1);
    } else if (i == 0) {
        restore(1);
    } else if (i == n - 1) {
        restore(i - 1);
    }
}

void PlayerSelectionHandler::FixedUpdate()
{
    TotalCoinInfo();
    // The back key leaves only when it went down on this screen: while an ad covers it, the key is the ad's.
    if (eng::Input::GetKeyDown(eng::Key::Escape))
        mBackKeyArmed = !(AppServices::ads && AppServices::ads->CoversScreen());
    // Leaving happens on release, but the press decides. If the key went down while an ad covered
    // the screen and comes up after the ad has gone, the screen stays.
    if (GlobalVariables::isBackNavigation && eng::Input::GetKeyUp(eng::Key::Escape) && mBackKeyArmed)
        BackToMenu(0);
}

// Writes the label and the stored total only when the profile's total differs from the last one
// written, so calling it every step does not save every step.
void PlayerSelectionHandler::TotalCoinInfo()
{
    const GameManager* profile = GameManager::Instance();
    if (!profile || profile->totalCoins == tempTotalCoins)
        return;
    tempTotalCoins = profile->totalCoins;
    SetText(_totalCoins, std::to_string(tempTotalCoins));
    PlayerPrefs::SetInt(StoreKeys::totalCoins, tempTotalCoins);
}

ENG_REFLECT(PlayerSelectionHandler, eng::Behaviour)
{
    r.Field("_selectionTrainScrs", &PlayerSelectionHandler::_selectionTrainScrs)
        .Field("_cameraScr", &PlayerSelectionHandler::_cameraScr)
        .Field("TrainCost", &PlayerSelectionHandler::TrainCost)
        .Field("ShipNames", &PlayerSelectionHandler::ShipNames)
        .Field("BTN_LEFT_ARROW", &PlayerSelectionHandler::BTN_LEFT_ARROW)
        .Field("BTN_RIGHT_ARROW", &PlayerSelectionHandler::BTN_RIGHT_ARROW)
        .Field("BTN_BUY", &PlayerSelectionHandler::BTN_BUY)
        .Field("BTN_PLAY", &PlayerSelectionHandler::BTN_PLAY)
        .Field("TEX_LOCK", &PlayerSelectionHandler::TEX_LOCK)
        .Field("RewardPopUp", &PlayerSelectionHandler::RewardPopUp)
        .Field("NEC", &PlayerSelectionHandler::NEC)
        .Field("SharePopUp", &PlayerSelectionHandler::SharePopUp)
        .Field("RateUsPopUp", &PlayerSelectionHandler::RateUsPopUp)
        .Field("rateme_text", &PlayerSelectionHandler::rateme_text)
        .Field("OfferButton", &PlayerSelectionHandler::OfferButton)
        .Field("_totalCoins", &PlayerSelectionHandler::_totalCoins)
        .Field("_trainCost", &PlayerSelectionHandler::_trainCost)
        .Field("_shipnames", &PlayerSelectionHandler::_shipnames)
        .Field("youtubeBTN", &PlayerSelectionHandler::youtubeBTN)
        .Field("tempTotalCoins", &PlayerSelectionHandler::tempTotalCoins)
        .Field("donwloadNowImageSprite", &PlayerSelectionHandler::donwloadNowImageSprite)
        .Field("isPlayBtnEnable", &PlayerSelectionHandler::isPlayBtnEnable);
    // OnButtonClickForTrainChange passes "SetCameraToCurrentlySelectedTrain" to Invoke as a
    // string, so that spelling must stay the same in both places.
    r.Method("ResetData", &PlayerSelectionHandler::ResetData)
        .Method("OnClick", &PlayerSelectionHandler::OnClick)
        .Method("OnButtonClickForTrainChange", &PlayerSelectionHandler::OnButtonClickForTrainChange)
        .Method("SetCameraToCurrentlySelectedTrain", &PlayerSelectionHandler::SetCameraToCurrentlySelectedTrain)
        .Method("ResetToOriginalPos", &PlayerSelectionHandler::ResetToOriginalPos)
        .Method("TotalCoinInfo", &PlayerSelectionHandler::TotalCoinInfo)
        .Method("goToYouTubeChannel", &PlayerSelectionHandler::goToYouTubeChannel)
        .Method("GoToDownload", &PlayerSelectionHandler::GoToDownload);
}
