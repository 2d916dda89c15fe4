// Handle to a body of a PhysicsWorld. The world checks the generation, so the id of a destroyed
// body reads as invalid there instead of reaching another body. IsNull is true for the default
// (empty) id only; whether a body still exists is PhysicsWorld::IsValid.
#pragma once

#include "platform/base/Pool.h"

namespace eng {

struct BodyTag;
using BodyId = base::Id<BodyTag>;

} // namespace eng
