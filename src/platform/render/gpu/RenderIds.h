// Checked handles to renderer resources: a handle to a destroyed resource finds nothing.
#pragma once
#include <cstdint>

namespace eng {

template <class TTag>
struct RenderHandle
{
	uint32_t index = 0;
	uint32_t generation = 0; // 0 means empty

	bool IsEmpty() const { return generation == 0; }
	explicit operator bool() const { return !IsEmpty(); }
	friend bool operator==(const RenderHandle&, const RenderHandle&) = default;
};

struct MeshTag;
struct TextureTag;
struct RenderTargetTag;

using MeshId = RenderHandle<MeshTag>;
using TextureId = RenderHandle<TextureTag>;
using RenderTargetId = RenderHandle<RenderTargetTag>;

} // namespace eng
