// SQLite backend of the settings store: opening with health and layout checks, setting broken files aside, writes.
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr int cBusyTimeoutMs = 250; // another copy of the game holding the file briefly; longer would stall a frame

// The one table. Keys and values only ever reach SQL as bound parameters; a value column without a declared
// type keeps integers as integers and text as text.
constexpr const char* cCreateTable = "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* cUpsert
    = "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* cDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* cSelectOne = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* cSelectAll = "SELECT key, value FROM settings";

// Files SQLite may keep next to a store; they belong to that file and move aside with it.
constexpr const char* cSidecars[] = {"-journal", "-wal", "-shm"};

std::string PathText(const fs::path& inPath)
{
    const std::u8string text = inPath.u8string();
    return std::string(text.begin(), text.end());
}

std::string Quoted(const fs::path& inPath) { return "'" + PathText(inPath) + "'"; }

// Codes that say the file's content is bad, as opposed to the file being unreachable (locked, no permission).
bool IsBrokenFileCode(int inCode)
{
    const int primary = inCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* inDb, int inCode)
{
    if (inCode == SQLITE_READONLY_DBMOVED)
        return "the file was moved or removed while the game had it open";
    return sqlite3_errmsg(inDb);
}

std::string ColumnBytes(sqlite3_stmt* inStatement, int inColumn)
{
    const int type = sqlite3_column_type(inStatement, inColumn);
    const void* data = type == SQLITE_BLOB ? sqlite3_column_blob(inStatement, inColumn)
                                           : static_cast<const void*>(sqlite3_column_text(inStatement, inColumn));
    const int size = sqlite3_column_bytes(inStatement, inColumn);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

// SQLite's check reports span lines; the log takes one line per message.
std::string OneLine(std::string inText)
{
    for (char& c : inText) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return inText;
}

// Runs a statement and gives the first column of its first row ("" when there is no row).
int QueryText(sqlite3* inDb, const char* inSql, std::string& outText)
{
    outText.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(inDb, inSql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            outText = ColumnBytes(statement, 0);
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    return rc;
}

// Our statements need exactly the columns key (the primary key) and value.
int CheckTableShape(sqlite3* inDb, bool& outFits)
{
    outFits = false;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(inDb, "SELECT lower(name), pk FROM pragma_table_info('settings')", -1, &statement, nullptr);
    int columns = 0;
    bool hasKey = false;
    bool hasValue = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string name = ColumnBytes(statement, 0);
        const int pk = sqlite3_column_int(statement, 1);
        ++columns;
        hasKey = hasKey || (name == "key" && pk == 1);
        hasValue = hasValue || (name == "value" && pk == 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        return rc;
    outFits = columns == 2 && hasKey && hasValue;
    return SQLITE_OK;
}

// SQLite's own look at a file that is not a database already deletes or truncates the journals beside it, so
// a file that does not even start like one is caught first. Unreadable files are left for SQLite to report.
bool LacksDatabaseHeader(const fs::path& inFile)
{
    static constexpr char cHeader[] = "SQLite format 3"; // with its terminating zero, the file's first 16 bytes
    std::ifstream file(inFile, std::ios::binary);
    if (!file)
        return false;
    char start[sizeof(cHeader)] = {};
    file.read(start, sizeof(start));
    const auto got = file.gcount();
    return got > 0 && (got < static_cast<std::streamsize>(sizeof(start)) || std::memcmp(start, cHeader, sizeof(cHeader)) != 0);
}

std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& inPath)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(inPath, ec));
}

fs::path WithSuffix(const fs::path& inPath, const std::string& inSuffix)
{
    fs::path result = inPath;
    result += inSuffix;
    return result;
}

