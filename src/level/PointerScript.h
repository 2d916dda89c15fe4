// A pointer arrow that faces the first of its targets.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

#include <string>
#include <vector>

class PointerScript : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Transform>> _pos; // the targets, in order
    static inline eng::Ref<PointerScript> instance; // set when it starts

    void Start() override;
    void Update() override;

    // Removes the first occurrence of hitPOS (nothing when it is not there).
    void RemovePos(eng::Transform* hitPOS);
    // The same for scene bindings, by the target's scene path or name.
    void RemovePosNamed(const std::string& inPath);
};
