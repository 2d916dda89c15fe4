// Where a banner sits on the screen and how big it is.
#include "platform/ads/BannerLayout.h"

namespace eng {

const char* ToString(BannerPosition inPosition)
{
    switch (inPosition) {
    case BannerPosition::Top:
        return "Top";
    case BannerPosition::Bottom:
        return "Bottom";
    }
    return "Unknown";
}

const char* ToString(BannerSize inSize)
{
    switch (inSize) {
    case BannerSize::Standard:
        return "Standard";
    }
    return "Unknown";
}

} // namespace eng
