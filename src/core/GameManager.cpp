// Profile loading, first-run defaults, boat ownership and buying.
#include "core/GameManager.h"

#include "core/AppServices.h"
#include "core/GameStates.h"
#include "core/PlayerPrefs.h"
#include "menus/PlayerSelectionHandler.h"
#include "platform/base/Report.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/Tweener.h"

#include <algorithm>

GameManager* GameManager::Instance()
{
    if (!_instance)
        _instance = eng::FindObjectOfType<GameManager>();
    return _instance.Get();
}

void GameManager::Awake()
{
    GameManager* registered = _instance.Get();
    if (registered && registered != this) {
        eng::Destroy(gameObject());
    } else {
        eng::DontDestroyOnLoad(gameObject());
        _instance = this;
    }
    myTransform = transform();
    eng::Ref<GameManager> self(this);
    GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [self] {
        if (GameManager* gm = self.Get())
            gm->MainMenu();
    });
    LoadProfile();
    eng::Engine::Get().screenNeverSleeps = true;
}

namespace {

// A stored value in a form the game never writes (an outside edit, another tool) is reported once per run.
void ReportOdd(const std::string& inKey, const std::string& inWhat)
{
    base::ReportOnce("profile:" + inKey, "Profile: the stored \"" + inKey + "\" " + inWhat);
}

// An integer of the profile; a value that is not a whole number reads as 0 (or a real's whole part) and stays
// stored until the game next writes the key.
int ReadProfileInt(const std::string& inKey)
{
    const eng::Store::IntRead read = PlayerPrefs::ReadInt(inKey);
    if (read.state == eng::Store::IntState::NotInt)
        ReportOdd(inKey, "is not a whole number; it reads as " + std::to_string(read.value) + " and is kept until it changes");
    return read.value;
}

} // namespace

void GameManager::LoadProfile()
{
    // The defaults overwrite the coins: only a marker that is absent or 0 means they were never written. One
    // in a form the game does not write is still a marker, and the player's progress stays as it is.
    const eng::Store::IntRead marker = PlayerPrefs::ReadInt(StoreKeys::PlayerPref);
    if (marker.state == eng::Store::IntState::NotInt)
        ReportOdd(StoreKeys::PlayerPref, "is not a whole number; it is kept, and the first-run defaults are not written");
    else if (marker.value == 0) {
        PlayerPrefs::SetInt(StoreKeys::TutorialComplete, 0);
        PlayerPrefs::SetInt(StoreKeys::totalCoins, 100);
        PlayerPrefs::SetInt(StoreKeys::bestDistance, 0);
        PlayerPrefs::SetInt(StoreKeys::PlayerPref, -1);
    }
    if (PlayerPrefs::HasKey(StoreKeys::TRAINS)) {
        ReadOwnership();
    } else {
        TRAINS = FreshOwnership();
        BuildOwnershipString();
        PlayerPrefs::SetString(StoreKeys::TRAINS, allTrainIDs);
    }
    totalCoins = ReadProfileInt(StoreKeys::totalCoins);
    bestDistance = ReadProfileInt(StoreKeys::bestDistance);
}

std::vector<std::string> GameManager::FreshOwnership()
{
    std::vector<std::string> list(size_t(GlobalVariables::iTotalTrainsAvalaiable), "0");
    list[0] = "1";
    return list;
}

