// The `house` ad backend: placeholder ads as UI panels on a layer of their own that survives scene loads.
#include "platform/ads/HouseAds.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <functional>

namespace eng {

// Sits on the layer's root; its buttons' click bindings call OnClick, which hands the name to the backend.
class HouseAdControls : public Component {
public:
    std::function<void(const std::string&)> onClick; // cleared when the backend goes first
    void OnClick(const std::string& inName)
    {
        if (onClick)
            onClick(inName);
    }
};

ENG_REFLECT(HouseAdControls, eng::Component) { r.Method("OnClick", &HouseAdControls::OnClick); }

namespace {

const Vec4 cWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 cInk{0.10f, 0.16f, 0.27f, 1.0f};
const Vec4 cNavy{0.07f, 0.15f, 0.30f, 0.96f};
const Vec4 cGold{1.0f, 0.80f, 0.18f, 1.0f};

struct Place {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.0f};
    Vec2 position{0.0f};
};

GameObject* Element(GameObject* inParent, const std::string& inName, const Place& inPlace)
{
    GameObject* o = GameObject::Create(inName, inParent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = inPlace.anchorMin;
    rt->anchorMax = inPlace.anchorMax;
    rt->pivot = inPlace.pivot;
    rt->sizeDelta = inPlace.size;
    rt->anchoredPosition = inPlace.position;
    return o;
}

// A picture element; only the ones that take presses are raycast targets.
GameObject* Picture(GameObject* inParent, const std::string& inName, const Place& inPlace, const Vec4& inColor,
    const std::string& inSprite = {}, bool inTakesPresses = false)
{
    GameObject* o = Element(inParent, inName, inPlace);
    auto* image = o->AddComponent<Image>();
    image->color = inColor;
    image->sprite = inSprite;
    image->raycastTarget = inTakesPresses;
    return o;
}

Text* Label(GameObject* inParent, const std::string& inName, const Place& inPlace, const std::string& inText, float inSize,
    const Vec4& inColor = cWhite, int inAlignment = 0)
{
    auto* text = Element(inParent, inName, inPlace)->AddComponent<Text>();
    text->text = inText;
    text->fontSize = inSize;
    text->color = inColor;
    text->alignment = inAlignment;
    return text;
}

Place Fill() { return {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .size = {0.0f, 0.0f}}; }

// Room at the banner's right end for its "Ad" mark (60 wide, centred 40 in from the edge).
constexpr float cBannerTagRoom = 80.0f;

// Anchored at a fraction of the parent's rect, of a fixed size.
Place At(float inX, float inY, Vec2 inSize, Vec2 inOffset = Vec2(0.0f))
{
    return {.anchorMin = {inX, inY}, .anchorMax = {inX, inY}, .size = inSize, .position = inOffset};
}

void Bind(GameObject* inButton, GameObject* inRoot)
{
    auto* button = inButton->AddComponent<Button>();
    button->onClick.push_back(ButtonBinding{Ref<GameObject>(inRoot), "HouseAdControls", "OnClick", inButton->name});
}

// The poster both full-screen ads show: a boat of ours on a sunny sea, made of plain shapes. Returns the boat,
// which the video card rocks on the swell.
GameObject* Poster(GameObject* inParent, const Place& inPlace)
{
    GameObject* poster = Picture(inParent, "Poster", inPlace, Vec4(0.50f, 0.78f, 0.97f, 1.0f));
    Picture(poster, "Haze", {.anchorMin = {0.0f, 0.38f}, .anchorMax = {1.0f, 0.62f}, .size = {0.0f, 0.0f}},
        Vec4(0.78f, 0.90f, 0.99f, 1.0f));
    Picture(poster, "Sun", At(0.82f, 0.74f, {86.0f, 86.0f}), Vec4(1.0f, 0.86f, 0.30f, 1.0f), "circle");
    Picture(poster, "Island", At(0.18f, 0.44f, {150.0f, 34.0f}), Vec4(0.35f, 0.66f, 0.30f, 1.0f), "pill");
    Picture(poster, "Sea", {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.42f}, .size = {0.0f, 0.0f}},
        Vec4(0.09f, 0.42f, 0.72f, 1.0f));
    for (int i = 0; i < 3; ++i)
        Picture(poster, "Wave", At(0.15f + 0.3f * float(i), 0.12f + 0.09f * float(i % 2), {120.0f, 8.0f}),
            Vec4(0.55f, 0.80f, 0.95f, 1.0f), "pill");

    GameObject* boat = Element(poster, "Boat", At(0.46f, 0.40f, {280.0f, 150.0f}));
    const Vec4 hull(0.80f, 0.18f, 0.14f, 1.0f);
    Picture(boat, "Hull", {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {0.5f, 0.0f}, .size = {0.0f, 46.0f}},
        hull, "pill");
    Picture(boat, "Deck",
        {.anchorMin = {0.04f, 0.0f}, .anchorMax = {0.96f, 0.0f}, .size = {0.0f, 8.0f}, .position = {0.0f, 40.0f}}, cWhite);
    Picture(boat, "Cabin", At(0.38f, 0.0f, {96.0f, 56.0f}, {0.0f, 72.0f}), Vec4(0.97f, 0.95f, 0.88f, 1.0f));
    Picture(boat, "Window", At(0.38f, 0.0f, {60.0f, 20.0f}, {0.0f, 78.0f}), Vec4(0.25f, 0.55f, 0.85f, 1.0f));
    Picture(boat, "Mast", At(0.70f, 0.0f, {8.0f, 130.0f}, {0.0f, 100.0f}), cInk);
    Picture(boat, "Flag", At(0.70f, 0.0f, {44.0f, 26.0f}, {24.0f, 150.0f}), cGold);
    return boat;
}

// A dimmed screen that takes every press, with a card in the middle.
GameObject* Card(GameObject* inRoot, const std::string& inName, GameObject*& outCard)
{
    GameObject* panel = Picture(inRoot, inName, Fill(), Vec4(0.0f, 0.0f, 0.0f, 0.62f), {}, true);
    outCard = Picture(panel, "Card", At(0.5f, 0.5f, {780.0f, 560.0f}), Vec4(0.96f, 0.97f, 1.0f, 1.0f), "panel");
    Label(outCard, "AdTag",
        {.anchorMin = {0.0f, 1.0f}, .anchorMax = {0.0f, 1.0f}, .size = {60.0f, 30.0f}, .position = {72.0f, -46.0f}}, "Ad", 22.0f,
        Vec4(0.45f, 0.50f, 0.60f, 1.0f));
    return panel;
}

} // namespace

