// The top row of a screen stays in sight under an ad banner across the top: down by the banner's height while
// one is drawn there, back when it goes; a backend that draws no banner moves nothing.
#include "TestWorld.h"

#include "core/AppServices.h"
#include "core/BannerInset.h"
#include "platform/ads/Ads.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// The hook keeps references to both arguments and stays installed in the world after this object
// is gone, so no frame may run once the backend has been destroyed.
struct AdsPoll {
    explicit AdsPoll(eng::Ads& ioAds, TestWorld& ioWorld)
    {
        ioWorld.beforeFrame = [&ioAds, &ioWorld] { ioAds.Update(ioWorld.Engine().GetClock().unscaledTime); };
    }
};

} // namespace

TEST(BannerInsetTest, TopRowStepsDownUnderTheBannerAndBack)
{
    for (const char* backend : {"house", "test"}) {
        SCOPED_TRACE(backend);
        TestWorld world;
        std::unique_ptr<eng::Ads> ads = eng::CreateAds(backend, [](const std::string&) {});
        ASSERT_NE(ads, nullptr);
        // The services global is a plain pointer here while the local unique_ptr owns the backend.
        // It is cleared at the end of each pass, so the second backend's pass does not begin with
        // a dangling pointer.
        AppServices::ads = ads.get();
        AdsPoll poll(*ads, world);

        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* plate = eng::GameObject::Create("TimePlate", canvas->transform());
        auto* rect = plate->AddComponent<eng::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        rect->anchoredPosition = {12.0f, -48.0f};
        plate->AddComponent<BannerInset>();
        world.Frames(2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -48.0f) << "no banner yet";

        ads->LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Top);
        world.Frames(3);
        // Both anchors sit on the parent's top edge, so a lower position is a more negative y. The
        // inset is subtracted unscaled: an inset of 90 would give -48 - 90 = -138. The other
        // backend must leave -48 untouched.
        const float expected = std::string(backend) == "house" ? -48.0f - ads->BannerTopInset() : -48.0f;
        if (std::string(backend) == "house")
            EXPECT_GT(ads->BannerTopInset(), 0.0f) << "the house banner is drawn across the top";
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, expected);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 12.0f) << "only the height changes";

        ads->HideBanner();
        world.Frames(2);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, -48.0f) << "back in place once the banner is gone";
        AppServices::ads = nullptr;
    }
}
