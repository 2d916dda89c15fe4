// Checked ids of renderer resources: an id of a destroyed resource finds nothing.
#pragma once
#include "platform/base/Pool.h"

namespace eng {

struct MeshTag;
struct TextureTag;
struct RenderTargetTag;

using MeshId = base::Id<MeshTag>;
using TextureId = base::Id<TextureTag>;
using RenderTargetId = base::Id<RenderTargetTag>;

} // namespace eng
