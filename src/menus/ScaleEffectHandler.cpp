// Grow-in on activation: scale 0 to 1 with the panel's own animation paused meanwhile.
#include "menus/ScaleEffectHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/Tweener.h"

// Stops the panel's animator and any running tween, then grows the panel; the tween's completion
// starts the animator again, so the two do not drive the panel together.
void ScaleEffectHandler::OnEnable()
{
    eng::Debug::Log("In Enable");
    if (eng::Animator* anim = myAnimator.Get())
        anim->set_enabled(false);
    eng::Tweener* tweens = eng::Tweener::TryGet();
    if (!tweens)
        return;
    tweens->Cancel(gameObject());
    // A cancelled growth may have left a partial scale, so full size is set before the new one
    // starts.
    transform()->localScale = eng::Vec3(1.0f);
    // The callback holds this checked reference instead of the handler.
    eng::Ref<eng::Animator> anim = myAnimator;
    tweens->ScaleFrom(gameObject(), eng::Vec3(0.0f), scaleTime).SetDelay(scaleDelay).OnComplete([anim] {
        if (eng::Animator* a = anim.Get())
            a->set_enabled(true);
    });
}

ENG_REFLECT(ScaleEffectHandler, eng::Behaviour)
{
    r.Field("myAnimator", &ScaleEffectHandler::myAnimator)
        .Field("scaleTime", &ScaleEffectHandler::scaleTime)
        .Field("scaleDelay", &ScaleEffectHandler::scaleDelay);
}
