// Pointer-event entries: firing, the scene form and reflection.
#include "platform/ui/PointerEvents.h"

#include "platform/engine/GameObject.h"

namespace eng {

void PointerEvents::Add(PointerEventType inType, PointerEventEntry::Callback inCallback)
{
    PointerEventEntry e;
    e.eventID = inType;
    e.callback.push_back(std::move(inCallback));
    triggers.push_back(std::move(e));
}

void PointerEvents::Fire(PointerEventType inType, const PointerEventData& inData)
{
    if (!IsActiveAndEnabled())
        return;
    // A callback may add entries or destroy the element: call a copy.
    std::vector<PointerEventEntry> entries;
    for (auto& e : triggers)
        if (e.eventID == inType)
            entries.push_back(e);
    std::string who = "PointerEvents " + gameObject()->name;
    for (auto& e : entries) {
        for (auto& cb : e.callback)
            if (cb)
                cb(inData);
        for (auto& b : e.bindings)
            CallBinding(b, who);
    }
}

static const char* cEventNames[] = {"PointerDown", "Drag", "PointerUp"};

bool FieldTraits<PointerEventEntry>::Read(const Json& inJ, PointerEventEntry& outV, FieldContext& ioCtx)
{
    const char* form
        = "a pointer event entry is {\"eventID\": \"PointerDown\" | \"Drag\" | \"PointerUp\", \"bindings\": [click bindings]}";
    if (!inJ.is_object() || !inJ.contains("eventID") || !inJ["eventID"].is_string()) {
        ioCtx.error = form;
        return false;
    }
    for (auto it = inJ.begin(); it != inJ.end(); ++it)
        if (it.key() != "eventID" && it.key() != "bindings") {
            ioCtx.error = "unknown key \"" + it.key() + "\" in a pointer event entry";
            return false;
        }
    std::string id = inJ["eventID"].get<std::string>();
    bool found = false;
    for (int i = 0; i < 3; ++i)
        if (id == cEventNames[i]) {
            outV.eventID = PointerEventType(i);
            found = true;
        }
    if (!found) {
        ioCtx.error = "unknown eventID \"" + id + "\" (PointerDown, Drag or PointerUp)";
        return false;
    }
    outV.callback.clear();
    if (inJ.contains("bindings"))
        return FieldTraits<std::vector<ButtonBinding>>::Read(inJ["bindings"], outV.bindings, ioCtx);
    outV.bindings.clear();
    return true;
}

Json FieldTraits<PointerEventEntry>::Write(const PointerEventEntry& inV)
{
    return Json{
        {"eventID", cEventNames[int(inV.eventID)]}, {"bindings", FieldTraits<std::vector<ButtonBinding>>::Write(inV.bindings)}};
}

void FieldTraits<PointerEventEntry>::Copy(const PointerEventEntry& inSrc, PointerEventEntry& outDst, const RemapTable& inRemap)
{
    outDst.eventID = inSrc.eventID;
    outDst.callback.clear();
    FieldTraits<std::vector<ButtonBinding>>::Copy(inSrc.bindings, outDst.bindings, inRemap);
}

ENG_REFLECT(PointerEvents, eng::Component) { r.Field("triggers", &PointerEvents::triggers); }

} // namespace eng
