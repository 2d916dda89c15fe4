// The SQLite store's file: creation, durability against a killed process, broken files set aside, a read-only
// run writing nothing, and writes that fail at run time.
#include "StoreTestSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::SqliteStore;
using storetest::LogCatcher;
using storetest::ReadBytes;
using storetest::TempFolder;
using storetest::WriteBytes;

bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

// Runs SQL on the file with SQLite directly, as another tool editing it would.
void RawExec(const fs::path& inFile, const char* inSql)
{
    // ASSERT_* leaves the enclosing function with a bare return, so this helper must return void.
    // It ends the helper alone: the calling test carries on after a failed open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(inFile.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // On failure SQLite allocates the message itself, so it is released with sqlite3_free. On
    // success the pointer stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, inSql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

bool EndsWith(const std::string& inText, const std::string& inEnd)
{
    // The size test must come first. With a shorter text the unsigned subtraction would wrap to a
    // huge position and compare would throw std::out_of_range.
    return inText.size() >= inEnd.size() && inText.compare(inText.size() - inEnd.size(), inEnd.size(), inEnd) == 0;
}

// Stores set aside in the folder (their journals not counted).
std::vector<fs::path> AsideFiles(const fs::path& inFolder)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(inFolder)) {
        const std::string name = entry.path().filename().string();
        // A journal set aside carries the store's new name plus its suffix, so it contains
        // ".broken-" too and would be counted as a second store without the suffix tests.
        if (Contains(name, ".broken-") && !EndsWith(name, "-journal") && !EndsWith(name, "-wal"))
            found.push_back(entry.path());
    }
    // directory_iterator gives entries in no specified order, so sorting makes the result
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    // Each call opens a separate store on the same file and sends its messages to the same log.
    // The result is null when the store could not be opened.
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(file, log.Fn()); }

    // Runs inWrites on the store in a child process that is killed with SIGKILL at their end (or wherever
    // inWrites kills it first), as a player's game would be: nothing gets the chance to close the store.
    void WriteInAKilledProcess(const std::function<void(SqliteStore&)>& inWrites)
    {
        // The child opens its own store because an SQLite connection must not be carried across a
        // fork. Callers therefore close theirs before calling this.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto store = SqliteStore::Open(file, [](const std::string&) {});
            // _exit skips destructors, exit handlers and the test framework's own reporting, which
            // belong to the parent. A failed expectation inside the child would not reach the
            // parent either, so the child reports trouble through its exit code.
            if (!store)
                _exit(3);
            inWrites(*store);
            kill(getpid(), SIGKILL);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit through _exit fails this check, and the raw status tells which one it was. On
        // Linux the code sits in the second byte, so _exit(3) shows as 768 and _exit(5) as 1280.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    }

    // The folder must be declared before the file path, whose initializer uses it.
    TempFolder folder;
    fs::path file = folder.Path() / "settings.db";
    LogCatcher log;
};

