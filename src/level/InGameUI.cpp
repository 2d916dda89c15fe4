// Result panels and rewards, the click table, the anchor buttons, the pause on focus loss and the interstitial.
#include "level/InGameUI.h"

#include "boat/BoatController.h"
#include "core/AppServices.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/MyAppStart.h"
#include "core/PlayerPrefs.h"
#include "level/Fishing_Operation.h"
#include "level/LevelManager.h"
#include "level/SharkCatchNet.h"
#include "level/SoundManager.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"

namespace {

void SetText(const eng::Ref<eng::Text>& inText, int inValue)
{
    if (eng::Text* t = inText.Get())
        t->text = std::to_string(inValue);
}

void Show(const eng::Ref<eng::GameObject>& inObject, bool inShown)
{
    if (eng::GameObject* o = inObject.Get())
        o->SetActive(inShown);
}

// Tests the object's own switch; an empty reference counts as not shown.
bool Shown(const eng::Ref<eng::GameObject>& inObject)
{
    eng::GameObject* o = inObject.Get();
    return o && o->activeSelf();
}

// A scene without the fishing object yields 0, so the reward is still worked out without it.
// BigFish and SecondsLeft do the same.
int LandedFish()
{
    Fishing_Operation* f = Fishing_Operation::instance.Get();
    return f ? f->TotalFishCollection : 0;
}

int BigFish()
{
    SharkCatchNet* n = SharkCatchNet::instance.Get();
    return n ? n->BigFishCount : 0;
}

int SecondsLeft()
{
    LevelManager* l = LevelManager::instance.Get();
    // Rebuilds the seconds from the countdown's two parts: 2 min and 5 s give 125.
    return l ? l->min * 60 + l->sec : 0;
}

} // namespace

// The interstitial is requested at the start of the level so that it has time to load before
// ShowAds needs it.
void InGameUI::Start()
{
    instance = this;
    if (AppServices::ads)
        AppServices::ads->LoadInterstitial();
}

// Adds to the profile's total and stores it at once, so the stored value and the one in memory
// agree. Without a profile the reward is only logged.
void InGameUI::PayCoins(int inReward)
{
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        eng::Debug::LogError("InGameUI: no profile, so the " + std::to_string(inReward) + " coins of this run are not paid");
        return;
    }
    gm->totalCoins += inReward;
    PlayerPrefs::SetInt(StoreKeys::totalCoins, gm->totalCoins);
    eng::Debug::Log("TOTAL COINS :" + std::to_string(gm->totalCoins));
}

// The open panel is the record that the run has ended, so a result panel must not be hidden while
// its scene still runs, or the run could be paid a second time.
bool InGameUI::RunEnded() const { return Shown(LC_PopUp) || Shown(LF_PopUp); }

bool InGameUI::EndedBefore(const char* inWhat) const
{
    if (!RunEnded())
        return false;
    eng::Debug::Log(std::string("InGameUI: the run has ended already; ") + inWhat + " changes nothing");
    return true;
}

// Opening the panel right after the guard turns any later completion or failure of this scene
// away. The rewards then come from the fishing, shark and countdown objects as they stand at this
// moment.
void InGameUI::OnLevelComplete()
{
    if (EndedBefore("a completion"))
        return;
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->GameOverSound();
    Show(LC_PopUp, true);

    // Moves on before the unlocking below, which relies on the new number. After the last level it
    // wraps: with 10 levels, 10 becomes 11 and then 1.
    GlobalVariables::iCurrentLevel += 1;
    if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels)
        GlobalVariables::iCurrentLevel = 1;

    const int fish = LandedFish() * 1000;
    const int bigFish = BigFish() * 100;
    const int timeLeft = SecondsLeft();
    // For example, 3 kg of fish, 2 big fish and 1:05 left give 3000 + 200 + 65 = 3265 coins.
    const int reward = fish + bigFish + timeLeft;
    CollectedCoinsINLEVEL = reward;
    PayCoins(reward);

    SetText(LC_Distance, timeLeft);
    SetText(LC_Coins, bigFish);
    SetText(LC_FISHCOINS, fish);
    SetText(LC_CollectedCoinsINLevel, reward);

    // No stored count means only level 1 is open (the level selection stores 1 when it finds none), so
    // finishing level 1 before any visit there still opens level 2.
    const int unlocked = PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels)
        ? PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels)
        : 1;
    // Opens at most one level. With 3 open, finishing level 3 makes the current level 4 and stores
    // 4; replaying level 2 makes it 3 and stores nothing. After the wrap to level 1 nothing is
    // stored either.
    if (unlocked < GlobalVariables::iCurrentLevel)
        PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, unlocked + 1);

    // The two seconds leave the result visible before an interstitial covers it.
    Invoke("ShowAds", 2.0);
}

