// Slide-in on activation: back to rest, then in from defaultValue away on one world axis.
#include "menus/MoveEffectHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/tween/Tweener.h"

// Each activation first cancels any tween left on the panel, then restores the local rest position
// and starts a new slide from there. The rest place is kept in local space but the tween works in
// world space, so it is converted afresh each time.
void MoveEffectHandler::OnEnable()
{
    eng::Tweener* tweens = eng::Tweener::TryGet();
    eng::GameObject* panel = gameObject();
    if (!tweens || !panel)
        return;
    eng::Transform* t = transform();
    if (_InitialPosition == eng::Vec3(0.0f))
        _InitialPosition = t->localPosition;
    tweens->Cancel(panel);
    t->localPosition = _InitialPosition;
    // Read only after the local position is restored; read earlier, a slide cut short would pass
    // its halfway point off as the rest place.
    const eng::Vec3 rest = t->position();
    const double time = moveTime;
    // With rest.y 300 and defaultValue 1000, Up runs from 1300 to 300 and Down from -700 to 300.
    switch (_moveMode) {
    case eMOVE_MODE::Up:
        tweens->MoveY(panel, rest.y, time).SetFrom(rest.y + defaultValue).SetDelay(moveDelay);
        break;
    case eMOVE_MODE::Down:
        tweens->MoveY(panel, rest.y, time).SetFrom(rest.y - defaultValue).SetDelay(moveDelay);
        break;
    case eMOVE_MODE::Left:
        tweens->MoveX(panel, rest.x, time).SetFrom(rest.x - defaultValue).SetDelay(moveDelay);
        break;
    case eMOVE_MODE::Right:
        tweens->MoveX(panel, rest.x, time).SetFrom(rest.x + defaultValue).SetDelay(moveDelay);
        break;
    }
}

ENG_REFLECT(MoveEffectHandler, eng::Behaviour)
{
    r.Field("_moveMode", &MoveEffectHandler::_moveMode)
        .Field("moveTime", &MoveEffectHandler::moveTime)
        .Field("moveDelay", &MoveEffectHandler::moveDelay)
        .Field("defaultValue", &MoveEffectHandler::defaultValue)
        .Field("_InitialPosition", &MoveEffectHandler::_InitialPosition);
}
