// Controller of the boat-selection screen: the shown boat, its price, padlock and buttons, buying, the coin
// total, the way on to level selection or back to the menu, and the screen's promotions (banner, rating,
// share offer, free coins, the channel button and the download-now picture).
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace eng {
struct AdError;
}
class SelectionPlayerScript;
class PlayerSelectionCamera;

class PlayerSelectionHandler : public eng::Behaviour {
public:
    std::vector<eng::Ref<SelectionPlayerScript>> _selectionTrainScrs; // one per boat, in boat order
    eng::Ref<PlayerSelectionCamera> _cameraScr;
    std::vector<int> TrainCost; // price of each boat; boat 0's is shown but never charged
    std::vector<std::string> ShipNames;
    eng::Ref<eng::Button> BTN_LEFT_ARROW;
    eng::Ref<eng::Button> BTN_RIGHT_ARROW;
    eng::Ref<eng::Button> BTN_BUY;
    eng::Ref<eng::Button> BTN_PLAY;
    eng::Ref<eng::Image> TEX_LOCK; // padlock over a boat not owned
    eng::Ref<eng::GameObject> RewardPopUp;
    eng::Ref<eng::GameObject> NEC; // not-enough-coins panel; the profile slides it in and out
    eng::Ref<eng::GameObject> SharePopUp;
    eng::Ref<eng::GameObject> RateUsPopUp;
    eng::Ref<eng::Text> rateme_text;
    eng::Ref<eng::GameObject> OfferButton;
    eng::Ref<eng::Text> _totalCoins;
    eng::Ref<eng::Text> _trainCost;
    eng::Ref<eng::Text> _shipnames;
    static inline bool isBannerOn = false; // a banner has loaded in this run
    eng::Ref<eng::GameObject> youtubeBTN;
    int tempTotalCoins = 0; // the total last written into _totalCoins by the per-step check
    eng::Ref<eng::Image> donwloadNowImageSprite;
    bool isPlayBtnEnable = false; // the shown boat is owned; recomputed on every refresh

    static PlayerSelectionHandler* Instance();
    static void SetInstance(PlayerSelectionHandler* inHandler) { _instance = inHandler; }

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Refreshes everything shown for the current boat.
    void ResetData();
    // Every button of the screen passes its name; the action follows 0.25 s later.
    void OnClick(std::string _click);
    void OnButtonClickForTrainChange();
    void SetCameraToCurrentlySelectedTrain();
    void ResetToOriginalPos();
    void TotalCoinInfo();
    void goToYouTubeChannel();
    void GoToDownload();

    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const eng::AdError& inError);
    void BannerAdClickedEvent() { }
    void BannerAdScreenPresentedEvent() { }
    void BannerAdScreenDismissedEvent() { }
    void BannerAdLeftApplicationEvent() { }

private:
    eng::Coroutine ieOnClick(std::string _click);
    void OnClickComplete(const std::string& _click);
    eng::Coroutine RequestToLoadNextScene(float lTime, std::string levelName, std::string nextLevelLoad);
    eng::Coroutine ieRequestToLockTexture();
    void BackToMenu(int inMenuIndex);

    // Promotions.
    void PromotionStartUp();
    void SubscribeBanner();
    void UnsubscribeBanner();
    void OnShareFB();
    void OnRateUs();
    static void AddCoins(int inCoins);

    static inline eng::Ref<PlayerSelectionHandler> _instance;
    std::vector<eng::AdSubscription> mBannerSubscriptions;
    bool mBackKeyArmed = false; // the back key went down while nothing covered the screen
};
