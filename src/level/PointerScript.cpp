// Facing the first target; targets removed by scene events.
#include "level/PointerScript.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

#include <algorithm>

void PointerScript::Start() { instance = this; }

void PointerScript::Update()
{
    // A target destroyed before it was removed (a fishing spot that was used) is passed over.
    for (const eng::Ref<eng::Transform>& target : _pos)
        if (eng::Transform* t = target.Get()) {
            transform()->LookAt(t->position(), eng::Vec3(0.0f, 1.0f, 0.0f));
            return;
        }
}

void PointerScript::RemovePos(eng::Transform* hitPOS)
{
    auto it
        = std::find_if(_pos.begin(), _pos.end(), [&](const eng::Ref<eng::Transform>& inRef) { return inRef.Get() == hitPOS; });
    if (!hitPOS || it == _pos.end())
        return;
    _pos.erase(it);
    eng::Debug::Log("RemovePos " + hitPOS->gameObject()->name + ", " + std::to_string(_pos.size()) + " left");
}

void PointerScript::RemovePosNamed(const std::string& inPath)
{
    eng::GameObject* o = eng::GameObject::Find(inPath);
    if (!o) {
        eng::Debug::LogError("PointerScript.RemovePos: no active object \"" + inPath + "\"");
        return;
    }
    RemovePos(o->transform());
}

ENG_REFLECT(PointerScript, eng::Behaviour)
{
    r.Field("_pos", &PointerScript::_pos);
    r.Method("RemovePos", &PointerScript::RemovePosNamed);
}
