// In-memory settings store.
#include "platform/store/MemoryStore.h"

#include "platform/base/Parse.h"

#include <climits>

namespace eng {

// Holds settings in an ordered map whose values are tagged as integer or text. Setters replace the
// whole entry, so a key may change type; SqliteStore serves its reads from one of these.
bool MemoryStore::HasKey(const std::string& inKey) const { return mValues.find(inKey) != mValues.end(); }

Store::IntRead MemoryStore::ReadInt(const std::string& inKey) const
{
    auto it = mValues.find(inKey);
    if (it == mValues.end())
        return {};
    if (it->second.isInt)
        return {IntState::Int, it->second.intValue};
    // The int bounds are passed so that the cast below cannot lose digits.
    if (auto n = base::ParseInt(it->second.stringValue, INT_MIN, INT_MAX))
        return {IntState::Int, int(*n)};
    return {IntState::NotInt, 0};
}

std::string MemoryStore::GetString(const std::string& inKey) const
{
    auto it = mValues.find(inKey);
    // An integer entry gives the same empty string as an absent key; HasKey tells them apart.
    return it != mValues.end() && !it->second.isInt ? it->second.stringValue : std::string();
}

void MemoryStore::SetInt(const std::string& inKey, int inValue)
{
    ++mWriteCount;
    mValues[inKey] = Value{true, inValue, {}};
}

void MemoryStore::SetString(const std::string& inKey, const std::string& inValue)
{
    ++mWriteCount;
    mValues[inKey] = Value{false, 0, inValue};
}

void MemoryStore::DeleteKey(const std::string& inKey)
{
    // Counts calls, not changes: deleting an absent key still adds one.
    ++mWriteCount;
    mValues.erase(inKey);
}

std::vector<Store::Entry> MemoryStore::Entries() const
{
    std::vector<Entry> entries;
    entries.reserve(mValues.size());
    for (const auto& [key, value] : mValues)
        entries.push_back(Entry{key, value.isInt, value.intValue, value.stringValue});
    return entries;
}

} // namespace eng
