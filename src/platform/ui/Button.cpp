// A pressable UI control: presses call its click bindings; bindings read from and written to scene files.
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"

namespace eng {

void CallBinding(const ButtonBinding& inBinding, const std::string& inWho)
{
    GameObject* o = inBinding.target.Get();
    if (!o) {
        Debug::LogError(inWho + ": click target is gone");
        return;
    }
    const ClassInfo* info = ClassRegistry::Find(inBinding.component);
    Component* target = nullptr;
    for (auto& c : o->Components())
        if (info && c->GetClassInfo().IsA(*info) && !c->IsDestroyPending()) {
            target = c.get();
            break;
        }
    if (!target) {
        Debug::LogError(inWho + ": " + o->Path() + " has no " + inBinding.component);
        return;
    }
    std::string error;
    if (!CallMethod(*target, inBinding.method, inBinding.argument, &error))
        Debug::LogError(inWho + ": " + error);
}

void Button::Press()
{
    if (!interactable || !IsActiveAndEnabled())
        return;
    // A handler may change this list (or destroy the button): call a copy.
    std::vector<ButtonBinding> bindings = onClick;
    std::string who = "Button " + gameObject()->name;
    for (auto& b : bindings)
        CallBinding(b, who);
}

void Button::DumpState(nlohmann::json& ioOut) const
{
    if (!ioOut.contains("visible"))
        ioOut["visible"] = IsActiveAndEnabled();
}

bool FieldTraits<ButtonBinding>::Read(const Json& inJ, ButtonBinding& outV, FieldContext& ioCtx)
{
    if (!inJ.is_object() || !inJ.contains("target") || !inJ.contains("component") || !inJ.contains("method")) {
        ioCtx.error = "a click binding is {\"target\": path, \"component\": class, \"method\": name, \"argument\": text}";
        return false;
    }
    for (auto it = inJ.begin(); it != inJ.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument") {
            ioCtx.error = "unknown key \"" + it.key() + "\" in a click binding";
            return false;
        }
    if (!FieldTraits<Ref<GameObject>>::Read(inJ["target"], outV.target, ioCtx))
        return false;
    if (!FieldTraits<std::string>::Read(inJ["component"], outV.component, ioCtx)
        || !FieldTraits<std::string>::Read(inJ["method"], outV.method, ioCtx))
        return false;
    const ClassInfo* info = ClassRegistry::Find(outV.component);
    if (!info) {
        ioCtx.error = "no component class \"" + outV.component + "\"";
        return false;
    }
    if (!info->FindMethod(outV.method)) {
        ioCtx.error = "class " + outV.component + " has no method \"" + outV.method + "\"";
        return false;
    }
    if (inJ.contains("argument") && !FieldTraits<std::string>::Read(inJ["argument"], outV.argument, ioCtx))
        return false;
    return true;
}

Json FieldTraits<ButtonBinding>::Write(const ButtonBinding& inV)
{
    return Json{{"target", FieldTraits<Ref<GameObject>>::Write(inV.target)}, {"component", inV.component}, {"method", inV.method},
        {"argument", inV.argument}};
}

void FieldTraits<ButtonBinding>::Copy(const ButtonBinding& inSrc, ButtonBinding& outDst, const RemapTable& inRemap)
{
    outDst = inSrc;
    FieldTraits<Ref<GameObject>>::Copy(inSrc.target, outDst.target, inRemap);
}

ENG_REFLECT(Button, eng::Component)
{
    r.Field("onClick", &Button::onClick).Field("interactable", &Button::interactable);
    r.Method("Press", &Button::Press);
}

} // namespace eng
