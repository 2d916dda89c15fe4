// Per-element pointer callbacks, like an event trigger: entries for pointer down, drag and pointer up, each
// with callbacks added from code (a behaviour registers its handlers at start) and bindings from the scene.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace eng {

enum class PointerEventType { PointerDown, Drag, PointerUp };

struct PointerEventEntry {
    using Callback = std::function<void(const PointerEventData&)>;
    PointerEventType eventID = PointerEventType::PointerDown;
    std::vector<Callback> callback; // from code; not copied with the object (they belong to their registrant)
    std::vector<ButtonBinding> bindings; // from the scene file: methods called by name with their argument
};

class PointerEvents : public Component, public PointerHandler {
public:
    std::vector<PointerEventEntry> triggers;

    // Appends an entry for one event with one callback.
    void Add(PointerEventType inType, PointerEventEntry::Callback inCallback);

    void OnPointerDown(const PointerEventData& inData) override { Fire(PointerEventType::PointerDown, inData); }
    void OnDrag(const PointerEventData& inData) override { Fire(PointerEventType::Drag, inData); }
    void OnPointerUp(const PointerEventData& inData) override { Fire(PointerEventType::PointerUp, inData); }

private:
    void Fire(PointerEventType inType, const PointerEventData& inData);
};

// Scene form: {"eventID": "PointerDown" | "Drag" | "PointerUp", "bindings": [click bindings]}.
template <> struct FieldTraits<PointerEventEntry> {
    static bool Read(const Json& inJ, PointerEventEntry& outV, FieldContext& ioCtx);
    static Json Write(const PointerEventEntry& inV);
    static void Copy(const PointerEventEntry& inSrc, PointerEventEntry& outDst, const RemapTable& inRemap);
};

} // namespace eng