// Reached from both a crash and a time-out, and the guard lets only the first through. Only landed
// fish pay here, at half the rate of a completed level: 3 kg give 1500 coins.
void InGameUI::OnLevelFail()
{
    if (EndedBefore("a failure"))
        return;
    const int reward = LandedFish() * 500;
    CollectedCoinsINLEVEL = reward;
    PayCoins(reward);
    Show(LF_PopUp, true);
    SetText(LF_Coins, reward);
    SetText(LF_CollectedCoinsINLevel, reward);
    Invoke("ShowAds", 2.0);
}

// An interstitial that is not ready is skipped, not waited for.
void InGameUI::ShowAds()
{
    eng::Ads* ads = AppServices::ads;
    if (ads && ads->IsInterstitialReady())
        ads->ShowInterstitial();
}

// Handles only the loss of focus. Getting it back does not resume the game; the player closes the
// pause panel for that.
void InGameUI::OnApplicationPause(bool inPaused)
{
    GameManager* gm = GameManager::Instance();
    const bool inPlay = gm && !gm->isGameOver;
    if (inPaused && inPlay && !RunEnded())
        OnClick("Pause");
}

// The flag is shared between scenes, so the result buttons clear it before they leave.
void InGameUI::EndRunFlagCleared()
{
    if (GameManager* gm = GameManager::Instance())
        gm->isGameOver = false;
}

// The destination is stored first, because the scene loaded here is always "Loading" and its name
// says nothing about where to go next.
void InGameUI::LeaveTo(const std::string& inScene)
{
    GlobalVariables::sSceneToBeLoaded = inScene;
    eng::SceneManagement::LoadScene("Loading");
}

void InGameUI::ReloadLevel() { eng::SceneManagement::LoadScene(eng::SceneManagement::GetActiveSceneName()); }

void InGameUI::ToggleSound() { MyAppStart::ToggleSound(); }

// Single entry for the buttons, told apart by their string; an unknown string does nothing.
void InGameUI::OnClick(std::string str)
{
    if (str == "Pause") {
        Show(PausePopUp, true);
        // A time scale of 0 stops everything that advances with game time, the level's countdown
        // included. Each button that leaves the pause panel sets it back to 1 first, as a reloaded
        // level would otherwise begin frozen.
        eng::Time::SetTimeScale(0.0f);
    } else if (str == "pClose") {
        eng::Time::SetTimeScale(1.0f);
        Show(PausePopUp, false);
    } else if (str == "pRetry") {
        eng::Time::SetTimeScale(1.0f);
        ReloadLevel();
    } else if (str == "pHome") {
        eng::Time::SetTimeScale(1.0f);
        LeaveTo("Menu");
    } else if (str == "pSound") {
        ToggleSound();
    } else if (str == "Horn") {
        if (SoundManager* sound = SoundManager::instance.Get())
            sound->BlowHorn();
    } else if (str == "LC_Next") {
        EndRunFlagCleared();
        LeaveTo(cNextScene);
    } else if (str == "LC_Close" || str == "LF_Close") {
        EndRunFlagCleared();
        LeaveTo("Menu");
    } else if (str == "LF_Retry") {
        EndRunFlagCleared();
        ReloadLevel();
    }
}

// Changes only the boat's flag, which the fishing haul also sets and clears, so the later of the
// two decides.
void InGameUI::AnchorDown()
{
    if (BoatController* boat = BoatController::instance.Get())
        boat->isAnchorDown = true;
}

void InGameUI::AnchorUp()
{
    if (BoatController* boat = BoatController::instance.Get())
        boat->isAnchorDown = false;
}

ENG_REFLECT(InGameUI, eng::Behaviour)
{
    r.Field("PausePopUp", &InGameUI::PausePopUp)
        .Field("LC_PopUp", &InGameUI::LC_PopUp)
        .Field("LF_PopUp", &InGameUI::LF_PopUp)
        .Field("LC_Coins", &InGameUI::LC_Coins)
        .Field("LC_Distance", &InGameUI::LC_Distance)
        .Field("LC_FISHCOINS", &InGameUI::LC_FISHCOINS)
        .Field("LC_CollectedCoinsINLevel", &InGameUI::LC_CollectedCoinsINLevel)
        .Field("LF_Coins", &InGameUI::LF_Coins)
        .Field("LF_CollectedCoinsINLevel", &InGameUI::LF_CollectedCoinsINLevel)
        .Field("Time_text", &InGameUI::Time_text)
        .Field("star_text", &InGameUI::star_text)
        .Field("CollectFish_Btn", &InGameUI::CollectFish_Btn)
        .Field("FishCollectText", &InGameUI::FishCollectText)
        .Field("CollectedCoinsINLEVEL", &InGameUI::CollectedCoinsINLEVEL);
    // ShowAds is here because the result methods start it by name after their delay; its string
    // must match the one given to Invoke.
    r.Method("OnLevelComplete", &InGameUI::OnLevelComplete)
        .Method("OnLevelFail", &InGameUI::OnLevelFail)
        .Method("OnClick", &InGameUI::OnClick)
        .Method("AnchorDown", &InGameUI::AnchorDown)
        .Method("AnchorUp", &InGameUI::AnchorUp)
        .Method("ShowAds", &InGameUI::ShowAds);
}
