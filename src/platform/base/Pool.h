// Slot-and-generation pool: the one place ids with generations are handed out. A slot's generation rises on
// every removal, so an id kept past its value's removal finds nothing. Generation 0 never names a live slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace base {

template <class TTag> struct Id {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: empty

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const Id&) const = default;

    // One integer for places that store ids opaquely (the physics user pointer, a dump).
    uint64_t Pack() const { return (uint64_t(generation) << 32) | index; }
    static Id Unpack(uint64_t inPacked) { return Id{uint32_t(inPacked & 0xffffffffu), uint32_t(inPacked >> 32)}; }
};

template <class TValue, class TTag = TValue> class Pool {
public:
    using IdType = Id<TTag>;

    IdType Add(TValue inValue)
    {
        uint32_t index;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = uint32_t(mSlots.size());
            mSlots.emplace_back();
        }
        Slot& slot = mSlots[index];
        slot.value = std::move(inValue);
        slot.alive = true;
        ++mLive;
        return IdType{index, slot.generation};
    }

    TValue* Get(IdType inId)
    {
        if (inId.IsNull() || inId.index >= mSlots.size())
            return nullptr;
        Slot& slot = mSlots[inId.index];
        return slot.alive && slot.generation == inId.generation ? &slot.value : nullptr;
    }
    const TValue* Get(IdType inId) const { return const_cast<Pool*>(this)->Get(inId); }
    bool Contains(IdType inId) const { return Get(inId) != nullptr; }

    // Moves the value out into outValue (when given). Returns false when the id was already stale.
    bool Remove(IdType inId, TValue* outValue = nullptr)
    {
        TValue* value = Get(inId);
        if (value == nullptr)
            return false;
        Slot& slot = mSlots[inId.index];
        if (outValue != nullptr)
            *outValue = std::move(*value);
        slot.value = TValue{};
        slot.alive = false;
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        mFree.push_back(inId.index);
        --mLive;
        return true;
    }

    // Visits live values in slot order. The visitor must not add or remove.
    template <class TFn> void ForEach(TFn&& inFn)
    {
        for (uint32_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].alive)
                inFn(IdType{i, mSlots[i].generation}, mSlots[i].value);
    }

    size_t Size() const { return mLive; }

private:
    struct Slot {
        TValue value{};
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
    size_t mLive = 0;
};

} // namespace base