TEST_F(SqliteStoreTest, CreatesMissingFoldersAndTheFile)
{
    const fs::path nested = folder.Path() / "a" / "b" / "settings.db";
    {
        // The inner scope closes this store, so the second Open below has to get the value from
        // the file.
        auto store = SqliteStore::Open(nested, log.Fn());
        ASSERT_NE(store, nullptr);
        store->SetInt("privacy", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    auto store = SqliteStore::Open(nested, log.Fn());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("privacy"), 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, ZeroByteFileIsANewStore)
{
    // SQLite takes an empty file for a new database. The store must do the same, without a message
    // and without setting the file aside.
    WriteBytes(file, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    store->SetString("TRAINS", "1#0");
    store.reset();
    // The temporary store lives until the end of the full expression, so it is closed again before
    // the next line.
    EXPECT_EQ(Open()->GetString("TRAINS"), "1#0");
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_TRUE(log.lines.empty());
}

// A killed process never closes the store: whatever Set returned for must already be on disk.
TEST_F(SqliteStoreTest, EveryWriteSurvivesAKilledProcess)
{
    constexpr int cKeys = 40;
    WriteInAKilledProcess([&](SqliteStore& store) {
        // Even numbers become integer keys and odd ones strings. The integers cover both signs: i
        // = 2 gives 15838 - 100000 = -84162, and i = 38 gives 300922 - 100000 = 200922.
        for (int i = 0; i < cKeys; ++i) {
            if (i % 2 == 0)
                store.SetInt("int" + std::to_string(i), i * 7919 - 100000);
            else
                store.SetString("str" + std::to_string(i), "value " + std::to_string(i));
        }
        // Writing a string over an integer key must replace the entry, not add a second one. The
        // entry count checked after the kill depends on this.
        store.SetString("int0", "changed type");
        store.DeleteKey("str1");
    });

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("int0"), "changed type");
    EXPECT_FALSE(store->HasKey("str1"));
    // Keys 0 and 1 were changed after the loop in the child and are checked separately above.
    for (int i = 2; i < cKeys; ++i) {
        if (i % 2 == 0)
            EXPECT_EQ(store->GetInt("int" + std::to_string(i)), i * 7919 - 100000) << i;
        else
            EXPECT_EQ(store->GetString("str" + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
    // Of 40 keys written, "int0" was replaced in place and "str1" deleted, which leaves 39.
    EXPECT_EQ(store->Entries().size(), static_cast<size_t>(cKeys - 1));
    EXPECT_TRUE(log.lines.empty());
}

// The file size limit stands in for a full disk: the kernel refuses to grow the file.
class FileSizeLimit {
public:
    // By default SIGXFSZ kills the process, so it is ignored before the limit drops, and a write
    // past the limit then fails with an error instead. Lowering just the soft limit lets the
    // process raise it again without privileges. The limit covers files written by the whole
    // process, so it should be held briefly.
    explicit FileSizeLimit(rlim_t inBytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = inBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restoring twice is harmless because the saved values do not change. The destructor matters
    // when a failed ASSERT leaves the test before Lift is called.
    ~FileSizeLimit() { Lift(); }
    void Lift()
    {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedHandler);
    }

private:
    rlimit mSaved{};
    void (*mSavedHandler)(int) = SIG_DFL;
};

// A batch reaches the file whole or not at all; only the outermost end commits it.
TEST_F(SqliteStoreTest, BatchSurvivesAKilledProcessWholeOrNotAtAll)
{
    // The three moments at which the child dies, in the order the code reaches them. The last has
    // no kill in the lambda: the helper kills the child once the lambda has returned and both
    // batches have ended.
    enum class KillAt { InsideInnerBatch, AfterInnerEnd, AfterOuterEnd };
    const struct {
        const char* what;
        KillAt at;
        int expectCoins;
        const char* expectTrains;
    } cases[] = {
        {"killed inside both batches", KillAt::InsideInnerBatch, 5000, "1#0#0"},
        {"killed after the inner end only", KillAt::AfterInnerEnd, 5000, "1#0#0"},
        {"killed after the outer end", KillAt::AfterOuterEnd, 2000, "1#0#1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file. The journal must go as well, because SQLite could apply
        // a leftover one to the new file of the same name. Removing a file that is not there is no
        // error.
        fs::remove(file);
        fs::remove(file.string() + "-journal");
        {
            // These are the values expected back when the batch is lost. The scope closes the
            // store before the fork.
            auto store = Open();
            ASSERT_NE(store, nullptr);
            store->SetInt("totalCoins", 5000);
            store->SetString("TRAINS", "1#0#0");
        }
        WriteInAKilledProcess([&](SqliteStore& store) {
            // A batch ends in its destructor. SIGKILL runs no destructors, so a kill inside the
            // scope leaves the batch open, as a crash would.
            eng::Store::Batch outer(&store);
            store.SetInt("totalCoins", 2000);
            {
                eng::Store::Batch inner(&store);
                store.SetString("TRAINS", "1#0#1");
                if (store.GetInt("totalCoins") != 2000 || store.GetString("TRAINS") != "1#0#1")
                    _exit(5); // reads inside a batch see its writes
                if (c.at == KillAt::InsideInnerBatch)
                    kill(getpid(), SIGKILL);
            }
            if (c.at == KillAt::AfterInnerEnd)
                kill(getpid(), SIGKILL);
        });
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("totalCoins"), c.expectCoins);
        EXPECT_EQ(store->GetString("TRAINS"), c.expectTrains);
    }
}

// One write of a batch failing undoes the whole batch, in the file and in what reads give.
TEST_F(SqliteStoreTest, FailedWriteInABatchUndoesTheWholeBatch)
{
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("totalCoins", 5000);
    store->SetString("TRAINS", "1#0#0");
    {
        // With the limit at the present size, existing pages can still be rewritten but the file
        // cannot grow. The 100000-character string needs new pages, so it cannot be saved.
        FileSizeLimit limit(fs::file_size(file));
        {
            // The batch has to end while the limit still holds. Were the limit lifted first, the
            // commit could succeed and nothing would be undone.
            eng::Store::Batch batch(store.get());
            store->SetInt("totalCoins", 2000);
            store->SetString("TRAINS", std::string(100000, '1'));
        }
        limit.Lift();
    }
    // One message stands for the whole batch, though two writes were lost.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(store->GetInt("totalCoins"), 5000) << "the price goes back with the boat that could not be saved";
    EXPECT_EQ(store->GetString("TRAINS"), "1#0#0");

    store->SetInt("totalCoins", 4000);
    EXPECT_TRUE(Contains(log.lines.back(), "works again")) << log.lines.back();
    // The old store is closed before the next one opens. A plain assignment would open the new
    // store while the old one still had the file.
    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("totalCoins"), 4000);
    EXPECT_EQ(store->GetString("TRAINS"), "1#0#0");
}

// The kill test reads the trace: every write before it is tried, "done" once the file holds it.
TEST_F(SqliteStoreTest, TraceNamesEveryWriteAndItsCommit)
{
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const fs::path trace = folder.Path() / "trace.txt";
    ASSERT_TRUE(store->SetTraceFile(trace));
    store->SetInt("totalCoins", 7);
    {
        // The batch shows as one begin and one done around its three writes, while the single
        // SetInt before it gets a pair of its own.
        eng::Store::Batch batch(store.get());
        store->SetString("TRAINS", "1#1");
        store->SetString("odd\tkey", "line\nbreak 100%");
        store->DeleteKey("gone");
    }
    // Tabs separate the fields and line ends close the records, so both are escaped inside keys
    // and values, as %09 and %0A. The percent sign becomes %25 to keep the escapes unambiguous.
    // Deleting a key that does not exist is traced too. The store is still open here, so the text
    // must already have reached the file.
    EXPECT_EQ(ReadBytes(trace),
        "begin\nset\ttotalCoins\t7\ndone\n"
        "begin\nset\tTRAINS\t1#1\nset\todd%09key\tline%0Abreak 100%25\ndel\tgone\ndone\n");

    // The folder is not created for a trace file, unlike for the store itself. The call returns
    // false and logs the reason.
    EXPECT_FALSE(store->SetTraceFile(folder.Path() / "no-such-folder" / "trace.txt"));
    EXPECT_TRUE(Contains(log.lines.back(), "trace file")) << log.lines.back();
}

TEST_F(SqliteStoreTest, RunThatOnlyReadsLeavesTheFileUnchanged)
{
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("PlayerPref", -1);
        store->SetInt("totalCoins", 100);
        store->SetString("TRAINS", "1#0#0#0#0#0#0#0");
    }
    const std::string before = ReadBytes(file);
    // Bytes and time are taken after the writing store has closed. The time catches a rewrite that
    // leaves identical bytes.
    const auto timeBefore = fs::last_write_time(file);
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("PlayerPref"), -1);
        EXPECT_EQ(store->GetString("TRAINS"), "1#0#0#0#0#0#0#0");
        // Asking for a missing key must not create it, which the entry count below confirms.
        EXPECT_FALSE(store->HasKey("videoCount"));
        EXPECT_EQ(store->Entries().size(), 3u);
        // The count belongs to the store object, not the file: the three writes of the earlier
        // store are not in it.
        EXPECT_EQ(store->WriteCount(), 0u);
    }
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(fs::last_write_time(file), timeBefore);
    EXPECT_TRUE(log.lines.empty());
}

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make; // writes the bad file
};