struct HouseAds::Layer {
    Ref<GameObject> root;
    Ref<GameObject> banner;
    Ref<GameObject> interstitial;
    Ref<GameObject> video;
    Ref<GameObject> videoBoat;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<HouseAdControls> controls;

    bool Built() const { return root && banner && interstitial && video; }

    void Build(HouseAds& ioOwner)
    {
        GameObject* top = GameObject::Create(cLayerName);
        Engine::Get().DontDestroyOnLoad(top);
        top->AddComponent<Canvas>();
        auto* c = top->AddComponent<HouseAdControls>();
        c->onClick = [&ioOwner](const std::string& inName) { ioOwner.OnControl(inName); };
        root = top;
        controls = c;

        GameObject* strip = Picture(top, cBannerName,
            {.anchorMin = {0.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .pivot = {0.5f, 1.0f}, .size = {0.0f, cBannerHeight}}, cNavy,
            {}, true);
        Bind(strip, top);
        Picture(strip, "Stripe",
            {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .pivot = {0.5f, 0.0f}, .size = {0.0f, 3.0f}}, cGold);
        // The line keeps clear of the "Ad" mark at the right end (and as far from the left, to stay centred), and is
        // short enough for one line on a phone held upright.
        Place line = Fill();
        line.size = {-2.0f * cBannerTagRoom, 0.0f};
        Label(strip, "Title", line, "Boat Game  -  eleven seas to fish", 24.0f);
        Label(strip, "AdTag",
            {.anchorMin = {1.0f, 0.5f}, .anchorMax = {1.0f, 0.5f}, .size = {60.0f, 30.0f}, .position = {-40.0f, 0.0f}}, "Ad",
            20.0f, cGold);
        banner = strip;

        GameObject* card = nullptr;
        GameObject* full = Card(top, cInterstitialName, card);
        Label(card, "Title",
            {.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .size = {600.0f, 60.0f}, .position = {0.0f, -52.0f}},
            "Boat Game", 46.0f, cInk);
        Poster(card, At(0.5f, 0.5f, {700.0f, 340.0f}));
        Label(card, "Tagline",
            {.anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}, .size = {700.0f, 50.0f}, .position = {0.0f, 50.0f}},
            "Eleven seas to fish. Play now!", 30.0f, cInk);
        GameObject* close = Picture(card, cCloseName,
            {.anchorMin = {1.0f, 1.0f}, .anchorMax = {1.0f, 1.0f}, .size = {64.0f, 64.0f}, .position = {-44.0f, -44.0f}},
            Vec4(0.85f, 0.22f, 0.20f, 1.0f), "round", true);
        Picture(close, "Icon", At(0.5f, 0.5f, {34.0f, 34.0f}), cWhite, "icon_close");
        Bind(close, top);
        full->SetActive(false);
        interstitial = full;

        GameObject* videoCard = nullptr;
        GameObject* rewarded = Card(top, cVideoName, videoCard);
        Label(videoCard, "Title",
            {.anchorMin = {0.5f, 1.0f}, .anchorMax = {0.5f, 1.0f}, .size = {600.0f, 60.0f}, .position = {0.0f, -52.0f}},
            "Rewarded video", 40.0f, cInk);
        videoBoat = Poster(videoCard, At(0.5f, 0.52f, {700.0f, 320.0f}));
        Picture(videoCard, "Track",
            {.anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}, .size = {460.0f, 18.0f}, .position = {-90.0f, 92.0f}},
            Vec4(0.80f, 0.84f, 0.90f, 1.0f), "pill");
        auto* bar = Picture(videoCard, "Progress",
            {.anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}, .size = {460.0f, 18.0f}, .position = {-90.0f, 92.0f}}, cGold)
                        ->GetComponent<Image>();
        bar->SetFillAmount(0.0f);
        progress = bar;
        countdown = Label(videoCard, cCountdownName,
            {.anchorMin = {0.5f, 0.0f}, .anchorMax = {0.5f, 0.0f}, .size = {460.0f, 44.0f}, .position = {-90.0f, 46.0f}}, "",
            30.0f, cInk);
        GameObject* skip = Picture(videoCard, cSkipName,
            {.anchorMin = {1.0f, 0.0f}, .anchorMax = {1.0f, 0.0f}, .size = {170.0f, 60.0f}, .position = {-120.0f, 70.0f}},
            Vec4(0.45f, 0.50f, 0.60f, 1.0f), "pill", true);
        Label(skip, "Label", Fill(), "Skip", 28.0f);
        Bind(skip, top);
        rewarded->SetActive(false);
        video = rewarded;
    }

    // Drawn last and so hit first: a scene loaded or an object made at the top since then went after it.
    void KeepOnTop()
    {
        Engine& engine = Engine::Get();
        GameObject* top = root.Get();
        if (engine.Roots().empty() || engine.Roots().back().get() == top)
            return;
        engine.AddRoot(engine.DetachObject(*top));
    }
};