// Renames the file (and its sidecars) to a free "<file>.broken-<time>[-N]" name beside it.
bool SetAside(const fs::path& inFile, fs::path& outAside, std::string& outReason)
{
    const fs::path base = WithSuffix(inFile, ".broken-" + Timestamp());
    outAside = base;
    for (int n = 2; Exists(outAside); ++n)
        outAside = WithSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    fs::rename(inFile, outAside, ec);
    if (ec) {
        outReason = ec.message();
        return false;
    }
    // SQLite would play a journal left here back into the fresh store, or delete it: one with content goes
    // along; an empty one means nothing and stays.
    for (const char* suffix : cSidecars) {
        const fs::path sidecar = WithSuffix(inFile, suffix);
        if (Exists(sidecar) && fs::file_size(sidecar, ec) > 0 && !ec)
            fs::rename(sidecar, WithSuffix(outAside, suffix), ec);
    }
    return true;
}

} // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* selectOne = nullptr;
    sqlite3_stmt* selectAll = nullptr;

    sqlite3_stmt* Statement(Query inQuery) const
    {
        switch (inQuery) {
        case Query::Upsert:
            return upsert;
        case Query::Remove:
            return remove;
        case Query::SelectAll:
            return selectAll;
        case Query::SelectOne:
            return selectOne;
        }
        return nullptr;
    }

    ~Connection()
    {
        for (sqlite3_stmt* statement : {upsert, remove, selectOne, selectAll})
            sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    int Prepare()
    {
        const std::pair<const char*, sqlite3_stmt**> all[]
            = {{cUpsert, &upsert}, {cDelete, &remove}, {cSelectOne, &selectOne}, {cSelectAll, &selectAll}};
        for (const auto& [sql, statement] : all) {
            const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }
};

SqliteStore::SqliteStore(fs::path inFile, LogFn inLog, std::unique_ptr<Connection> inConnection)
    : mFile(std::move(inFile))
    , mLog(std::move(inLog))
    , mConnection(std::move(inConnection))
{
}

SqliteStore::~SqliteStore()
{
    if (mTraceFd >= 0)
        ::close(mTraceFd);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& inFile, LogFn inLog)
{
    LogFn log = inLog ? std::move(inLog) : LogFn([](const std::string& inLine) { std::fprintf(stderr, "%s\n", inLine.c_str()); });

    if (inFile.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(inFile.parent_path(), ec);
        if (ec) {
            log("Settings store: cannot create the folder " + Quoted(inFile.parent_path()) + " (" + ec.message()
                + "); settings will not be saved");
            return nullptr;
        }
    }

    std::string reason;
    bool broken = false;
    if (auto store = TryOpen(inFile, log, reason, broken))
        return store;
    if (!broken) {
        log("Settings store: cannot use " + Quoted(inFile) + " (" + reason
            + "); the file is left as it is and settings will not be saved");
        return nullptr;
    }

    fs::path aside;
    const std::string brokenReason = reason;
    if (!SetAside(inFile, aside, reason)) {
        log("Settings store: " + Quoted(inFile) + " is not a readable settings store (" + brokenReason
            + ") and cannot be moved to " + Quoted(aside) + " (" + reason
            + "); the file is left as it is and settings will not be saved");
        return nullptr;
    }
    log("Settings store: " + Quoted(inFile) + " is not a readable settings store (" + brokenReason + "); kept it as "
        + Quoted(aside) + " and started a fresh store");

    auto store = TryOpen(inFile, log, reason, broken);
    if (!store)
        log("Settings store: cannot create a fresh store at " + Quoted(inFile) + " (" + reason + "); settings will not be saved");
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::TryOpen(
    const fs::path& inFile, const LogFn& inLog, std::string& outReason, bool& outBroken)
{
    outBroken = false;
    // A pipe or device in the file's place would block the first read forever, or never hold a store.
    std::error_code ec;
    const fs::file_status status = fs::status(inFile, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        outReason = "it is not a regular file";
        return nullptr;
    }
    // A link to nothing would have SQLite create its target wherever the link points.
    if (!fs::exists(status) && fs::is_symlink(fs::symlink_status(inFile, ec))) {
        outReason = "it is a link to a file that does not exist";
        return nullptr;
    }
    if (LacksDatabaseHeader(inFile)) {
        outBroken = true;
        outReason = "it is not an SQLite file";
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(PathText(inFile).c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3* db = connection->db;
    auto fail = [&](int inCode, const std::string& inWhat) -> std::unique_ptr<SqliteStore> {
        outBroken = IsBrokenFileCode(inCode);
        outReason = inWhat + ": " + (db ? ErrorText(db, inCode) : std::string(sqlite3_errstr(inCode)));
        return nullptr;
    };
    if (rc != SQLITE_OK)
        return fail(rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, cBusyTimeoutMs);

    // Rollback journal in TRUNCATE mode with synchronous=FULL: a write commits by a synced truncation of the
    // journal, so once Set returns the value survives a killed process and a power loss (DELETE mode would also
    // need the folder synced; WAL keeps writing without an error into a store removed under us). Reads never
    // touch the file, so a run that only reads leaves it byte for byte as it was. A few writes per level do
    // not need WAL's speed. fullfsync only matters on macOS, where a plain fsync does not reach the disk.
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode=TRUNCATE", mode);
    if (rc != SQLITE_OK)
        return fail(rc, "reading the file");
    if (mode != "truncate")
        inLog("Settings store: " + Quoted(inFile) + " stays in journal mode '" + mode + "'");
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA fullfsync=ON", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "setting up");

    std::string health;
    rc = QueryText(db, "PRAGMA quick_check(1)", health);
    if (rc != SQLITE_OK)
        return fail(rc, "checking the file");
    if (health != "ok") {
        outBroken = true;
        outReason = "check of the file failed: " + OneLine(health);
        return nullptr;
    }

    std::string tableType;
    rc = QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE", tableType);
    if (rc != SQLITE_OK)
        return fail(rc, "reading the layout");
    if (tableType.empty()) {
        // Only a new (or empty) file gets the table, so opening an existing store writes nothing.
        rc = sqlite3_exec(db, cCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc, "creating the settings table");
    } else {
        bool fits = false;
        if (tableType == "table") {
            rc = CheckTableShape(db, fits);
            if (rc != SQLITE_OK)
                return fail(rc, "reading the layout");
        }
        if (!fits) {
            outBroken = true;
            outReason = "its 'settings' " + tableType + " has a layout this game cannot use";
            return nullptr;
        }
    }

    rc = connection->Prepare();
    if (rc != SQLITE_OK)
        return fail(rc, "preparing statements");

    std::unique_ptr<SqliteStore> store(new SqliteStore(inFile, inLog, std::move(connection)));
    rc = store->LoadAll();
    if (rc != SQLITE_OK)
        return fail(rc, "reading the settings");
    if (sqlite3_db_readonly(db, "main") == 1)
        inLog("Settings store: " + Quoted(inFile) + " can only be read; changes will not be saved");
    return store;
}

int SqliteStore::LoadAll()
{
    sqlite3_stmt* statement = mConnection->selectAll;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        CacheColumn(ColumnBytes(statement, 0), Query::SelectAll, 1);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Values this game never writes (other types, integers beyond 32 bits) come only from outside edits of the file.
// Each is kept, read as near as it can be, and reported; none reads as absent, so none looks like a fresh install.
void SqliteStore::CacheColumn(const std::string& inKey, Query inQuery, int inColumn)
{
    sqlite3_stmt* inStatement = mConnection->Statement(inQuery);
    auto toInt = [&](sqlite3_int64 inValue) {
        if (inValue >= INT_MIN && inValue <= INT_MAX)
            return static_cast<int>(inValue);
        mLog("Settings store: key '" + inKey + "' in " + Quoted(mFile)
            + " holds an integer beyond 32 bits; reading the nearest one");
        return inValue < 0 ? INT_MIN : INT_MAX;
    };
    mFractional.erase(inKey);
    switch (sqlite3_column_type(inStatement, inColumn)) {
    case SQLITE_INTEGER:
        mCache.SetInt(inKey, toInt(sqlite3_column_int64(inStatement, inColumn)));
        break;
    case SQLITE_FLOAT: {
        mLog("Settings store: key '" + inKey + "' in " + Quoted(mFile) + " holds a real number; reading it as an integer");
        const double real = sqlite3_column_double(inStatement, inColumn);
        if (real != std::trunc(real))
            mFractional.insert(inKey);
        mCache.SetInt(inKey, toInt(sqlite3_column_int64(inStatement, inColumn)));
        break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        mCache.SetString(inKey, ColumnBytes(inStatement, inColumn));
        break;
    default:
        mLog("Settings store: key '" + inKey + "' in " + Quoted(mFile) + " holds no value; reading it as empty");
        mCache.SetString(inKey, std::string());
        break;
    }
}

Store::IntRead SqliteStore::ReadInt(const std::string& inKey) const
{
    IntRead read = mCache.ReadInt(inKey);
    if (read.state == IntState::Int && mFractional.count(inKey))
        read.state = IntState::NotInt;
    return read;
}

namespace {

int BindKey(sqlite3_stmt* ioStatement, const std::string& inKey)
{
    return sqlite3_bind_text64(ioStatement, 1, inKey.data(), inKey.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Keeps each traced write on one line with its fields apart.
std::string TraceText(const std::string& inText)
{
    std::string out;
    for (const char c : inText) {
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '\t':
            out += "%09";
            break;
        case '\n':
            out += "%0A";
            break;
        case '\r':
            out += "%0D";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void SqliteStore::SetInt(const std::string& inKey, int inValue)
{
    ++mWriteCount;
    sqlite3_stmt* statement = mConnection->upsert;
    int rc = BindKey(statement, inKey);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(statement, 2, inValue);
    if (mTraceFd >= 0)
        TraceWrite("set\t" + TraceText(inKey) + "\t" + std::to_string(inValue) + "\n");
    if (Commit(Query::Upsert, inKey, rc)) {
        mCache.SetInt(inKey, inValue);
        mFractional.erase(inKey);
    }
}

void SqliteStore::SetString(const std::string& inKey, const std::string& inValue)
{
    ++mWriteCount;
    sqlite3_stmt* statement = mConnection->upsert;
    int rc = BindKey(statement, inKey);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(statement, 2, inValue.data(), inValue.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (mTraceFd >= 0)
        TraceWrite("set\t" + TraceText(inKey) + "\t" + TraceText(inValue) + "\n");
    if (Commit(Query::Upsert, inKey, rc)) {
        mCache.SetString(inKey, inValue);
        mFractional.erase(inKey);
    }
}

void SqliteStore::DeleteKey(const std::string& inKey)
{
    ++mWriteCount;
    sqlite3_stmt* statement = mConnection->remove;
    if (mTraceFd >= 0)
        TraceWrite("del\t" + TraceText(inKey) + "\n");
    if (Commit(Query::Remove, inKey, BindKey(statement, inKey))) {
        mCache.DeleteKey(inKey);
        mFractional.erase(inKey);
    }
}

bool SqliteStore::Commit(Query inQuery, const std::string& inKey, int inBindResult)
{
    sqlite3_stmt* ioStatement = mConnection->Statement(inQuery);
    sqlite3* db = mConnection->db;
    const int rc = inBindResult == SQLITE_OK ? sqlite3_step(ioStatement) : inBindResult;
    const std::string why = rc == SQLITE_DONE ? std::string() : ErrorText(db, rc);
    sqlite3_reset(ioStatement);
    sqlite3_clear_bindings(ioStatement);

    if (mInTransaction) {
        // Reaches the file with the batch's commit; a failure fails the whole batch there.
        mBatchKeys.insert(inKey);
        if (rc == SQLITE_DONE)
            return true;
        mBatchFailed = true;
        ReportFailure("key '" + inKey + "'", why);
        return false;
    }
    if (rc == SQLITE_DONE) {
        Trace("done\n");
        if (mWritesFailing) {
            mWritesFailing = false;
            mLog("Settings store: saving to " + Quoted(mFile) + " works again");
        }
        return true;
    }
    Trace("fail\n");
    ReportFailure("key '" + inKey + "'", why);
    ReloadKey(inKey);
    return false;
}

// One message per run of failures: a full disk would otherwise repeat it on every coin.
void SqliteStore::ReportFailure(const std::string& inWhat, const std::string& inWhy)
{
    if (mWritesFailing)
        return;
    mWritesFailing = true;
    mLog("Settings store: could not save " + inWhat + " to " + Quoted(mFile) + " (" + inWhy
        + "); further failures are not reported until a save works again");
}

void SqliteStore::BeginBatch()
{
    if (mBatchDepth++ > 0)
        return;
    mBatchFailed = false;
    mBatchKeys.clear();
    mBatchTrace.clear();
    // IMMEDIATE takes the write lock now, so the commit cannot find the file busy after the writes were made.
    const int rc = sqlite3_exec(mConnection->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    mInTransaction = rc == SQLITE_OK;
    if (!mInTransaction)
        ReportFailure("a group of keys together", ErrorText(mConnection->db, rc) + "; saving them one by one");
}

void SqliteStore::EndBatch()
{
    if (mBatchDepth == 0 || --mBatchDepth > 0 || !mInTransaction)
        return;
    mInTransaction = false;
    sqlite3* db = mConnection->db;
    if (!mBatchFailed) {
        Trace("begin\n" + mBatchTrace);
        const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            Trace("done\n");
            if (mWritesFailing) {
                mWritesFailing = false;
                mLog("Settings store: saving to " + Quoted(mFile) + " works again");
            }
            return;
        }
        Trace("fail\n");
        ReportFailure("a group of keys together", ErrorText(db, rc));
    }
    // Nothing of a failed batch stays: the file goes back to before it, and the cache follows the file.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    for (const std::string& key : mBatchKeys)
        ReloadKey(key);
}

bool SqliteStore::SetTraceFile(const fs::path& inFile)
{
    if (mTraceFd >= 0)
        ::close(mTraceFd);
    mTraceFd = ::open(PathText(inFile).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (mTraceFd < 0) {
        mLog("Settings store: cannot write the trace file " + Quoted(inFile) + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

void SqliteStore::Trace(const std::string& inText) const
{
    if (mTraceFd < 0 || inText.empty())
        return;
    // One write per piece, so a kill leaves whole pieces; a short write is finished, a failed one dropped.
    size_t done = 0;
    while (done < inText.size()) {
        const ssize_t n = ::write(mTraceFd, inText.data() + done, inText.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void SqliteStore::TraceWrite(const std::string& inLine)
{
    if (mInTransaction)
        mBatchTrace += inLine;
    else
        Trace("begin\n" + inLine);
}

void SqliteStore::ReloadKey(const std::string& inKey)
{
    sqlite3_stmt* statement = mConnection->selectOne;
    if (BindKey(statement, inKey) == SQLITE_OK) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            CacheColumn(inKey, Query::SelectOne, 0);
        else if (rc == SQLITE_DONE) {
            mCache.DeleteKey(inKey);
            mFractional.erase(inKey);
        }
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace eng