std::string RandomBytes(size_t inSize)
{
    // The fixed seed makes every run use the same bytes, so a failure can be repeated. Calls of
    // different lengths share the same beginning.
    std::mt19937 random(1234);
    std::string bytes(inSize, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// The cases go from files that are no database at all, through valid databases whose "settings"
// has the wrong shape, to a real store with damaged contents. In the header case the length 16 is
// given explicitly so that the closing zero byte, part of SQLite's header, is kept.
const BrokenCase cBrokenCases[] = {
    {"RandomBytes", [](const fs::path& inFile) { WriteBytes(inFile, RandomBytes(8192)); }},
    {"TextFile", [](const fs::path& inFile) { WriteBytes(inFile, "totalCoins=100\nTRAINS=1#0#0\n"); }},
    {"SqliteHeaderThenNoise",
        [](const fs::path& inFile) { WriteBytes(inFile, std::string("SQLite format 3\0", 16) + RandomBytes(8192)); }},
    {"SettingsTableOfAnotherShape",
        [](const fs::path& inFile) {
            RawExec(inFile, "CREATE TABLE settings(id INTEGER PRIMARY KEY, name TEXT, amount INTEGER)");
        }},
    {"SettingsIsAView", [](const fs::path& inFile) { RawExec(inFile, "CREATE VIEW settings AS SELECT 1 AS key, 2 AS value"); }},
    {"DamagedPages",
        [](const fs::path& inFile) {
            // A real store with many pages, then everything after the first page overwritten.
            SqliteStore::Open(inFile, nullptr);
            // The Open above has already created the settings table and closed the store. The 200
            // rows of 200 characters add over 40000 bytes, enough to pass the 8-page minimum of
            // 32768 checked below.
            RawExec(inFile,
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                "INSERT INTO settings SELECT 'key' || i, printf('%.200c', 'x') FROM n");
            std::string bytes = ReadBytes(inFile);
            ASSERT_GT(bytes.size(), 8 * 4096u);
            const std::string noise = RandomBytes(bytes.size());
            // The first 4096 bytes stay, so the file still begins like a real store and the damage
            // lies further in. The size does not change, because as many bytes are put in as are
            // taken out.
            bytes.replace(4096, bytes.size() - 4096, noise, 0, bytes.size() - 4096);
            WriteBytes(inFile, bytes);
        }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BrokenCase& inCase, std::ostream* outStream) { *outStream << inCase.name; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<BrokenCase> { };

// The case names become part of the test names, so they must be unique and use just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFileTest, ::testing::ValuesIn(cBrokenCases), [](const auto& inInfo) { return inInfo.param.name; });

TEST_P(BrokenFileTest, IsKeptAsideWithAMessageAndAFreshStoreWorks)
{
    GetParam().make(file);
    // Read before the store opens, since opening moves the file away and puts a new one in its
    // place.
    const std::string original = ReadBytes(file);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("totalCoins", 100);

    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The file is kept byte for byte, with no attempt to repair it.
    EXPECT_EQ(ReadBytes(aside[0]), original);
    EXPECT_TRUE(Contains(aside[0].filename().string(), "settings.db.broken-"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(Contains(log.lines[0], "\n")) << log.lines[0];
    EXPECT_TRUE(Contains(log.lines[0], "'" + file.string() + "'")) << log.lines[0];
    EXPECT_TRUE(Contains(log.lines[0], "'" + aside[0].string() + "'")) << log.lines[0];

    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("totalCoins"), 100);
    // The fresh store must be accepted on the next open: a second message would mean it had been
    // taken for broken as well.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SqliteStoreTest, BrokenFilesInTheSameSecondGetTheirOwnAsideNames)
{
    WriteBytes(file, "first broken file");
    // The returned store is dropped at once, which closes it, so the next line can overwrite the
    // fresh file with the second broken one.
    Open();
    WriteBytes(file, "second broken file");
    Open();
    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The order of the names need not be the order in which the files were set aside, so the
    // contents are compared sorted. Had both got the same name, one would have replaced the other
    // and the count above would be 1.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
    EXPECT_EQ(log.lines.size(), 2u);
}

// SQLite deletes or truncates the journals of a file it cannot read; they hold data of the broken file.
TEST_F(SqliteStoreTest, JournalsOfABrokenFileGoAsideWithIt)
{
    WriteBytes(file, "not a store");
    const std::string journalBytes = RandomBytes(1024);
    for (const char* suffix : {"-journal", "-wal"})
        WriteBytes(file.string() + suffix, journalBytes);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    // This write makes SQLite use the original file names again, so it also shows that the
    // journals kept aside are not touched by later work.
    store->SetInt("totalCoins", 100);
    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // Each journal takes the full new name of its store plus its own suffix, the pairing by which
    // SQLite finds a journal.
    for (const char* suffix : {"-journal", "-wal"})
        EXPECT_EQ(ReadBytes(aside[0].string() + suffix), journalBytes) << suffix;
    store.reset();
    EXPECT_EQ(Open()->GetInt("totalCoins"), 100);
    EXPECT_EQ(log.lines.size(), 1u);
}

// A store that is merely busy or unreachable still holds the player's progress: it must not be set aside.
TEST_F(SqliteStoreTest, StoreLockedByAnotherProgramIsLeftAlone)
{
    Open()->SetInt("totalCoins", 555);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // sqlite3_open alone takes no lock. BEGIN EXCLUSIVE takes it at once, which keeps other
    // connections from using the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], file.string())) << log.lines[0];

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    // Once the lock is gone the same file opens with its value intact, so the failed attempt cost
    // nothing.
    EXPECT_EQ(Open()->GetInt("totalCoins"), 555);
}

TEST_F(SqliteStoreTest, UnusablePathsGiveNoStoreAndAMessage)
{
    const fs::path aFolder = folder.Path() / "taken";
    fs::create_directory(aFolder);
    EXPECT_EQ(SqliteStore::Open(aFolder, log.Fn()), nullptr);
    EXPECT_TRUE(fs::is_directory(aFolder));

    // A regular file standing where a parent folder is needed makes creating that folder
    // impossible.
    WriteBytes(folder.Path() / "plain-file", "x");
    EXPECT_EQ(SqliteStore::Open(folder.Path() / "plain-file" / "settings.db", log.Fn()), nullptr);
    EXPECT_EQ(ReadBytes(folder.Path() / "plain-file"), "x");

    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(Contains(log.lines[0], aFolder.string())) << log.lines[0];
    EXPECT_TRUE(Contains(log.lines[1], "plain-file")) << log.lines[1];
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

// A pipe where the file should be (a user's mistake, a tool's leftover) must not stall the start-up.
TEST_F(SqliteStoreTest, PipeInTheFilesPlaceIsLeftAloneWithoutWaiting)
{
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // Opening a pipe for reading can block until a writer appears, so it runs on its own thread.
    // The async policy is needed: a deferred task would not start until waited for, and wait_for
    // would not report ready.
    auto opened = std::async(std::launch::async, [this] { return Open() != nullptr; });
    // The reader has to be released before the test fails, because the destructor of a future from
    // std::async waits for its task and would hang the whole run. O_RDWR opens a pipe on Linux
    // without waiting for another side.
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked reader go: a writer appears and leaves, so it reads an empty file.
        int fd = ::open(file.c_str(), O_RDWR);
        if (fd >= 0)
            ::close(fd);
        opened.wait();
        FAIL() << "opening the store waited on the pipe";
    }
    EXPECT_FALSE(opened.get());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], "not a regular file")) << log.lines[0];
    std::error_code ec;
    // symlink_status looks at the entry itself without opening it, so this check cannot block on
    // the pipe.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file, ec))) << "left as it is";
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

TEST_F(SqliteStoreTest, LinkToAMissingFileIsLeftAloneAndNothingIsCreatedWhereItPoints)
{
    const fs::path elsewhere = folder.Path() / "elsewhere" / "target.db";
    // The target's folder exists, so SQLite could create the file by following the link. Without
    // the folder, the checks below would pass for the wrong reason.
    fs::create_directories(elsewhere.parent_path());
    fs::create_symlink(elsewhere, file);
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], "link to a file that does not exist")) << log.lines[0];
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing made where the link points";
    EXPECT_TRUE(fs::is_symlink(file)) << "left as it is";
    // An empty folder also rules out a journal left beside the target.
    EXPECT_TRUE(fs::is_empty(elsewhere.parent_path()));
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

// Edits by other tools: values this game never writes still read safely.
TEST_F(SqliteStoreTest, OddValuesFromOutsideEditsReadSafely)
{
    // Opening the store creates the settings table that the raw INSERT needs.
    Open()->SetInt("placeholder", 0);
    RawExec(file,
        "INSERT INTO settings VALUES('big', 9999999999), ('small', -9999999999), ('real', 2.75), ('null', NULL), "
        "('blob', x'610062')");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // Numbers outside the range of int are clamped to its nearest end, not wrapped: 9999999999
    // becomes 2147483647.
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    EXPECT_EQ(store->GetInt("small"), INT_MIN);
    EXPECT_EQ(store->GetInt("real"), 2);
    // Kept as an empty value: reading it as absent would make it look like a fresh install.
    EXPECT_TRUE(store->HasKey("null"));
    EXPECT_EQ(store->GetString("null"), "");
    // The blob bytes 61 00 62 are read as text with the zero byte kept. The explicit length is
    // needed, as a string built from the literal alone would stop after "a".
    EXPECT_EQ(store->GetString("blob"), std::string("a\0b", 3));
    // The blob reads as a string without a message, and reading "null" through both HasKey and
    // GetString adds just one.
    EXPECT_EQ(log.lines.size(), 4u) << "big, small, real and null are each reported";
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

// What an integer read makes of each type a file may hold: a whole number, or a value that is none, which
// first-run logic must not take for an absent key.
TEST_F(SqliteStoreTest, IntegerReadsTellAbsentFromNotAWholeNumber)
{
    using State = eng::Store::IntState;
    struct Case {
        const char* key;
        const char* sql; // the stored value as SQL
        State state;
        int value;
    };
    // The state tells whether the stored value is a whole number, whatever its type: 5000.0,
    // '5000' and the blob x'35', the character 5, all count. The value is still filled in for the
    // others, cut toward zero for fractions, so -2.75 gives -2, and 0 for unreadable text or NULL.
    // Text must be the number alone: a leading space disqualifies it.
    const Case cases[] = {
        {"integer", "-1", State::Int, -1},
        {"real without a fraction", "5000.0", State::Int, 5000},
        {"real with a fraction", "0.5", State::NotInt, 0},
        {"negative real with a fraction", "-2.75", State::NotInt, -2},
        {"text of a whole number", "'5000'", State::Int, 5000},
        {"other text", "'abc'", State::NotInt, 0},
        {"text with a space", "' 5'", State::NotInt, 0},
        {"empty text", "''", State::NotInt, 0},
        {"blob", "x'35'", State::Int, 5},
        {"null", "NULL", State::NotInt, 0},
    };
    Open()->SetInt("placeholder", 0);
    for (const Case& c : cases)
        RawExec(file, ("INSERT INTO settings VALUES('" + std::string(c.key) + "', " + c.sql + ")").c_str());
    auto store = Open();
    ASSERT_NE(store, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->HasKey(c.key));
        // ReadInt and GetInt must agree on the value. The state is what separates a real 0 from
        // one given for want of a number.
        const eng::Store::IntRead read = store->ReadInt(c.key);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(store->GetInt(c.key), c.value);
    }
    EXPECT_EQ(store->ReadInt("absent").state, State::Absent);
    // Written by the game, the key is a plain integer again.
    store->SetInt("real with a fraction", 7);
    EXPECT_EQ(store->ReadInt("real with a fraction").state, State::Int);
    // The first store is still open here, so the second one sees the value because it was
    // committed and no lock was left behind.
    EXPECT_EQ(Open()->ReadInt("real with a fraction").value, 7);
}

TEST_F(SqliteStoreTest, WritesAfterTheFileWasRemovedAreReportedOnce)
{
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("totalCoins", 100);
    // On POSIX systems a file can be removed while it is open, so the store keeps its connection
    // although the path is gone.
    fs::remove(file);
    fs::remove(file.string() + "-journal");

    store->SetString("totalCoins", "SECRET-VALUE");
    store->SetInt("videoCount", 3);
    store->DeleteKey("totalCoins");

    // Three writes fail but just the first is reported, naming its key and the file.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(Contains(log.lines[0], "'totalCoins'")) << log.lines[0];
    EXPECT_TRUE(Contains(log.lines[0], file.string())) << log.lines[0];
    EXPECT_FALSE(Contains(log.lines[0], "SECRET")) << "values are never logged";
    // What reads give is what the store really holds.
    EXPECT_EQ(store->GetInt("totalCoins"), 100);
    EXPECT_FALSE(store->HasKey("videoCount"));
    // Failed writes count too: one that succeeded and three that did not.
    EXPECT_EQ(store->WriteCount(), 4u);
}

TEST_F(SqliteStoreTest, FullDiskIsReportedOnceAndSavingResumesAfterwards)
{
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetString("TRAINS", "1#0#0#0#0#0#0#0");
    store->SetInt("totalCoins", 100);
    {
        FileSizeLimit limit(fs::file_size(file));
        store->SetString("TRAINS", std::string(100000, '1'));
        // The second failure in a row adds no message, which the count below checks.
        store->SetString("big", std::string(100000, '2'));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(Contains(log.lines[0], "'TRAINS'")) << log.lines[0];
        // Reads give the last saved value while saving fails, not the one that was refused.
        EXPECT_EQ(store->GetString("TRAINS"), "1#0#0#0#0#0#0#0");
        EXPECT_FALSE(store->HasKey("big"));
        limit.Lift();
    }
    // The first write to succeed after a failure logs the recovery, so the log shows both ends of
    // the trouble.
    store->SetInt("totalCoins", 150);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(Contains(log.lines[1], "works again")) << log.lines[1];

    store.reset();
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("TRAINS"), "1#0#0#0#0#0#0#0");
    EXPECT_EQ(store->GetInt("totalCoins"), 150);
    EXPECT_FALSE(store->HasKey("big"));
    // Reopening adds no message: the failed writes left the file readable as a normal store.
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
