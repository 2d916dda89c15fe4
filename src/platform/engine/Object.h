// Base of everything the engine tracks (objects and components), and Ref<T>, the safe reference to one.
#pragma once

#include "platform/engine/Handle.h"

#include <cstddef>
#include <type_traits>

namespace eng {

class Object {
public:
    Object()
        : mHandle(HandleTable::Add(this))
    {
    }
    virtual ~Object() { HandleTable::Remove(mHandle); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return mHandle; }

private:
    Handle mHandle;
};

// A reference that reads as empty once its target has been destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* inTarget)
        : mHandle(inTarget ? static_cast<const Object*>(inTarget)->GetHandle() : Handle{})
    {
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& inOther)
        : Ref(inOther.Get())
    {
    }

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(mHandle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& inOther) const { return Get() == inOther.Get(); }
    bool operator==(const T* inOther) const { return Get() == inOther; }
    Handle GetHandle() const { return mHandle; }
    void Reset() { mHandle = {}; }

private:
    Handle mHandle;
};

} // namespace eng
