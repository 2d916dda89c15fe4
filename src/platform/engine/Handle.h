// Generation-checked handles: every engine object gets a slot; a handle to a removed object reads as empty.
#pragma once

#include "platform/base/Pool.h"

#include <cstddef>

namespace eng {

class Object;

using Handle = base::Id<Object>;

// Process-wide table of live objects. Main thread only.
class HandleTable {
public:
    static Handle Add(Object* inObject);
    static void Remove(Handle inHandle);
    static Object* Resolve(Handle inHandle);
    static size_t LiveCount();
};

} // namespace eng
