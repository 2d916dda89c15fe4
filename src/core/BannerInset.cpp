#include "core/BannerInset.h"

#include "core/AppServices.h"
#include "platform/ads/Ads.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/RectTransform.h"

void BannerInset::Start()
{
    if (eng::RectTransform* rect = gameObject()->GetComponent<eng::RectTransform>()) {
        mRestPosition = rect->anchoredPosition;
        mHasRest = true;
    }
}

void BannerInset::LateUpdate()
{
    eng::RectTransform* rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!rect || !mHasRest)
        return;
    const float inset = AppServices::ads ? AppServices::ads->BannerTopInset() : 0.0f;
    rect->anchoredPosition = {mRestPosition.x, mRestPosition.y - inset};
}

ENG_REFLECT(BannerInset, eng::Behaviour) { }
