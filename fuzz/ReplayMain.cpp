// Drives a fuzz target without libFuzzer (plain g++ builds, the test suite): runs every seed file once, then a
// fixed number of seeded mutations of them, so a run is bounded and repeatable. The input being run is written
// to fuzz-crash-<target> if the process dies on it.
//   fuzz_scene [--mutations N] [--seed S] [--max-len BYTES] FILE_OR_FOLDER...
#include "FuzzTarget.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer can end the process after its report without raising a signal that
// OnFatalSignal would see, so builds with it also register SaveCurrent as a death callback.
extern "C" void __sanitizer_set_death_callback(void (*)(void));
#endif

namespace fs = std::filesystem;

// A target may bring its own mutator, as libFuzzer allows.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* ioData, size_t inSize, size_t inMaxSize, unsigned inSeed)
    __attribute__((weak));

namespace {

// LLVMFuzzerMutate has no seed parameter, so its randomness has to live here. main seeds it with
// seed + 1, apart from the generator that picks seeds.
std::mt19937_64 sByteRandom;
// Global so that a signal handler can reach it. main runs the target on this very buffer, so what
// SaveCurrent writes is what the target was given.
std::vector<uint8_t> sCurrent;
std::string sCrashFile;

// Runs inside signal handlers, so it keeps to open, write and close and a path built beforehand.
// Formatting or allocating here could hang or fail again on a heap that is already damaged.
void SaveCurrent()
{
    int fd = ::open(sCrashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped and gives
    // up on an error.
    while (done < sCurrent.size()) {
        ssize_t n = ::write(fd, sCurrent.data() + done, sCurrent.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    const char note[] = "fuzz: the input that failed is in the file named fuzz-crash-<target>\n";
    // sizeof counts the terminating zero, which is left out. The result is kept only to quiet the
    // unused-result warning.
    [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
}

void OnFatalSignal(int inSignal)
{
    SaveCurrent();
    // With the default action back in place, raising the signal again ends the process by that
    // same signal, so the caller still sees a crash and not a normal exit.
    std::signal(inSignal, SIG_DFL);
    std::raise(inSignal);
}

bool ReadFile(const fs::path& inPath, std::vector<uint8_t>& outData)
{
    std::ifstream in(inPath, std::ios::binary);
    outData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Small edits of the kinds that find parser faults: bytes changed, inserted, removed, repeated, and tokens that
// sit at the edges of what numbers and nesting may be.
void Mutate(std::vector<uint8_t>& ioData, std::mt19937_64& ioRandom, size_t inMaxLen)
{
    static const char* const cTokens[] = {"1e400", "-1e400", "1e39", "1e30", "-0", "4294967296", "-2147483649",
        "18446744073709551616", "0.0000001", "NaN", "null", "true", "[]", "{}", "[[[[[[[[", "]]]]", "\"\"", "\"\\u0000\"",
        "\"prefab\": \"", "\"children\": [", "\"components\": [", "\"type\": \"", "\"at\": ", "/", "../", "\t", "\n", "i\t",
        "t\t", "r\t", "b\t", "n\t", "\xff", "\xc3\x28"};
    // A uniform index in 0..inN-1, and 0 when inN is 0, which keeps inN - 1 from wrapping round.
    auto pick = [&](size_t inN) { return inN ? size_t(std::uniform_int_distribution<size_t>(0, inN - 1)(ioRandom)) : 0; };
    const int edits = 1 + int(pick(4));
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, meaning the end: inserts accept it, while the other
        // edits clamp to what is there.
        const size_t at = pick(ioData.size() + 1);
        // Six draws for five edits: 4 and 5 both reach the default case, so a token is inserted
        // twice as often as any other single edit is made.
        switch (pick(6)) {
        case 0:
            if (!ioData.empty())
                ioData[std::min(at, ioData.size() - 1)] = uint8_t(pick(256));
            break;
        case 1:
            ioData.insert(ioData.begin() + at, uint8_t(pick(256)));
            break;
        case 2: {
            // Never runs past the end: with 10 bytes and at = 8 at most 2 go, and with at = 10
            // none do.
            const size_t n = std::min(ioData.size() - std::min(at, ioData.size()), 1 + pick(16));
            ioData.erase(ioData.begin() + at, ioData.begin() + at + n);
            break;
        }
        case 3: {
            const size_t n = std::min(ioData.size() - std::min(at, ioData.size()), 1 + pick(64));
            // Copied out first, because a vector may not insert a range of its own elements into
            // itself.
            std::vector<uint8_t> piece(ioData.begin() + at, ioData.begin() + at + n);
            ioData.insert(ioData.begin() + pick(ioData.size() + 1), piece.begin(), piece.end());
            break;
        }
        default: {
            const char* t = cTokens[pick(std::size(cTokens))];
            ioData.insert(ioData.begin() + at, t, t + std::strlen(t));
            break;
        }
        }
    }
    // Edits may overshoot while they run; the length limit is applied once, after the last of
    // them.
    if (ioData.size() > inMaxLen)
        ioData.resize(inMaxLen);
}

} // namespace

// libFuzzer's byte mutator, for custom mutators that fall back to it.
extern "C" size_t LLVMFuzzerMutate(uint8_t* ioData, size_t inSize, size_t inMaxSize)
{
    // Works on a copy because the edits can grow past inMaxSize before Mutate cuts the result,
    // which then fits the caller's buffer.
    std::vector<uint8_t> data(ioData, ioData + inSize);
    Mutate(data, sByteRandom, inMaxSize);
    std::memcpy(ioData, data.data(), data.size());
    return data.size();
}

int main(int argc, char** argv)
{
    long mutations = 0;
    unsigned long long seed = 1;
    size_t maxLen = 1 << 20;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that comes last without its value fails this test and, starting with a dash,
        // ends in the usage message.
        if ((a == "--mutations" || a == "--seed" || a == "--max-len") && i + 1 < argc) {
            const char* v = argv[++i];
            char* end = nullptr;
            const unsigned long long n = std::strtoull(v, &end, 10);
            // Refuses an empty value and trailing characters: for "12x" strtoull stops at the x,
            // so end does not point at the terminator.
            if (!*v || *end) {
                std::fprintf(stderr, "fuzz: %s needs a number, not \"%s\"\n", a.c_str(), v);
                return 2;
            }
            (a == "--mutations" ? (void)(mutations = long(n)) : a == "--seed" ? (void)(seed = n) : (void)(maxLen = size_t(n)));
        } else if (!a.empty() && a[0] != '-') {
            inputs.push_back(a);
        } else {
            std::fprintf(stderr, "usage: %s [--mutations N] [--seed S] [--max-len BYTES] FILE_OR_FOLDER...\n", argv[0]);
            return 2;
        }
    }
    std::vector<std::vector<uint8_t>> seeds;
    for (const fs::path& p : inputs) {
        std::error_code ec;
        std::vector<fs::path> files;
        if (fs::is_directory(p, ec)) {
            // Takes only the regular files directly inside the folder; subfolders are not entered.
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else {
            files.push_back(p);
        }
        std::sort(files.begin(), files.end()); // the same order on every machine
        for (const fs::path& f : files) {
            std::vector<uint8_t> data;
            if (!ReadFile(f, data)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", f.c_str());
                return 2;
            }
            seeds.push_back(std::move(data));
        }
    }
    // The mutation loop draws an index up to seeds.size() - 1, so at least one seed must exist,
    // even if it is an empty file.
    if (seeds.empty()) {
        std::fprintf(stderr, "fuzz: no seed inputs\n");
        return 2;
    }

    // Must be set before the handlers below are installed, since SaveCurrent opens this path.
    sCrashFile = "fuzz-crash-" + fs::path(argv[0]).filename().string();
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(s, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(SaveCurrent);
#endif
    LLVMFuzzerInitialize(&argc, &argv);

    const auto start = std::chrono::steady_clock::now();
    for (const auto& s : seeds) {
        sCurrent = s;
        LLVMFuzzerTestOneInput(sCurrent.data(), sCurrent.size());
    }
    std::mt19937_64 random(seed);
    // Seeded just before the loop, so the same seed, inputs and binary give the same series of
    // mutations.
    sByteRandom.seed(seed + 1);
    for (long m = 0; m < mutations; ++m) {
        // Every other input builds on the one before, so edits pile up.
        if (m % 2 == 0)
            sCurrent = seeds[size_t(std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(random))];
        // The hook is a weak symbol: its address is null unless the target defines it.
        if (LLVMFuzzerCustomMutator) {
            const size_t size = sCurrent.size();
            // The mutator works in place and needs room to grow: a 100-byte input gets a 4296-byte
            // buffer, maxLen permitting. The outer resize then cuts the buffer to the size the
            // mutator returns.
            sCurrent.resize(std::min(maxLen, 2 * size + 4096));
            sCurrent.resize(
                LLVMFuzzerCustomMutator(sCurrent.data(), std::min(size, sCurrent.size()), sCurrent.size(), unsigned(random())));
        } else {
            Mutate(sCurrent, random, maxLen);
        }
        LLVMFuzzerTestOneInput(sCurrent.data(), sCurrent.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fuzz: %zu seeds and %ld mutations run in %.1f s, no failure\n", seeds.size(), mutations, seconds);
    return 0;
}
