// The id pool's stale ids, report-once per key, and the strict parser's refusals.
#include "platform/base/Parse.h"
#include "platform/base/Pool.h"
#include "platform/base/Report.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Exercises the pool, the reporter and the number parsers through their public calls, each test on
// its own data. The pool tests look up ids and compare addresses after a removal. The report tests
// swap the sink for a lambda that fills a local vector, so they clear the once-keys first and
// install an empty sink before that vector goes away. The parse tests run tables of text, verdict
// and value.
TEST(PoolTest, RemovedIdGoesStaleEvenWhenItsSlotIsReused)
{
    base::Pool<std::string> pool;
    auto a = pool.Add("a");
    ASSERT_TRUE(pool.Remove(a));
    auto b = pool.Add("b");
    EXPECT_EQ(a.index, b.index); // slot reused
    EXPECT_EQ(pool.Get(a), nullptr); // old id finds nothing
    EXPECT_FALSE(pool.Remove(a)); // and cannot remove the new value
    ASSERT_NE(pool.Get(b), nullptr);
    EXPECT_EQ(*pool.Get(b), "b");
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(pool.Get({}), nullptr); // the empty id names nothing
}

TEST(PoolTest, PackRoundTripsAndForEachVisitsLiveOnly)
{
    base::Pool<int> pool;
    auto a = pool.Add(1);
    auto b = pool.Add(2);
    auto c = pool.Add(3);
    pool.Remove(b);
    EXPECT_EQ(base::Id<int>::Unpack(c.Pack()), c);
    std::vector<int> seen;
    pool.ForEach([&](base::Id<int> inId, int& inValue) {
        // Comparing addresses, not values, shows that the callback receives the stored element
        // itself, under the id that finds it.
        EXPECT_EQ(pool.Get(inId), &inValue);
        seen.push_back(inValue);
    });
    // The comparison fixes the order as well: 1 before 3, with the removed 2 skipped.
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    (void)a;
}

TEST(ReportTest, OnceKeyWritesOnceUntilReset)
{
    std::vector<std::string> lines;
    base::SetReportSink([&](const std::string& inLine) { lines.push_back(inLine); });
    base::ResetReportOnce();
    for (int i = 0; i < 3; ++i)
        base::ReportOnce("k", "missing sprite");
    base::ReportOnce("other", "second");
    base::Report("plain");
    base::Report("plain");
    // Six calls leave four lines: three under "k" collapse to one, "other" has a key of its own,
    // and Report without a key writes both times.
    EXPECT_EQ(lines, (std::vector<std::string>{"missing sprite", "second", "plain", "plain"}));
    base::ResetReportOnce();
    base::ReportOnce("k", "again");
    EXPECT_EQ(lines.back(), "again");
    base::SetReportSink({});
}

// With inFail true the macro returns -1 from this function, so 7 is reached only when it is false.
// Both failing calls go through this one macro line, which the once-per-site check depends on.
int FailingLookup(bool inFail)
{
    BASE_FAIL_COND_V(inFail, -1, "lookup failed");
    return 7;
}

TEST(ReportTest, FailCondReturnsTheSafeValueAndLogsOncePerSite)
{
    std::vector<std::string> lines;
    base::SetReportSink([&](const std::string& inLine) { lines.push_back(inLine); });
    base::ResetReportOnce();
    EXPECT_EQ(FailingLookup(false), 7);
    EXPECT_EQ(FailingLookup(true), -1);
    EXPECT_EQ(FailingLookup(true), -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"lookup failed"}));
    base::SetReportSink({});
}

TEST(ParseTest, IntegersAreWholeDecimalAndInRange)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    const Case cases[] = {
        {"5", true, 5},
        {"-3", true, -3},
        {"0", true, 0},
        {"", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"+3", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"3.0", false, 0},
        {"abc", false, 0},
        {"4294968576", true, 4294968576},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        auto got = base::ParseInt(c.text);
        EXPECT_EQ(got.has_value(), c.ok) << '"' << c.text << '"';
        // A failed EXPECT does not stop the loop, so got is tested again before it is
        // dereferenced.
        if (c.ok && got) {
            EXPECT_EQ(*got, c.value) << c.text;
        }
    }
    // 4294968576 is 2^32 + 1280. Cut to 32 bits it would be 1280 and pass, so the refusal shows
    // that the range is applied to the full value.
    EXPECT_FALSE(base::ParseInt("4294968576", 1, std::numeric_limits<int32_t>::max()));
    EXPECT_FALSE(base::ParseInt("0", 1, 10));
    EXPECT_EQ(base::ParseInt("10", 1, 10), 10);
}

TEST(ParseTest, DoublesAreFiniteAndWhole)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // 1e3 is accepted here though ParseInt refuses it. 1e400 is past the largest double, about
    // 1.8e308, and must be refused, not returned as infinity.
    const Case cases[] = {
        {"2", true, 2.0},
        {"-0.5", true, -0.5},
        {"1e3", true, 1000.0},
        {"", false, 0},
        {" 5", false, 0},
        {"+3", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e400", false, 0},
        {"1.5x", false, 0},
    };
    for (const Case& c : cases) {
        auto got = base::ParseDouble(c.text);
        EXPECT_EQ(got.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && got) {
            EXPECT_DOUBLE_EQ(*got, c.value) << c.text;
        }
    }
}

} // namespace
