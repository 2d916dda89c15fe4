// Files named from outside: pipes, devices and folders are refused without waiting, reads stop at their
// limit, and an atomic write that fails part way leaves the old file and no half file.
#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the file functions against a real temporary folder and a few kernel files. SetUp gives each
// test a fresh folder with a five-byte file, a subfolder and a pipe, and TearDown deletes it.
// Calls that might block go through WithoutWaiting, refusals are matched by part of their reason,
// and Leftovers looks for stray files after atomic writes. The full-disk test also changes a
// process-wide limit and a signal handler, and puts both back before it checks its results.
bool Contains(const std::string& inText, const std::string& inPart) { return inText.find(inPart) != std::string::npos; }

// Reads the file without the functions under test. A file that cannot be opened gives an empty
// string, just as an empty file does, so callers compare with text that is not empty.
std::string Read(const fs::path& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "bg_files_test-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the pattern must be writable and dir
        // is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test reads it. Their count, five, is what the limits of 5 and 4 are measured
        // against.
        std::ofstream(dir / "plain.txt", std::ios::binary) << "hello";
        fs::create_directory(dir / "folder");
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs inCall on a thread; a call that waits on a pipe fails the test instead of hanging it.
    static bool WithoutWaiting(const std::function<bool()>& inCall)
    {
        // The async policy forces a separate thread. A deferred call would never become ready in
        // wait_for and would be taken for one that waits.
        auto result = std::async(std::launch::async, inCall);
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the call waited";
            // The future's destructor would wait for the stuck thread, so even returning would
            // hang. _Exit skips destructors, and TearDown with them, so the temporary folder stays
            // behind.
            std::_Exit(1); // the thread is stuck in the kernel; nothing else can end it
        }
        return result.get();
    }
    // Files in the folder other than the ones SetUp made and the one named.
    std::vector<std::string> Leftovers(const std::string& inExpected) const
    {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // An empty inExpected excuses nothing more, since no entry has an empty name.
            if (name != "plain.txt" && name != "folder" && name != "pipe" && name != inExpected)
                out.push_back(name);
        }
        return out;
    }

    fs::path dir;
};

