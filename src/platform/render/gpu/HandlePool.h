// Slot storage behind the renderer's handles; a slot's generation rises on every free so old handles go stale.
#pragma once
#include "platform/render/gpu/RenderIds.h"

#include <vector>

namespace eng {

template <class TValue, class TTag>
class HandlePool
{
public:
	using Handle = RenderHandle<TTag>;

	Handle Add(TValue inValue)
	{
		uint32_t index;
		if (!mFree.empty())
		{
			index = mFree.back();
			mFree.pop_back();
		}
		else
		{
			index = uint32_t(mSlots.size());
			mSlots.push_back({});
		}
		Slot& slot = mSlots[index];
		slot.value = std::move(inValue);
		slot.alive = true;
		return Handle{index, slot.generation};
	}

	TValue* Get(Handle inHandle)
	{
		if (inHandle.IsEmpty() || inHandle.index >= mSlots.size())
			return nullptr;
		Slot& slot = mSlots[inHandle.index];
		return slot.alive && slot.generation == inHandle.generation ? &slot.value : nullptr;
	}

	const TValue* Get(Handle inHandle) const { return const_cast<HandlePool*>(this)->Get(inHandle); }

	// Returns false when the handle was already stale.
	bool Remove(Handle inHandle, TValue* outValue)
	{
		TValue* value = Get(inHandle);
		if (value == nullptr)
			return false;
		Slot& slot = mSlots[inHandle.index];
		if (outValue != nullptr)
			*outValue = std::move(*value);
		slot.value = TValue{};
		slot.alive = false;
		slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
		mFree.push_back(inHandle.index);
		return true;
	}

	template <class TFn>
	void ForEach(TFn&& inFn)
	{
		for (Slot& slot : mSlots)
			if (slot.alive)
				inFn(slot.value);
	}

private:
	struct Slot
	{
		TValue value{};
		uint32_t generation = 1;
		bool alive = false;
	};
	std::vector<Slot> mSlots;
	std::vector<uint32_t> mFree;
};

} // namespace eng
