// What every settings store backend must do: read defaults, overwrites and type changes, order, tricky keys.
// The SQLite backend runs each case with a close and reopen in between, so it also checks what reaches the file.
#include "StoreTestSupport.h"

#include "platform/store/MemoryStore.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

using eng::Store;
using storetest::LogCatcher;
using storetest::TempFolder;

enum class Backend { Memory, Sqlite };

class StoreContractTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { Open(); }

    void TearDown() override
    {
        mStore.reset();
        EXPECT_TRUE(mLog.lines.empty()) << "unexpected message: " << mLog.lines.front();
    }

    Store& S() { return *mStore; }

    // Memory keeps its values; SQLite closes and reads everything back from the file.
    void Reopen()
    {
        if (GetParam() == Backend::Sqlite) {
            mStore.reset();
            Open();
        }
    }

private:
    void Open()
    {
        if (GetParam() == Backend::Memory) {
            mStore = std::make_unique<eng::MemoryStore>();
            return;
        }
        mStore = eng::SqliteStore::Open(mFolder.Path() / "settings.db", mLog.Fn());
        ASSERT_NE(mStore, nullptr);
    }

    TempFolder mFolder;
    LogCatcher mLog;
    std::unique_ptr<Store> mStore;
};

INSTANTIATE_TEST_SUITE_P(Backends, StoreContractTest, ::testing::Values(Backend::Memory, Backend::Sqlite),
    [](const auto& inInfo) { return inInfo.param == Backend::Memory ? "Memory" : "Sqlite"; });

TEST_P(StoreContractTest, AbsentKeysAndTypeMismatchesReadAsDefaults)
{
    EXPECT_FALSE(S().HasKey("PlayerPref"));
    EXPECT_EQ(S().GetInt("PlayerPref"), 0);
    EXPECT_EQ(S().GetString("TRAINS"), "");
    EXPECT_TRUE(S().Entries().empty());

    S().SetInt("totalCoins", 100);
    S().SetString("TRAINS", "1#0#0#0#0#0#0#0");
    Reopen();
    EXPECT_TRUE(S().HasKey("totalCoins"));
    EXPECT_EQ(S().GetString("totalCoins"), "");
    EXPECT_EQ(S().GetInt("TRAINS"), 0);
    EXPECT_FALSE(S().HasKey("TotalCoins")) << "keys are case-sensitive";
    EXPECT_EQ(S().GetInt("TotalCoins"), 0);
}

// A number typed in as text (an outside edit) still counts; any other text is not a number, and not absent.
TEST_P(StoreContractTest, TextReadsAsAnIntegerOnlyWhenItIsAPlainWholeNumber)
{
    using State = Store::IntState;
    struct Case {
        const char* text;
        State state;
        int value;
    };
    const Case cases[] = {
        {"5000", State::Int, 5000},
        {"-1", State::Int, -1},
        {"0", State::Int, 0},
        {"2147483647", State::Int, INT_MAX},
        {"2147483648", State::NotInt, 0},
        {"abc", State::NotInt, 0},
        {"", State::NotInt, 0},
        {" 5", State::NotInt, 0},
        {"5 ", State::NotInt, 0},
        {"+5", State::NotInt, 0},
        {"0x10", State::NotInt, 0},
        {"1.5", State::NotInt, 0},
        {"1#0#0#0#0#0#0#0", State::NotInt, 0},
    };
    for (const Case& c : cases)
        S().SetString(std::string("k") + c.text, c.text);
    S().SetInt("int", 42);
    Reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Store::IntRead read = S().ReadInt(std::string("k") + c.text);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(S().GetInt(std::string("k") + c.text), c.value);
        EXPECT_EQ(S().GetString(std::string("k") + c.text), c.text) << "the text itself stays";
    }
    EXPECT_EQ(S().ReadInt("int").state, State::Int);
    EXPECT_EQ(S().ReadInt("int").value, 42);
    EXPECT_EQ(S().ReadInt("absent").state, State::Absent);
    EXPECT_EQ(S().ReadInt("absent").value, 0);
}

