// Handle to a body of a PhysicsWorld. The world checks the generation, so the id
// of a destroyed body reads as invalid there instead of reaching another body.
#pragma once

#include <cstdint>

namespace eng {

struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a body

    // True for the default (empty) id only; whether a body still exists is PhysicsWorld::IsValid.
    bool IsNull() const { return generation == 0; }

    friend bool operator==(const BodyId&, const BodyId&) = default;
};

}  // namespace eng
