// A settings store that lives only in memory: for tests, and the fallback when no store file can be used.
#pragma once

#include "platform/store/Store.h"

#include <functional>
#include <map>

namespace eng {

class MemoryStore final : public Store {
public:
    bool HasKey(const std::string& inKey) const override;
    IntRead ReadInt(const std::string& inKey) const override;
    std::string GetString(const std::string& inKey) const override;
    void SetInt(const std::string& inKey, int inValue) override;
    void SetString(const std::string& inKey, const std::string& inValue) override;
    void DeleteKey(const std::string& inKey) override;
    std::vector<Entry> Entries() const override;
    uint64_t WriteCount() const override { return mWriteCount; }

private:
    struct Value {
        bool isInt = true;
        int intValue = 0;
        std::string stringValue;
    };

    std::map<std::string, Value, std::less<>> mValues; // ordered, so Entries needs no sort
    uint64_t mWriteCount = 0;
};

} // namespace eng
