// POSIX opens with O_NONBLOCK and fstat checks; writes loop over short writes and retry interrupted ones.
#include "platform/base/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace fs = std::filesystem;

namespace {

std::string KindOf(mode_t inMode)
{
    if (S_ISFIFO(inMode))
        return "a pipe";
    if (S_ISDIR(inMode))
        return "a folder";
    if (S_ISCHR(inMode) || S_ISBLK(inMode))
        return "a device";
    if (S_ISSOCK(inMode))
        return "a socket";
    return "a special file";
}

std::string NotRegular(mode_t inMode) { return "it is " + KindOf(inMode) + ", not a regular file"; }

std::string Errno() { return std::strerror(errno); }

// Back to blocking reads and writes once the file is known to be regular (where it changes nothing anyway).
void ClearNonBlocking(int inFd)
{
    const int flags = fcntl(inFd, F_GETFL);
    if (flags >= 0)
        fcntl(inFd, F_SETFL, flags & ~O_NONBLOCK);
}

// Opens with O_NONBLOCK, so a pipe without a writer (or reader) cannot hold the open, then checks the kind.
int OpenChecked(const fs::path& inPath, int inFlags, std::string& outError)
{
    // A pipe opened for writing without a reader fails with ENXIO: name what it is instead of that code.
    struct stat before { };
    if (::stat(inPath.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        outError = NotRegular(before.st_mode);
        return -1;
    }
    const int fd = ::open(inPath.c_str(), inFlags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        outError = Errno();
        return -1;
    }
    struct stat st { };
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        outError = known ? NotRegular(st.st_mode) : Errno();
        ::close(fd);
        return -1;
    }
    ClearNonBlocking(fd);
    return fd;
}

bool WriteAll(int inFd, std::string_view inBytes, std::string& outError)
{
    size_t done = 0;
    while (done < inBytes.size()) {
        const ssize_t n = ::write(inFd, inBytes.data() + done, inBytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            outError = n < 0 ? Errno() : "nothing more could be written";
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace

bool ReadRegularFile(const fs::path& inPath, size_t inMaxBytes, std::string& outBytes, std::string& outError)
{
    outBytes.clear();
    const int fd = OpenChecked(inPath, O_RDONLY, outError);
    if (fd < 0)
        return false;
    auto tooLarge = [&] {
        outError = "it is larger than " + std::to_string(inMaxBytes) + " bytes";
        outBytes.clear();
        ::close(fd);
        return false;
    };
    struct stat st { };
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && uint64_t(st.st_size) > inMaxBytes)
        return tooLarge();
    // The size said by stat is only a hint (files under /proc say 0; a file may grow): read to the end, and
    // no further than one byte past the limit.
    char buffer[65536];
    while (true) {
        const size_t remaining = inMaxBytes - outBytes.size();
        const size_t want = remaining >= sizeof(buffer) ? sizeof(buffer) : remaining + 1;
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            outError = Errno();
            outBytes.clear();
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        outBytes.append(buffer, size_t(n));
        if (outBytes.size() > inMaxBytes)
            return tooLarge();
    }
    ::close(fd);
    return true;
}

std::FILE* OpenRegularFileForWriting(const fs::path& inPath, bool inAppend, std::string& outError)
{
    const int fd = OpenChecked(inPath, O_WRONLY | O_CREAT | (inAppend ? O_APPEND : 0), outError);
    if (fd < 0)
        return nullptr;
    // Truncated only now that it is known to be a regular file.
    if (!inAppend && ::ftruncate(fd, 0) != 0) {
        outError = Errno();
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, inAppend ? "ab" : "wb");
    if (!file) {
        outError = Errno();
        ::close(fd);
    }
    return file;
}

bool WriteFileAtomically(const fs::path& inPath, std::string_view inBytes, std::string& outError)
{
    if (inPath.empty() || !inPath.has_filename()) {
        outError = "no file name given";
        return false;
    }
    fs::path target = inPath;
    struct stat st { };
    if (::lstat(inPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        target = fs::canonical(inPath, ec);
        if (ec) {
            outError = "it is a link to a file that cannot be reached (" + ec.message() + ")";
            return false;
        }
    }
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        outError = NotRegular(st.st_mode);
        return false;
    }

    // A name no other writer uses: hidden, beside the target so the rename stays on one file system.
    static std::atomic<unsigned> sCounter{0};
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder
            / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(sCounter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        outError = "cannot create a file in " + folder.string() + " (" + Errno() + ")";
        return false;
    }
    std::string why;
    bool ok = WriteAll(fd, inBytes, why);
    if (ok && ::fsync(fd) != 0)
        ok = false, why = Errno();
    if (::close(fd) != 0 && ok)
        ok = false, why = Errno();
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0)
        ok = false, why = Errno();
    if (!ok) {
        ::unlink(temp.c_str());
        outError = why;
    }
    return ok;
}

} // namespace base
