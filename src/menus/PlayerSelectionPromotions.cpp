// The boat-selection screen's promotions: the top banner, the rating popup every second visit, the one-time
// share offer, the free-coins popup, the channel button and the download-now picture.
#include "BuildConfig.h"
#include "core/AppServices.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/PlayerPrefs.h"
#include "menus/PlayerSelectionHandler.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "promo/ReadXML.h"

namespace {

// PromotionStartUp reads the stored flags to decide which offers appear, and the button methods
// set those flags and pay through AddCoins. It runs at Start and again after a share, so that the
// screen reflects the new flag. Banner events reach the screen through subscriptions whose tokens
// are kept until OnDestroy returns them. The static isBannerOn outlasts the screen, so once a
// banner has loaded, later visits neither subscribe nor request another.
void Show(eng::GameObject* inPart, bool inShown)
{
    if (inPart)
        inPart->SetActive(inShown);
}

// Links from the feed are opened only when they are web addresses; anything else is never handed on.
bool IsWebAddress(const std::string& inUrl)
{
    auto starts = [&](const char* inScheme) {
        const std::string scheme(inScheme);
        if (inUrl.size() <= scheme.size())
            return false;
        for (size_t k = 0; k < scheme.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(inUrl[k])) != scheme[k])
                return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Shown when the feed supplies no rating text.
const char* cDefaultRateText = "If you like our game, Please Rate Us! Thank You!";

} // namespace

void PlayerSelectionHandler::Start() { PromotionStartUp(); }

void PlayerSelectionHandler::PromotionStartUp()
{
    if (!isBannerOn) {
        // Subscribed before the request, so that a quick answer finds its handler.
        SubscribeBanner();
        if (eng::Ads* ads = AppServices::ads)
            ads->LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
    }
    if (PlayerPrefs::GetInt(GlobalVariables::isSubscribed) == 1)
        Show(youtubeBTN.Get(), false);
    // The one missing key stands for all three: on the first run they are set to 0 together,
    // before the reads below.
    if (!PlayerPrefs::HasKey(StoreKeys::RateDone)) {
        PlayerPrefs::SetInt(StoreKeys::RateDone, 0);
        PlayerPrefs::SetInt(StoreKeys::ShareDone, 0);
        PlayerPrefs::SetInt(StoreKeys::PageCount, 0);
    }
    if (PlayerPrefs::GetInt(StoreKeys::ShareDone) == 1)
        Show(OfferButton.Get(), false);
    // The first pass gives 1 and shows no rating popup, the second gives 2 and does. It returns on
    // every even count until RateDone is set.
    const int visits = PlayerPrefs::GetInt(StoreKeys::PageCount) + 1;
    PlayerPrefs::SetInt(StoreKeys::PageCount, visits);
    if (visits % 2 == 0 && PlayerPrefs::GetInt(StoreKeys::RateDone) == 0)
        Show(RateUsPopUp.Get(), true);
    if (eng::Text* line = rateme_text.Get())
        line->text = ReadXML::rateme_text.empty() ? cDefaultRateText : ReadXML::rateme_text;

    const GameManager* profile = GameManager::Instance();
    eng::Image* picture = donwloadNowImageSprite.Get();
    // Without a downloaded picture the whole object is hidden, not just left blank.
    if (!profile || profile->downloadNow_texture.empty()) {
        if (picture)
            Show(picture->gameObject(), false);
        return;
    }
    // The picture the feed brought is registered with the renderer under this name.
    if (picture)
        picture->sprite = profile->downloadNow_texture;
}

void PlayerSelectionHandler::SubscribeBanner()
{
    eng::Ads* ads = AppServices::ads;
    if (!ads)
        return;
    // The SDK outlives the scene: handlers hold a checked reference, and go with this screen.
    eng::Ref<PlayerSelectionHandler> self(this);
    // Wraps a handler without parameters in a callable that looks the screen up again at each
    // event and does nothing once it is gone.
    auto call = [self](void (PlayerSelectionHandler::*inHandler)()) {
        return [self, inHandler] {
            if (PlayerSelectionHandler* screen = self.Get())
                (screen->*inHandler)();
        };
    };
    mBannerSubscriptions.push_back(ads->BannerLoaded().Subscribe(call(&PlayerSelectionHandler::BannerAdLoadedEvent)));
    // Written out separately because this event carries an error, which the helper above cannot
    // pass on.
    mBannerSubscriptions.push_back(ads->BannerLoadFailed().Subscribe([self](const eng::AdError& inError) {
        if (PlayerSelectionHandler* screen = self.Get())
            screen->BannerAdLoadFailedEvent(inError);
    }));
    mBannerSubscriptions.push_back(ads->BannerClicked().Subscribe(call(&PlayerSelectionHandler::BannerAdClickedEvent)));
    mBannerSubscriptions.push_back(
        ads->BannerScreenPresented().Subscribe(call(&PlayerSelectionHandler::BannerAdScreenPresentedEvent)));
    mBannerSubscriptions.push_back(
        ads->BannerScreenDismissed().Subscribe(call(&PlayerSelectionHandler::BannerAdScreenDismissedEvent)));
    mBannerSubscriptions.push_back(
        ads->BannerLeftApplication().Subscribe(call(&PlayerSelectionHandler::BannerAdLeftApplicationEvent)));
}

// The chain of || stops at the first Unsubscribe that returns true. Without an ads service only
// the tokens are dropped; clearing the list makes a second call harmless.
void PlayerSelectionHandler::UnsubscribeBanner()
{
    eng::Ads* ads = AppServices::ads;
    if (ads)
        for (eng::AdSubscription token : mBannerSubscriptions) {
            // Each token belongs to exactly one of the six events.
            ads->BannerLoaded().Unsubscribe(token) || ads->BannerLoadFailed().Unsubscribe(token)
                || ads->BannerClicked().Unsubscribe(token) || ads->BannerScreenPresented().Unsubscribe(token)
                || ads->BannerScreenDismissed().Unsubscribe(token) || ads->BannerLeftApplication().Unsubscribe(token);
        }
    mBannerSubscriptions.clear();
}

// The shared instance is cleared only when it is this object, so another screen that has already
// taken its place stays registered.
void PlayerSelectionHandler::OnDestroy()
{
    UnsubscribeBanner();
    if (_instance.Get() == this)
        _instance.Reset();
}

void PlayerSelectionHandler::BannerAdLoadedEvent() { isBannerOn = true; }

void PlayerSelectionHandler::BannerAdLoadFailedEvent(const eng::AdError&) { }

void PlayerSelectionHandler::OnShareFB()
{
    eng::Debug::Log("ShareFB");
    // Must be set before PromotionStartUp runs below, which hides the offer button on the strength
    // of it.
    PlayerPrefs::SetInt(StoreKeys::ShareDone, 1);
    Show(SharePopUp.Get(), false);
    PromotionStartUp();
    // Raises the stored count of unlocked levels to the full number.
    PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, GlobalVariables::iTotalLevels);
    AddCoins(5000);
}

