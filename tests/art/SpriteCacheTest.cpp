// The pictures' cache: a second start reads what the first drew, pixel for pixel; a damaged, cut-off, forged or
// unreadable cache is never trusted (the pictures are drawn again and the file replaced), and a cache that
// cannot be written costs only a line in the log.
#include "art/SpriteCache.h"

#include "platform/base/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace art {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Calls CachedSprites on a folder of the test's own and compares the result with pictures drawn
// directly by BuildSprites. The tests save a good cache, spoil its bytes or block its path, then
// call again and look at the pixels, the fromCache flag and the lines caught by the report sink.
// ReadCache and WriteCache move raw bytes, past the checks of the cache itself. SetUp leaves the
// folder missing, so the first save has to create it.
class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path()
            / ("boatgame-sprite-cache-" + std::to_string(getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        base::ResetReportOnce();
        base::SetReportSink([this](const std::string& inLine) { reports.push_back(inLine); });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, which is destroyed after the test, so a later
        // report must not reach it.
        base::SetReportSink({});
        fs::remove_all(dir);
    }
    static const std::vector<Sprite>& Drawn()
    {
        // Drawn once per process on first use and only read afterwards, so the tests can share it.
        static const std::vector<Sprite> sprites = BuildSprites();
        return sprites;
    }
    static void ExpectSame(const std::vector<Sprite>& inSprites)
    {
        // Ends this helper on a mismatch, before the loop can index past the drawn list. The
        // calling test itself goes on.
        ASSERT_EQ(inSprites.size(), Drawn().size());
        for (size_t i = 0; i < inSprites.size(); ++i) {
            EXPECT_EQ(inSprites[i].name, Drawn()[i].name);
            EXPECT_EQ(inSprites[i].width, Drawn()[i].width);
            EXPECT_EQ(inSprites[i].height, Drawn()[i].height);
            EXPECT_TRUE(inSprites[i].rgba == Drawn()[i].rgba) << inSprites[i].name;
        }
    }
    Bytes ReadCache() const
    {
        // A file that cannot be opened gives empty bytes rather than a failure.
        std::ifstream in(SpriteCacheFile(dir), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteCache(const Bytes& inBytes) const
    {
        std::ofstream out(SpriteCacheFile(dir), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(inBytes.data()), std::streamsize(inBytes.size()));
        ASSERT_TRUE(out.good());
    }

    fs::path dir;
    std::vector<std::string> reports;
};

// The checksum of a forged file made right again, so the checks behind it are what must catch the lie.
void Reseal(Bytes& ioBytes)
{
    // The start value, the order of xor and multiply and the multiplier must match the checksum in
    // the cache, or forged files would be stopped there and never reach the later checks.
    uint64_t h = 1469598103934665603ull;
    // Leaves out the last eight bytes, where the checksum goes: of 100 bytes, 0 to 91 are summed
    // and 92 to 99 written. Adding 8 to i avoids the wrap that size() - 8 would give on a shorter
    // file.
    for (size_t i = 0; i + 8 < ioBytes.size(); ++i)
        h = (h ^ ioBytes[i]) * 1099511628211ull;
    // Lowest byte first.
    for (int i = 0; i < 8; ++i)
        ioBytes[ioBytes.size() - 8 + size_t(i)] = uint8_t(h >> (8 * i));
}

TEST_F(SpriteCacheTest, ASecondStartReadsWhatTheFirstDrew)
{
    ASSERT_FALSE(SpriteBuildKey().empty()) << "the library carries no build id";
    // Starts as the opposite of what is expected, so a call that leaves the flag alone fails the
    // check.
    bool fromCache = true;
    ExpectSame(CachedSprites(dir, &fromCache));
    EXPECT_FALSE(fromCache);
    ASSERT_TRUE(fs::exists(SpriteCacheFile(dir)));
    ExpectSame(CachedSprites(dir, &fromCache));
    EXPECT_TRUE(fromCache);
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(reports.empty()) << reports.front();
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path(), SpriteCacheFile(dir)) << "no temporary file is left behind";

    ExpectSame(CachedSprites({}, &fromCache));
    EXPECT_FALSE(fromCache) << "no folder, no cache";
}

TEST_F(SpriteCacheTest, ADamagedCacheIsDrawnAgainAndReplaced)
{
    CachedSprites(dir);
    const Bytes good = ReadCache();
    ASSERT_GT(good.size(), 64u);
    // The offset of the first picture's width: magic, key length and key, count, name length and name.
    const size_t key = 8 + 4 + SpriteBuildKey().size();
    // key is the offset just past the build key, where the count begins. With a 20-byte key and a
    // 5-letter name, key is 32 and width is 32 + 4 + 4 + 5 = 45.
    const size_t width = key + 4 + 4 + Drawn()[0].name.size();
    const struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        bool reported;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, true},
        {"cut off in the pixels", [](Bytes& b) { b.resize(b.size() / 2); }, true},
        {"last byte missing", [](Bytes& b) { b.pop_back(); }, true},
        {"a byte more", [](Bytes& b) { b.push_back(0); }, true},
        {"one pixel changed", [](Bytes& b) { b[b.size() - 100] ^= 0x40; }, true},
        {"another format", [](Bytes& b) { b[7] = '9'; }, true},
        {"another build's",
            [&](Bytes& b) {
                // Byte 12 is the first of the build key, after 8 bytes of magic and 4 of length. A
                // cache from another build is merely stale, not damaged, so it is replaced without
                // a report.
                b[12] ^= 1;
                Reseal(b);
            },
            false},
        {"a width past the end",
            [&](Bytes& b) {
                // The fourth byte is the highest of the width, so it becomes at least 0x7f000000,
                // about 2.1 billion.
                b[width + 3] = 0x7f;
                Reseal(b);
            },
            true},
        {"a huge count",
            [&](Bytes& b) {
                b[key + 3] = 0xff;
                Reseal(b);
            },
            true},
        {"pixels cut off and resealed",
            [](Bytes& b) {
                // Takes 100 bytes from just before the checksum and keeps its eight bytes, which
                // Reseal then overwrites.
                b.erase(b.end() - 108, b.end() - 8);
                Reseal(b);
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy, so damage does not add up from one to the next.
        Bytes bad = good;
        c.damage(bad);
        WriteCache(bad);
        reports.clear();
        // Without this, a report already made in an earlier case could be held back and the count
        // below would be too low.
        base::ResetReportOnce();
        bool fromCache = true;
        ExpectSame(CachedSprites(dir, &fromCache));
        EXPECT_FALSE(fromCache);
        EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
        // Comparing whole files also requires that drawing and saving give the same bytes each
        // time.
        EXPECT_TRUE(ReadCache() == good) << "the file is replaced by a whole copy";
    }
}

TEST_F(SpriteCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheDrawing)
{
    // A file where the cache folder should be, and a folder where the cache file should be.
    fs::create_directories(dir);
    // A plain file cannot hold a cache file, so saving fails. Nothing was there to read, and a
    // missing cache is no cause for a report, which leaves just the one about writing.
    std::ofstream(dir / "blocked") << "x";
    bool fromCache = true;
    ExpectSame(CachedSprites(dir / "blocked", &fromCache));
    EXPECT_FALSE(fromCache);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot keep the pictures"), std::string::npos) << reports[0];

    // Makes a folder at the very path of the cache file, so something exists there but can be
    // neither read as a cache nor replaced by one.
    fs::create_directories(SpriteCacheFile(dir / "folder"));
    reports.clear();
    base::ResetReportOnce();
    ExpectSame(CachedSprites(dir / "folder", &fromCache));
    EXPECT_FALSE(fromCache);
    EXPECT_EQ(reports.size(), 2u) << "unreadable, then unwritable";
}

} // namespace
} // namespace art
