// The advertising SDK as the game sees it; here the choice of backend by name.
#include "platform/ads/Ads.h"

#include "platform/ads/HouseAds.h"
#include "platform/ads/NoneAds.h"
#include "platform/ads/TestAds.h"

namespace eng {

std::unique_ptr<Ads> CreateAds(const std::string& inBackend, AdsLogFn inLog)
{
    if (inBackend == "none")
        return std::make_unique<NoneAds>(std::move(inLog));
    if (inBackend == "test")
        return std::make_unique<TestAds>(std::move(inLog));
    if (inBackend == "house")
        return std::make_unique<HouseAds>(std::move(inLog));
    return nullptr;
}

} // namespace eng