void PlayerSelectionHandler::OnRateUs()
{
    eng::Debug::Log("Rate Us");
    eng::Engine::Get().OpenURL(BOATGAME_STORE_PAGE);
    // From here on the start-up no longer brings up the rating popup.
    PlayerPrefs::SetInt(StoreKeys::RateDone, 1);
    Show(RateUsPopUp.Get(), false);
    if (ReadXML::rateme_id == "0")
        if (GameManager* profile = GameManager::Instance())
            profile->SetCurrentValueToDB(1, GAME_STATE::PLAYER_SELECTION);
}

// Changes the profile and the stored total together. The label is not touched: TotalCoinInfo sees
// the difference on its next step and rewrites it. Without a profile nothing is stored either.
void PlayerSelectionHandler::AddCoins(int inCoins)
{
    GameManager* profile = GameManager::Instance();
    if (!profile) {
        eng::Debug::LogError("PlayerSelectionHandler: no profile, so the " + std::to_string(inCoins) + " coins are not paid");
        return;
    }
    profile->totalCoins += inCoins;
    PlayerPrefs::SetInt(StoreKeys::totalCoins, profile->totalCoins);
}

void PlayerSelectionHandler::goToYouTubeChannel()
{
    // The channel pays once: a call after the reward (the button hidden since) changes nothing.
    if (PlayerPrefs::GetInt(GlobalVariables::isSubscribed) == 1) {
        // Hides the button again in case it is still visible, and returns before any coins are
        // added.
        Show(youtubeBTN.Get(), false);
        return;
    }
    AddCoins(7000);
    eng::Engine::Get().OpenURL(BOATGAME_CHANNEL_PAGE);
    Show(youtubeBTN.Get(), false);
    PlayerPrefs::SetInt(GlobalVariables::isSubscribed, 1);
}

void PlayerSelectionHandler::GoToDownload()
{
    AddCoins(5000);
    const std::string& link = ReadXML::downloadNow_gotolink;
    // An empty link fails this test as well and ends in the log line.
    if (IsWebAddress(link))
        eng::Engine::Get().OpenURL(link);
    else
        eng::Debug::Log("GoToDownload: the feed's link \"" + link + "\" is not a web address; it is not opened");
}
