// The settings store as the game sees it: integer and string values under case-sensitive text keys.
// This folder is bg_store: this interface, the in-memory store (MemoryStore.h, also the cache and the
// fallback) and the SQLite file store (SqliteStore.h), whose library stays in its .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Reads of an absent key (or of a key holding the other type) give 0 or "", which first-run logic relies on.
// A text that is a plain whole number reads as that number, so a value typed in by hand as '5000' still counts.
class Store {
public:
    // What an integer read found: no key, a whole number, or a value that is none (other text, an empty
    // value, a real number with a fraction). First-run logic must not take the last for "never written":
    // it is the player's progress in a form the game did not expect, and is kept.
    enum class IntState { Absent, Int, NotInt };
    struct IntRead {
        IntState state = IntState::Absent;
        int value = 0; // what GetInt gives: the number, or 0 (a real: its whole part)
    };

    struct Entry {
        std::string key;
        bool isInt = true;
        int intValue = 0;
        std::string stringValue;
    };

    virtual ~Store() = default;

    virtual bool HasKey(const std::string& inKey) const = 0;
    virtual IntRead ReadInt(const std::string& inKey) const = 0;
    int GetInt(const std::string& inKey) const { return ReadInt(inKey).value; } // 0 when absent or not a number
    virtual std::string GetString(const std::string& inKey) const = 0; // "" when absent or when the key holds an int
    virtual void SetInt(const std::string& inKey, int inValue) = 0; // replaces any value (and type) under the key
    virtual void SetString(const std::string& inKey, const std::string& inValue) = 0;
    virtual void DeleteKey(const std::string& inKey) = 0;
    virtual std::vector<Entry> Entries() const = 0; // every key, sorted by key (byte order)
    virtual uint64_t WriteCount() const = 0; // Set and Delete calls made through this object, failed ones included

    // Writes between BeginBatch and the matching EndBatch reach the file together or not at all, so a killed
    // process never keeps half of a change that spans keys (a purchase's coins without its boat). Batches nest;
    // the outermost EndBatch commits. Reads inside a batch see its writes. Use Batch rather than the pair.
    virtual void BeginBatch() { }
    virtual void EndBatch() { }

    class Batch {
    public:
        explicit Batch(Store* inStore)
            : mStore(inStore)
        {
            if (mStore)
                mStore->BeginBatch();
        }
        ~Batch()
        {
            if (mStore)
                mStore->EndBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store* mStore;
    };
};

} // namespace eng