HouseAds::HouseAds(AdsLogFn inLog)
    : AdsBackend("house", std::move(inLog))
    , mLayer(std::make_unique<Layer>())
{
}

HouseAds::~HouseAds()
{
    // The layer may outlive us inside a running engine: its buttons must not call back into a dead backend.
    if (HouseAdControls* c = mLayer->controls.Get())
        c->onClick = nullptr;
    if (GameObject* top = mLayer->root.Get(); top && Engine::TryGet())
        Engine::TryGet()->Destroy(top);
}

void HouseAds::LoadInterstitial()
{
    Record("LoadInterstitial");
    mInterstitialReady = true;
}

void HouseAds::ShowInterstitial()
{
    if (!mInterstitialReady || mInterstitialShowing || mVideoShowing) {
        Record("ShowInterstitial", "skipped");
        Log(mInterstitialReady ? "ShowInterstitial skipped: an ad is already showing"
                               : "ShowInterstitial skipped: no interstitial ready");
        return;
    }
    mInterstitialReady = false;
    mInterstitialShowing = true;
    Record("ShowInterstitial", "shown");
    Sync();
}

void HouseAds::CloseInterstitial()
{
    if (!mInterstitialShowing)
        return;
    mInterstitialShowing = false;
    Log("interstitial closed");
    Sync();
}

