// A pressable UI control bound in the scene file to methods of behaviours, with a string argument.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

#include <string>
#include <vector>

namespace eng {

// One entry of a button's click list: {"target": "/Canvas", "component": "MenuPageHandler", "method": "OnClick", "argument": "BTN_PLAY"}.
struct ButtonBinding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;
};

class Button : public Component {
public:
    std::vector<ButtonBinding> onClick;
    bool interactable = true;

    // Calls every binding in order, as a release of a pointer on the button does.
    void Press();
    void DumpState(nlohmann::json& ioOut) const override;
};

// Calls one binding; a missing target, component or method is logged with inWho (the caller's name).
void CallBinding(const ButtonBinding& inBinding, const std::string& inWho);

template <> struct FieldTraits<ButtonBinding> {
    static bool Read(const Json& inJ, ButtonBinding& outV, FieldContext& ioCtx);
    static Json Write(const ButtonBinding& inV);
    static void Copy(const ButtonBinding& inSrc, ButtonBinding& outDst, const RemapTable& inRemap);
};

} // namespace eng
