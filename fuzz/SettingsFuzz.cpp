// Fuzz target: the settings store reading values it did not write. The input is either a whole store file
// (it starts like an SQLite file) or rows "key<TAB>kind<TAB>value" with kind i, r, t, b or n (integer, real,
// text, blob, null) put into a store's table; the store opens it, serves every key, takes a write and reopens.
#include "FuzzTarget.h"

#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path sDir;

void Check(bool inHolds, const char* inWhat)
{
    if (!inHolds) {
        std::fprintf(stderr, "settings fuzz: %s\n", inWhat);
        std::abort();
    }
}

// The table as the store makes it; rows of any type, as an outside edit could leave them.
bool WriteRows(const fs::path& inFile, std::string_view inText)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(inFile.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", -1, &insert, nullptr);
    while (!inText.empty() && insert) {
        size_t end = inText.find('\n');
        std::string_view line = inText.substr(0, end);
        inText = end == std::string_view::npos ? std::string_view() : inText.substr(end + 1);
        size_t tab1 = line.find('\t');
        size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab2 != tab1 + 2)
            continue;
        std::string_view key = line.substr(0, tab1);
        std::string value(line.substr(tab2 + 1));
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        switch (line[tab1 + 1]) {
        case 'i':
            sqlite3_bind_int64(insert, 2, std::strtoll(value.c_str(), nullptr, 10));
            break;
        case 'r':
            sqlite3_bind_double(insert, 2, std::strtod(value.c_str(), nullptr));
            break;
        case 't':
            sqlite3_bind_text(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        case 'b':
            sqlite3_bind_blob(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 2);
            break;
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return sqlite3_close(db) == SQLITE_OK;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sDir = FuzzScratchPath("settings");
    std::atexit([] {
        std::error_code e;
        fs::remove_all(sDir, e);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    std::error_code ec;
    fs::remove_all(sDir, ec);
    fs::create_directories(sDir, ec);
    const fs::path file = sDir / "settings.db";
    const std::string_view input(reinterpret_cast<const char*>(inData), inSize);
    static constexpr std::string_view cMagic("SQLite format 3\0", 16);
    if (input.substr(0, cMagic.size()) == cMagic) {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        Check(f && std::fwrite(inData, 1, inSize, f) == inSize && std::fclose(f) == 0, "cannot write the store file");
    } else if (!WriteRows(file, input)) {
        return 0;
    }

    std::vector<std::string> log;
    auto store = eng::SqliteStore::Open(file, [&](const std::string& inLine) { log.push_back(inLine); });
    if (!store) {
        Check(!log.empty(), "a store that cannot be used says why");
        return 0;
    }
    const std::vector<eng::Store::Entry> entries = store->Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const eng::Store::Entry& e = entries[i];
        Check(i == 0 || entries[i - 1].key < e.key, "entries are sorted by key, each once");
        Check(store->HasKey(e.key), "every entry's key is present");
        Check(e.isInt ? store->GetInt(e.key) == e.intValue : store->GetString(e.key) == e.stringValue,
            "reads agree with the entries");
    }

    // A write after odd values takes, and the next launch reads it back.
    const size_t failuresBefore = log.size();
    store->SetInt("totalCoins", 5000);
    store->SetString("TRAINS", "1,0,0");
    const bool written = log.size() == failuresBefore;
    if (written) {
        Check(store->GetInt("totalCoins") == 5000 && store->GetString("TRAINS") == "1,0,0", "a write reads back at once");
        store.reset();
        auto again = eng::SqliteStore::Open(file, [](const std::string&) {});
        Check(again && again->GetInt("totalCoins") == 5000 && again->GetString("TRAINS") == "1,0,0", "a write survives a reopen");
    }
    return 0;
}