// The stored list is taken as it is, whatever its length or entries: only "1" owns a boat, a boat past its
// end is not owned (and cannot be bought), and a change rewrites the other entries unchanged. Nothing to
// split (an integer, an empty value or empty text under the key) leaves the player boat 0, as on a first run;
// the stored value stays until ownership changes.
void GameManager::ReadOwnership()
{
    TRAINS.clear();
    if (!PlayerPrefs::HasKey(StoreKeys::TRAINS))
        return;
    allTrainIDs = PlayerPrefs::GetString(StoreKeys::TRAINS);
    currentTrainIDs.clear();
    if (allTrainIDs.empty()) {
        ReportOdd(StoreKeys::TRAINS,
            "holds no ownership list; boat 0 is owned until a boat is bought, and the stored value is kept until then");
        TRAINS = FreshOwnership();
        return;
    }
    size_t start = 0;
    while (true) {
        size_t hash = allTrainIDs.find('#', start);
        currentTrainIDs.push_back(allTrainIDs.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos)
            break;
        start = hash + 1;
    }
    for (auto& piece : currentTrainIDs)
        TRAINS.push_back(piece);
    const bool plain = std::all_of(TRAINS.begin(), TRAINS.end(), [](const std::string& e) { return e == "1" || e == "0"; });
    if (int(TRAINS.size()) != GlobalVariables::iTotalTrainsAvalaiable || !plain)
        ReportOdd(StoreKeys::TRAINS,
            "has " + std::to_string(TRAINS.size()) + " entries" + (plain ? "" : ", not all of them 1 or 0") + " (there are "
                + std::to_string(GlobalVariables::iTotalTrainsAvalaiable)
                + " boats); it is used as it is, and only an entry 1 owns a boat");
}

void GameManager::BuildOwnershipString()
{
    std::string s;
    for (auto& entry : TRAINS)
        s += entry + "#";
    allTrainIDs = s;
    while (!allTrainIDs.empty() && allTrainIDs.back() == '#')
        allTrainIDs.pop_back();
}

void GameManager::SetCurrentValueToDB(int pIndex, GAME_STATE _gState)
{
    if (_gState != GAME_STATE::PLAYER_SELECTION)
        return;
    if (pIndex < 0 || size_t(pIndex) >= TRAINS.size()) {
        // Callers pass 0 to 7; a bad index must not corrupt the list.
        eng::Debug::LogError("SetCurrentValueToDB: no boat " + std::to_string(pIndex));
        return;
    }
    TRAINS[size_t(pIndex)] = "1";
    BuildOwnershipString();
    PlayerPrefs::SetString(StoreKeys::TRAINS, allTrainIDs);
    if (PlayerSelectionHandler* screen = PlayerSelectionHandler::Instance())
        screen->ResetData();
}

void GameManager::RequestToBuyTrain(int buyCost, int _trainID, GAME_STATE _gState)
{
    GameManager* profile = Instance();
    if (!profile)
        profile = this;
    if (profile->totalCoins >= buyCost) {
        // A damaged ownership list may lack the boat: refuse before the coins are taken, not after.
        if (_gState == GAME_STATE::PLAYER_SELECTION && (_trainID < 0 || size_t(_trainID) >= TRAINS.size())) {
            eng::Debug::LogError(
                "RequestToBuyTrain: no boat " + std::to_string(_trainID) + " in the ownership list; nothing bought");
            return;
        }
        eng::Debug::Log("Train buy Successful");
        // The price and the boat are saved together: a kill in between must not keep the one without the other.
        const auto together = PlayerPrefs::Together();
        profile->totalCoins -= buyCost;
        PlayerPrefs::SetInt(StoreKeys::totalCoins, profile->totalCoins);
        SetCurrentValueToDB(_trainID, _gState);
        return;
    }
    eng::Debug::Log("Sorry you dont have enough coins");
    PlayerSelectionHandler* screen = PlayerSelectionHandler::Instance();
    eng::GameObject* nec = screen ? screen->NEC.Get() : nullptr;
    eng::Tweener* tweener = eng::Tweener::TryGet();
    if (!nec || !tweener)
        return;
    tweener->MoveY(nec, 200.0f, 2.0).SetDelay(0.2);
    tweener->MoveY(nec, 1300.0f, 2.0).SetDelay(2.4);
}

ENG_REFLECT(GameManager, eng::Behaviour)
{
    r.Field("totalCoins", &GameManager::totalCoins)
        .Field("bestDistance", &GameManager::bestDistance)
        .Field("isGameOver", &GameManager::isGameOver)
        .Field("TRAINS", &GameManager::TRAINS)
        .Field("isMusicPause", &GameManager::isMusicPause)
        .Field("isSoundPause", &GameManager::isSoundPause);
    r.Method("MainMenu", &GameManager::MainMenu);
}