TEST_P(StoreContractTest, OverwriteTypeChangeAndDeleteReplaceTheStoredValue)
{
    S().SetInt("k", 1);
    S().SetInt("k", 2);
    Reopen();
    EXPECT_EQ(S().GetInt("k"), 2);

    S().SetString("k", "text");
    Reopen();
    EXPECT_EQ(S().GetInt("k"), 0);
    EXPECT_EQ(S().GetString("k"), "text");
    ASSERT_EQ(S().Entries().size(), 1u);
    EXPECT_FALSE(S().Entries()[0].isInt);

    S().SetInt("k", -7);
    S().SetString("gone", "x");
    S().DeleteKey("gone");
    S().DeleteKey("never-there");
    Reopen();
    EXPECT_EQ(S().GetInt("k"), -7);
    EXPECT_EQ(S().GetString("k"), "");
    EXPECT_FALSE(S().HasKey("gone"));
    ASSERT_EQ(S().Entries().size(), 1u);
    EXPECT_TRUE(S().Entries()[0].isInt);
    EXPECT_EQ(S().Entries()[0].intValue, -7);
}

TEST_P(StoreContractTest, FullIntegerRangeRoundTrips)
{
    const int values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 100, INT_MAX - 1, INT_MAX};
    for (int value : values)
        S().SetInt("v" + std::to_string(value), value);
    Reopen();
    for (int value : values)
        EXPECT_EQ(S().GetInt("v" + std::to_string(value)), value);
}

TEST_P(StoreContractTest, EntriesListEveryKeySortedByBytes)
{
    const std::vector<std::string> keys = {"b", "B", "a", "", "ab", "\xc3\xa4", std::string("a\0", 2), "~"};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 2 == 0)
            S().SetInt(keys[i], static_cast<int>(i));
        else
            S().SetString(keys[i], "s" + std::to_string(i));
    }
    Reopen();

    std::vector<std::string> expected = keys;
    std::sort(expected.begin(), expected.end());
    const std::vector<Store::Entry> entries = S().Entries();
    ASSERT_EQ(entries.size(), keys.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i]) << "at " << i;
        const size_t written = std::find(keys.begin(), keys.end(), entries[i].key) - keys.begin();
        EXPECT_EQ(entries[i].isInt, written % 2 == 0);
        if (entries[i].isInt)
            EXPECT_EQ(entries[i].intValue, static_cast<int>(written));
        else
            EXPECT_EQ(entries[i].stringValue, "s" + std::to_string(written));
    }
}

// Keys and values that would break SQL spliced into text, or a store that cuts strings at a zero byte.
TEST_P(StoreContractTest, TrickyKeysAndValuesRoundTrip)
{
    struct Case {
        const char* name;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"empty key", "", "empty-key value"},
        {"single quote", "it's", "'"},
        {"double quote", "say \"hi\"", "\"\""},
        {"injection", "x'); DROP TABLE settings; --", "'); DELETE FROM settings; --"},
        {"parameter marks", "?1 :key @k $k", "?2"},
        {"percent formats", "%s%n%d", "%s%n"},
        {"unicode",
            "\xc3\xbcnic\xc3\xb8"
            "de \xe9\x8d\xb5 \xf0\x9f\x90\x9f",
            "\xf0\x9f\x90\x9f \xe9\xad\x9a"},
        {"zero bytes", std::string("a\0b", 3), std::string("\0\0x", 3)},
        {"newlines", "line1\nline2", "a\r\nb"},
        {"long", std::string(10000, 'k'), std::string(1 << 20, 'v')},
        {"empty value", "empty", ""},
        {"case differs", "IT'S", "upper"},
    };
    for (const Case& c : cases)
        S().SetString(c.key, c.value);
    Reopen();
    ASSERT_EQ(S().Entries().size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_TRUE(S().HasKey(c.key)) << c.name;
        EXPECT_EQ(S().GetString(c.key), c.value) << c.name;
    }

    // The same keys take integers too, and a delete removes exactly its own key.
    for (const Case& c : cases)
        S().SetInt(c.key, static_cast<int>(c.key.size()));
    S().DeleteKey("it's");
    Reopen();
    EXPECT_EQ(S().Entries().size(), std::size(cases) - 1);
    EXPECT_FALSE(S().HasKey("it's"));
    for (const Case& c : cases) {
        if (c.key != "it's") {
            EXPECT_EQ(S().GetInt(c.key), static_cast<int>(c.key.size())) << c.name;
        }
    }
}

TEST_P(StoreContractTest, WriteCountCountsWritesOnly)
{
    EXPECT_EQ(S().WriteCount(), 0u);
    S().SetInt("a", 1);
    S().SetString("b", "x");
    S().DeleteKey("a");
    S().DeleteKey("absent");
    S().HasKey("b");
    S().GetInt("b");
    S().GetString("b");
    S().Entries();
    EXPECT_EQ(S().WriteCount(), 4u);
}

} // namespace
