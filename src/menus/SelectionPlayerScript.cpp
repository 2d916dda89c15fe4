// The selection camera's anchor of one boat, saved at creation and restored when the screen moves on.
#include "menus/SelectionPlayerScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

void SelectionPlayerScript::Awake()
{
    if (eng::Transform* anchor = TrainFrontViewCameraPos.Get())
        _startPos = anchor->localPosition;
}

void SelectionPlayerScript::ResetToOriginalPos()
{
    if (eng::Transform* anchor = TrainFrontViewCameraPos.Get())
        anchor->localPosition = _startPos;
}

void SelectionPlayerScript::setParent(eng::Transform* _parent) { transform()->SetParent(_parent); }

ENG_REFLECT(SelectionPlayerScript, eng::Behaviour)
{
    r.Field("TrainFrontViewCameraPos", &SelectionPlayerScript::TrainFrontViewCameraPos)
        .Field("TrainEngineTarget", &SelectionPlayerScript::TrainEngineTarget)
        .Field("_startPos", &SelectionPlayerScript::_startPos);
    r.Method("ResetToOriginalPos", &SelectionPlayerScript::ResetToOriginalPos);
}