TEST_F(FilesTest, ReadsRegularFilesOnlyAndUpToTheirLimit)
{
    struct Case {
        const char* what;
        fs::path path;
        size_t limit;
        bool ok;
        const char* reason; // part of the reason when refused
    };
    // The limit is inclusive: the five-byte file passes at 5 and is refused at 4. The /proc file
    // reports size 0 yet has content, so a check of the reported size alone would let it through
    // at limit 10; the bytes must be counted while reading.
    const Case cases[] = {
        {"regular file", dir / "plain.txt", 100, true, ""},
        {"exactly at the limit", dir / "plain.txt", 5, true, ""},
        {"over the limit", dir / "plain.txt", 4, false, "larger than 4 bytes"},
        {"missing", dir / "missing.txt", 100, false, "No such file"},
        {"pipe", dir / "pipe", 100, false, "it is a pipe, not a regular file"},
        {"folder", dir / "folder", 100, false, "it is a folder"},
        {"endless device", "/dev/zero", 100, false, "it is a device"},
        {"file whose size says 0", "/proc/self/status", 1 << 20, true, ""},
        {"file whose size says 0, over the limit", "/proc/self/status", 10, false, "larger than 10 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes, why;
        const bool ok = WithoutWaiting([&] { return base::ReadRegularFile(c.path, c.limit, bytes, why); });
        EXPECT_EQ(ok, c.ok) << why;
        if (c.ok) {
            EXPECT_FALSE(bytes.empty());
        } else {
            EXPECT_TRUE(Contains(why, c.reason)) << why;
            // A read that goes over its limit must not hand back the part it had already read.
            EXPECT_TRUE(bytes.empty());
        }
    }
    std::string bytes, why;
    ASSERT_TRUE(base::ReadRegularFile(dir / "plain.txt", 5, bytes, why));
    EXPECT_EQ(bytes, "hello");
}

TEST_F(FilesTest, OpensForWritingOnlyWhatIsAbsentOrRegular)
{
    // A pipe with a reader at the other end would take the bytes; it is still not a file.
    const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets this open return at once although the pipe has no writer. While the reader
    // is held, opening the pipe for writing would succeed, so the refusal has to come from the
    // file's type and not from a failed open.
    ASSERT_GE(reader, 0);
    struct Case {
        const char* what;
        fs::path path;
        const char* reason;
    };
    const Case refused[] = {
        {"pipe", dir / "pipe", "it is a pipe"},
        {"folder", dir / "folder", "it is a folder"},
        {"device", "/dev/null", "it is a device"},
        {"missing folder", dir / "no-such-folder" / "x", "No such file"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        for (bool append : {false, true}) {
            std::string why;
            EXPECT_FALSE(WithoutWaiting([&] {
                std::FILE* f = base::OpenRegularFileForWriting(c.path, append, why);
                if (f)
                    std::fclose(f);
                return f != nullptr;
            }));
            EXPECT_TRUE(Contains(why, c.reason)) << why;
        }
    }
    ::close(reader);

    std::string why;
    std::FILE* created = base::OpenRegularFileForWriting(dir / "new.txt", false, why);
    ASSERT_NE(created, nullptr) << why;
    // fputs may leave the bytes in the stream's buffer, so the write counts as done only once
    // fclose has flushed it.
    EXPECT_EQ(std::fputs("one", created) >= 0 && std::fclose(created) == 0, true);
    std::FILE* appended = base::OpenRegularFileForWriting(dir / "new.txt", true, why);
    ASSERT_NE(appended, nullptr) << why;
    EXPECT_EQ(std::fputs("two", appended) >= 0 && std::fclose(appended) == 0, true);
    EXPECT_EQ(Read(dir / "new.txt"), "onetwo");
    std::FILE* rewritten = base::OpenRegularFileForWriting(dir / "new.txt", false, why);
    ASSERT_NE(rewritten, nullptr) << why;
    EXPECT_EQ(std::fputs("3", rewritten) >= 0 && std::fclose(rewritten) == 0, true);
    // The new text is shorter than the old on purpose: without truncation the file would read
    // "3netwo".
    EXPECT_EQ(Read(dir / "new.txt"), "3");
}

TEST_F(FilesTest, AtomicWriteReplacesWholeOrLeavesTheOldFile)
{
    struct Case {
        const char* what;
        fs::path path;
        const char* reason;
    };
    // /proc/version passes for a regular file, so its refusal comes later than the type check,
    // when a new file cannot be created beside it.
    const Case refused[] = {
        {"device that takes nothing", "/dev/full", "it is a device"},
        {"file the kernel makes", "/proc/version", "cannot create a file in /proc"},
        {"pipe", dir / "pipe", "it is a pipe"},
        {"folder", dir / "folder", "it is a folder"},
        {"missing folder", dir / "no-such-folder" / "x.png", "cannot create a file in"},
        {"no name", "", "no file name"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(WithoutWaiting([&] { return base::WriteFileAtomically(c.path, "data", why); }));
        EXPECT_TRUE(Contains(why, c.reason)) << why;
    }
    // A rename onto the pipe would have put a regular file in its place.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(Leftovers("").empty());

    std::string why;
    ASSERT_TRUE(base::WriteFileAtomically(dir / "plain.txt", "replaced", why)) << why;
    EXPECT_EQ(Read(dir / "plain.txt"), "replaced");

    // Through a link: the file it names changes, the link stays.
    fs::create_symlink(dir / "plain.txt", dir / "link.txt");
    ASSERT_TRUE(base::WriteFileAtomically(dir / "link.txt", "via link", why)) << why;
    // Renaming the new file onto the link's own path would replace the link and leave plain.txt
    // unchanged, so the link has to be resolved first.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Read(dir / "plain.txt"), "via link");
    fs::remove(dir / "link.txt");
    fs::create_symlink(dir / "gone.txt", dir / "dangling.txt");
    EXPECT_FALSE(base::WriteFileAtomically(dir / "dangling.txt", "x", why));
    EXPECT_TRUE(Contains(why, "link")) << why;
    EXPECT_FALSE(fs::exists(dir / "gone.txt")) << "nothing is made where a broken link points";
    // Both links are gone by now, so whatever Leftovers finds was left by a write.
    fs::remove(dir / "dangling.txt");
    EXPECT_TRUE(Leftovers("").empty());
}

// The file size limit stands in for a full disk: the kernel refuses to grow any file past it.
TEST_F(FilesTest, AtomicWriteOnAFullDiskKeepsTheOldFile)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead.
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit drops; the hard one stays, so the process may raise the soft limit again
    // afterwards.
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    // 5000 bytes against a limit of 1000: the write can begin but cannot finish, which is the
    // part-way failure wanted here.
    const bool ok = base::WriteFileAtomically(dir / "plain.txt", std::string(5000, 'x'), why);
    std::string bytes, readWhy;
    std::FILE* f = base::OpenRegularFileForWriting(dir / "stream.txt", false, readWhy);
    // fwrite may report all 5000 bytes while some are still buffered, so fflush belongs to the
    // verdict.
    const bool streamOk = f && std::fwrite(std::string(5000, 'y').data(), 1, 5000, f) == 5000 && std::fflush(f) == 0;
    if (f)
        std::fclose(f);
    // Restored before the first check, with no ASSERT in between that could return early and leave
    // later tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Read(dir / "plain.txt"), "hello") << "the old file is as it was";
    EXPECT_FALSE(streamOk) << "a stream's failed write shows at its flush";
    // This test made stream.txt itself, so it goes before the search for half files.
    fs::remove(dir / "stream.txt");
    EXPECT_TRUE(Leftovers("").empty()) << "no half file is left";
}

} // namespace
