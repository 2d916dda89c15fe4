// Fade on activation: the mode's start opacity, then linearly to fadeAmount.
#include "menus/FadeEffectHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Image.h"

void FadeEffectHandler::OnEnable()
{
    if (eng::Tweener* tweens = eng::Tweener::TryGet())
        tweens->Cancel(gameObject());
    SetToDefaultValue();
    RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(StartOpacity()); }

void FadeEffectHandler::RequestToFadeFrom(float _fd_time, float _fd_delay, float _fd_Amount)
{
    eng::Tweener* tweens = eng::Tweener::TryGet();
    if (!tweens)
        return;
    eng::Ref<FadeEffectHandler> self = this;
    tweens
        ->Value(gameObject(), StartOpacity(), _fd_Amount, _fd_time,
            [self](float v) {
                if (FadeEffectHandler* h = self.Get())
                    h->OnUpdateProcess(v);
            })
        .SetDelay(_fd_delay)
        .SetEase(eng::Ease::Linear);
}

void FadeEffectHandler::OnUpdateProcess(float _value)
{
    if (eng::Image* image = gameObject()->GetComponent<eng::Image>())
        image->color.a = _value;
}

ENG_REFLECT(FadeEffectHandler, eng::Behaviour)
{
    r.Field("_fademode", &FadeEffectHandler::_fademode)
        .Field("fadeAmount", &FadeEffectHandler::fadeAmount)
        .Field("fadeTime", &FadeEffectHandler::fadeTime)
        .Field("fadeDelay", &FadeEffectHandler::fadeDelay);
    r.Method("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue);
}
