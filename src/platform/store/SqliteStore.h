// The settings store kept in an SQLite file: every write committed and synced at once, reads served from memory.
#pragma once

#include "platform/store/MemoryStore.h"
#include "platform/store/Store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace eng {

class SqliteStore final : public Store {
public:
    using LogFn = std::function<void(const std::string&)>;

    // Opens (creating folders and file as needed) the store at inFile. A file that is not a readable store
    // (not SQLite, corrupt, a settings table of another shape) is renamed aside to "<file>.broken-<YYYYmmdd-HHMMSS>"
    // (with "-2", "-3"... if that exists), a message naming both paths goes to inLog, and a fresh store is created.
    // Returns nullptr, with a message, when no store can be used at inFile: the folder or a fresh file cannot be
    // created, or the file could not be read for another reason (locked, no permission); a file that may still
    // hold the player's progress is never moved aside for such a reason. Callers then fall back to MemoryStore.
    // An empty inLog writes the messages to stderr.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& inFile, LogFn inLog);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& inKey) const override { return mCache.HasKey(inKey); }
    IntRead ReadInt(const std::string& inKey) const override;
    std::string GetString(const std::string& inKey) const override { return mCache.GetString(inKey); }
    // A write that fails (disk full, file removed) is reported once until a write works again; the value then
    // reads as whatever the file still holds for the key.
    void SetInt(const std::string& inKey, int inValue) override;
    void SetString(const std::string& inKey, const std::string& inValue) override;
    void DeleteKey(const std::string& inKey) override;
    std::vector<Entry> Entries() const override { return mCache.Entries(); }
    uint64_t WriteCount() const override { return mWriteCount; }
    void BeginBatch() override;
    void EndBatch() override;

    const std::filesystem::path& File() const { return mFile; }

    // Appends every write to inFile as it commits, for the kill test: "begin", one "set\tKEY\tVALUE" or
    // "del\tKEY" line per write, then "done" once the file holds them ('%', tab and line breaks in keys and
    // values as %25, %09, %0A, %0D). False, with a message, when the file cannot be opened.
    bool SetTraceFile(const std::filesystem::path& inFile);

private:
    struct Connection; // the open database and its prepared statements
    enum class Query { Upsert, Remove, SelectAll, SelectOne }; // the prepared statements, by use

    SqliteStore(std::filesystem::path inFile, LogFn inLog, std::unique_ptr<Connection> inConnection);

    // One try at opening inFile as a healthy store; on failure outBroken says whether the file itself is bad.
    static std::unique_ptr<SqliteStore> TryOpen(
        const std::filesystem::path& inFile, const LogFn& inLog, std::string& outReason, bool& outBroken);
    int LoadAll(); // fills mCache from the file; returns an SQLite result code
    void CacheColumn(const std::string& inKey, Query inQuery, int inColumn); // from the query's current row
    bool Commit(Query inQuery, const std::string& inKey, int inBindResult); // runs the bound query; reports a failure
    void ReloadKey(const std::string& inKey); // after a failed write: make the cache match the file again
    void ReportFailure(const std::string& inWhat, const std::string& inWhy);
    void Trace(const std::string& inText) const;
    void TraceWrite(const std::string& inLine); // a write's trace line (only while tracing): now, or with its batch's commit

    std::filesystem::path mFile;
    LogFn mLog;
    std::unique_ptr<Connection> mConnection;
    MemoryStore mCache; // the whole store; settings are a few dozen small values
    std::set<std::string, std::less<>> mFractional; // keys holding a real with a fraction, cached as its whole part
    uint64_t mWriteCount = 0;
    bool mWritesFailing = false;

    // The batch in progress: its depth, whether the file's transaction is open, and what it touched.
    int mBatchDepth = 0;
    bool mInTransaction = false;
    bool mBatchFailed = false;
    std::set<std::string, std::less<>> mBatchKeys;
    std::string mBatchTrace;
    int mTraceFd = -1;
};

} // namespace eng