void HouseAds::LoadBanner(BannerSize inSize, BannerPosition inPosition)
{
    Record("LoadBanner", std::string(ToString(inSize)) + " " + ToString(inPosition));
    PostBannerEvent([this, inPosition] {
        mBannerShowing = true;
        mBannerPosition = inPosition;
        Sync();
        Deliver(BannerLoaded());
    });
}

void HouseAds::HideBanner()
{
    AdsBackend::HideBanner();
    mBannerShowing = false;
    Sync();
}

void HouseAds::DestroyBanner()
{
    AdsBackend::DestroyBanner();
    mBannerShowing = false;
    Sync();
}

bool HouseAds::IsRewardedVideoAvailable() { return !mVideoShowing && !mInterstitialShowing; }

void HouseAds::ShowRewardedVideo()
{
    if (!IsRewardedVideoAvailable()) {
        Record("ShowRewardedVideo", "skipped");
        Log("ShowRewardedVideo skipped: an ad is already showing");
        Post(0.0, [this] { Deliver(RewardedVideoShowFailed(), AdError{cAdErrorAlreadyShowing, "an ad is already showing"}); });
        return;
    }
    mVideoShowing = true;
    mVideoStart = Now();
    const std::uint64_t generation = ++mVideoGeneration;
    Record("ShowRewardedVideo", "shown");
    Countdown(Now());
    Sync();
    Post(0.0, [this] { Deliver(RewardedVideoOpened()); });
    Post(cRewardedVideoLength, [this, generation] {
        if (generation == mVideoGeneration)
            Deliver(RewardedVideoRewarded());
    });
    // Off the screen before the close handlers run, so they can show the next video.
    Post(cRewardedVideoLength, [this, generation] {
        if (generation != mVideoGeneration)
            return;
        mVideoShowing = false;
        Sync();
        Deliver(RewardedVideoClosed());
    });
}

void HouseAds::SkipVideo()
{
    if (!mVideoShowing)
        return;
    ++mVideoGeneration;
    mVideoShowing = false;
    Log("rewarded video closed early: no reward");
    Sync();
    Post(0.0, [this] { Deliver(RewardedVideoClosed()); });
}

void HouseAds::OnControl(const std::string& inName)
{
    if (inName == cCloseName)
        CloseInterstitial();
    else if (inName == cSkipName)
        SkipVideo();
    else if (inName == cBannerName && mBannerShowing)
        Post(0.0, [this] { Deliver(BannerClicked()); });
}

void HouseAds::Update(double inUnscaledNow)
{
    if (Engine::TryGet() != nullptr) {
        if (!mLayer->Built()) {
            if (GameObject* stale = mLayer->root.Get())
                Engine::Get().Destroy(stale);
            *mLayer = Layer{};
            mLayer->Build(*this);
            Sync();
        }
        mLayer->KeepOnTop();
        Countdown(inUnscaledNow);
    }
    AdsBackend::Update(inUnscaledNow);
}

void HouseAds::Countdown(double inNow)
{
    if (!mVideoShowing)
        return;
    const double elapsed = std::max(0.0, inNow - mVideoStart);
    const int left = std::max(1, int(std::ceil(cRewardedVideoLength - elapsed - 1e-9)));
    if (Text* text = mLayer->countdown.Get())
        text->text = "Reward in " + std::to_string(left);
    if (Image* bar = mLayer->progress.Get())
        bar->SetFillAmount(float(elapsed / cRewardedVideoLength));
    if (GameObject* boat = mLayer->videoBoat.Get())
        boat->GetComponent<RectTransform>()->anchoredPosition.y = 6.0f * float(std::sin(elapsed * 4.0));
}

void HouseAds::Sync()
{
    if (!mLayer->Built())
        return;
    mLayer->interstitial->SetActive(mInterstitialShowing);
    mLayer->video->SetActive(mVideoShowing);
    GameObject* strip = mLayer->banner.Get();
    const bool top = mBannerPosition != BannerPosition::Bottom;
    auto* rt = strip->GetComponent<RectTransform>();
    rt->anchorMin = Vec2(0.0f, top ? 1.0f : 0.0f);
    rt->anchorMax = Vec2(1.0f, top ? 1.0f : 0.0f);
    rt->pivot = Vec2(0.5f, top ? 1.0f : 0.0f);
    strip->SetActive(mBannerShowing);
}

} // namespace eng
