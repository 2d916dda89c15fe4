// The process-wide pool behind Handle.
#include "platform/engine/Handle.h"

#include <cassert>

namespace eng {

namespace {
base::Pool<Object*, Object>& Table()
{
    static base::Pool<Object*, Object> sTable;
    return sTable;
}
} // namespace

Handle HandleTable::Add(Object* inObject) { return Table().Add(inObject); }

void HandleTable::Remove(Handle inHandle)
{
    [[maybe_unused]] bool removed = Table().Remove(inHandle);
    assert(removed && "removing a stale handle");
}

Object* HandleTable::Resolve(Handle inHandle)
{
    Object** object = Table().Get(inHandle);
    return object != nullptr ? *object : nullptr;
}

size_t HandleTable::LiveCount() { return Table().Size(); }

} // namespace eng
