// The pictures' cache file: a magic word, the build's key, then each picture's name, size and pixels, and a
// checksum of all of it. Every length is checked against what is left before it is used.
#include "art/SpriteCache.h"

#include "platform/base/Report.h"

#include <link.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace art {

namespace fs = std::filesystem;

namespace {

// There is no closing zero here, so sizeof cMagic is exactly the eight bytes that Encode writes
// and Decode compares and skips.
constexpr char cMagic[8] = {'B', 'G', 'S', 'P', 'R', 'T', '0', '1'};
// Encode does not check these limits, but Decode refuses whatever exceeds them. A picture 5000
// pixels wide would be written, then rejected and drawn again at each start, so raise a limit
// before the pictures outgrow it.
constexpr uint32_t cMaxSide = 4096;
constexpr uint32_t cMaxName = 256;
constexpr uint32_t cMaxCount = 1024;
constexpr uintmax_t cMaxFileBytes = 256u << 20;

// Order matters, since each byte is mixed in before the multiply, and the product wraps modulo
// 2^64. Encode and Decode share this function, so changing a constant makes existing files fail
// their checksum.
uint64_t Fnv1a(const uint8_t* inData, size_t inSize)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < inSize; ++i)
        h = (h ^ inData[i]) * 1099511628211ull;
    return h;
}

// Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01, which
// Reader::U32 puts back together.
void PutU32(std::vector<uint8_t>& ioOut, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        ioOut.push_back(uint8_t(inValue >> (8 * i)));
}

void PutBytes(std::vector<uint8_t>& ioOut, const void* inData, size_t inSize)
{
    const auto* p = static_cast<const uint8_t*>(inData);
    ioOut.insert(ioOut.end(), p, p + inSize);
}

// Reads forward through a file's bytes; every read fails once the bytes run out.
class Reader {
public:
    // Borrows the bytes without copying them, so the buffer must outlive the reader and every
    // pointer Bytes hands out.
    Reader(const uint8_t* inData, size_t inSize)
        : mData(inData)
        , mLeft(inSize)
    {
    }
    // On failure neither outValue nor the position changes.
    bool U32(uint32_t& outValue)
    {
        if (mLeft < 4)
            return false;
        outValue = 0;
        for (int i = 0; i < 4; ++i)
            outValue |= uint32_t(mData[i]) << (8 * i);
        Skip(4);
        return true;
    }
    // Gives a pointer into the buffer, not a copy. A size of zero succeeds even at the end, so an
    // empty name can be read.
    bool Bytes(size_t inSize, const uint8_t*& outData)
    {
        // Comparing with the count left, rather than adding inSize to the pointer, keeps a huge
        // size from running past the buffer.
        if (mLeft < inSize)
            return false;
        outData = mData;
        Skip(inSize);
        return true;
    }
    size_t Left() const { return mLeft; }

private:
    // Does no check of its own: callers compare with mLeft first, or the unsigned count would
    // wrap.
    void Skip(size_t inSize)
    {
        mData += inSize;
        mLeft -= inSize;
    }
    const uint8_t* mData;
    size_t mLeft;
};

// The order of fields here is the file format; Decode must read the same fields in the same order.
std::vector<uint8_t> Encode(const std::string& inKey, const std::vector<Sprite>& inSprites)
{
    std::vector<uint8_t> out;
    PutBytes(out, cMagic, sizeof cMagic);
    PutU32(out, uint32_t(inKey.size()));
    PutBytes(out, inKey.data(), inKey.size());
    PutU32(out, uint32_t(inSprites.size()));
    for (const Sprite& s : inSprites) {
        PutU32(out, uint32_t(s.name.size()));
        PutBytes(out, s.name.data(), s.name.size());
        PutU32(out, uint32_t(s.width));
        PutU32(out, uint32_t(s.height));
        PutBytes(out, s.rgba.data(), s.rgba.size());
    }
    // Taken before the sum itself is appended, so it covers everything except the last eight
    // bytes.
    const uint64_t sum = Fnv1a(out.data(), out.size());
    PutU32(out, uint32_t(sum));
    PutU32(out, uint32_t(sum >> 32));
    return out;
}

// The pictures in inBytes; false with the reason when the file is not a whole copy made by inKey's build.
bool Decode(const std::vector<uint8_t>& inBytes, const std::string& inKey, std::vector<Sprite>& outSprites, std::string& outWhy)
{
    // The smallest size accepted is 16, magic plus checksum, which keeps the subtractions below
    // from wrapping.
    if (inBytes.size() < sizeof cMagic + 8 || std::memcmp(inBytes.data(), cMagic, sizeof cMagic) != 0) {
        outWhy = "not a picture cache";
        return false;
    }
    const size_t body = inBytes.size() - 8;
    Reader tail(inBytes.data() + body, 8);
    uint32_t lo = 0, hi = 0;
    tail.U32(lo);
    tail.U32(hi);
    // The halves were written low first: lo 2 and hi 1 give 4294967298.
    if ((uint64_t(hi) << 32 | lo) != Fnv1a(inBytes.data(), body)) {
        outWhy = "checksum does not match (damaged or cut off)";
        return false;
    }
    Reader r(inBytes.data() + sizeof cMagic, body - sizeof cMagic);
    uint32_t keySize = 0, count = 0;
    const uint8_t* key = nullptr;
    if (!r.U32(keySize) || keySize > cMaxName || !r.Bytes(keySize, key)) {
        outWhy = "bad header";
        return false;
    }
    if (std::string(reinterpret_cast<const char*>(key), keySize) != inKey) {
        // CachedSprites compares against this exact text to stay silent about a changed build, so
        // the two must be edited together.
        outWhy = "drawn by another build";
        return false;
    }
    if (!r.U32(count) || count > cMaxCount) {
        outWhy = "bad picture count";
        return false;
    }
    // The count has been limited by now, so a bad one cannot ask for a huge allocation.
    std::vector<Sprite> sprites(count);
    for (Sprite& s : sprites) {
        uint32_t nameSize = 0, w = 0, h = 0;
        const uint8_t* name = nullptr;
        const uint8_t* pixels = nullptr;
        // The order of the tests matters: each length is read and limited before it is used, and
        // both sides are checked before they are multiplied. At the limit, 4096 * 4096 * 4 is
        // 67108864 bytes, which fits size_t.
        if (!r.U32(nameSize) || nameSize > cMaxName || !r.Bytes(nameSize, name) || !r.U32(w) || !r.U32(h) || w == 0 || h == 0
            || w > cMaxSide || h > cMaxSide || !r.Bytes(size_t(w) * h * 4, pixels)) {
            outWhy = "bad picture entry";
            return false;
        }
        s.name.assign(reinterpret_cast<const char*>(name), nameSize);
        s.width = int(w);
        s.height = int(h);
        s.rgba.assign(pixels, pixels + size_t(w) * h * 4);
    }
    if (r.Left() != 0) {
        outWhy = "bytes after the last picture";
        return false;
    }
    // Handed over only after everything has passed, so a failed decode leaves outSprites as it
    // was.
    outSprites = std::move(sprites);
    return true;
}

// False with the reason when the file cannot be read (a missing file is not worth a report: outWhy stays empty).
bool ReadFile(const fs::path& inPath, std::vector<uint8_t>& outBytes, std::string& outWhy)
{
    std::error_code ec;
    if (!fs::exists(inPath, ec))
        return false;
    const uintmax_t size = fs::file_size(inPath, ec);
    if (ec || size > cMaxFileBytes) {
        outWhy = ec ? ec.message() : "too large";
        return false;
    }
    std::ifstream in(inPath, std::ios::binary);
    // A file of zero bytes reads successfully here and is then refused by Decode for its size.
    outBytes.resize(size_t(size));
    if (!in || !in.read(reinterpret_cast<char*>(outBytes.data()), std::streamsize(size))) {
        outWhy = "cannot be read";
        return false;
    }
    return true;
}

bool WriteFile(const fs::path& inPath, const std::vector<uint8_t>& inBytes, std::string& outWhy)
{
    std::error_code ec;
    fs::create_directories(inPath.parent_path(), ec);
    if (ec) {
        outWhy = "cannot create " + inPath.parent_path().string() + ": " + ec.message();
        return false;
    }
    // A name of this process's own, so two copies of the game never write into one temporary file.
    fs::path temp = inPath;
    // The temporary file sits beside the final one, for example sprites.bin.tmp1234, so the rename
    // stays within one directory.
    temp += ".tmp" + std::to_string(long(getpid()));
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        outWhy = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(inBytes.data(), 1, inBytes.size(), f) == inBytes.size();
    // Closed before either result is tested, so a short write does not leak the handle. Closing
    // flushes buffered bytes, so it can fail even when fwrite succeeded.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        outWhy = "cannot write " + temp.string();
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, inPath, ec);
    if (ec) {
        // The message is built before the remove below, which overwrites ec.
        outWhy = "cannot rename " + temp.string() + " to " + inPath.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

struct BuildIdSearch {
    uintptr_t address = 0;
    std::string key;
};

// The build id note of the loaded object that holds search->address.
int FindBuildId(dl_phdr_info* inInfo, size_t, void* ioSearch)
{
    auto* search = static_cast<BuildIdSearch*>(ioSearch);
    bool holds = false;
    for (int i = 0; i < inInfo->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = inInfo->dlpi_phdr[i];
        const uintptr_t start = inInfo->dlpi_addr + ph.p_vaddr;
        // The end is exclusive: a segment at 0x12000 with size 0x500 holds 0x124ff but not
        // 0x12500.
        holds = holds || (ph.p_type == PT_LOAD && search->address >= start && search->address < start + ph.p_memsz);
    }
    if (!holds)
        return 0;
    for (int i = 0; i < inInfo->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = inInfo->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE)
            continue;
        const auto* p = reinterpret_cast<const uint8_t*>(inInfo->dlpi_addr + ph.p_vaddr);
        const uint8_t* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const uint8_t* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to four bytes, so a length of 5 takes 8 and a
            // length of 4 stays 4.
            const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
            const uint8_t* next = desc + ((note->n_descsz + 3) & ~3u);
            if (next > end)
                break;
            // The name's length of 4 counts its closing zero, which memcmp checks too.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char cHex[] = "0123456789abcdef";
                for (uint32_t k = 0; k < note->n_descsz; ++k) {
                    // High half first, so byte 0xa3 becomes "a3" and a 20-byte id becomes 40
                    // digits.
                    search->key += cHex[desc[k] >> 4];
                    search->key += cHex[desc[k] & 15];
                }
                return 1;
            }
            p = next;
        }
    }
    // The right object was found but has no id. The search stops with an empty key, which turns
    // caching off.
    return 1;
}

} // namespace

fs::path SpriteCacheFile(const fs::path& inCacheDir) { return inCacheDir / "sprites.bin"; }

std::string SpriteBuildKey()
{
    BuildIdSearch search;
    // An address inside the drawing code picks the object whose id counts, be it the program or a
    // shared library.
    search.address = reinterpret_cast<uintptr_t>(&BuildSprites);
    dl_iterate_phdr(FindBuildId, &search);
    return search.key;
}

std::vector<Sprite> CachedSprites(const fs::path& inCacheDir, bool* outFromCache)
{
    // Cleared first, so every path that draws reports false; only a successful Decode sets it.
    if (outFromCache != nullptr)
        *outFromCache = false;
    const std::string key = inCacheDir.empty() ? std::string() : SpriteBuildKey();
    if (key.empty())
        return BuildSprites();
    const fs::path file = SpriteCacheFile(inCacheDir);
    std::vector<uint8_t> bytes;
    std::string why;
    if (ReadFile(file, bytes, why)) {
        std::vector<Sprite> sprites;
        if (Decode(bytes, key, sprites, why)) {
            if (outFromCache != nullptr)
                *outFromCache = true;
            return sprites;
        }
    }
    // Another build's pictures are simply replaced; anything else is worth a line in the log.
    if (!why.empty() && why != "drawn by another build")
        base::ReportOnce(
            "sprite cache read", "sprites: the cache " + file.string() + " is not used (" + why + "); drawing again");
    // Reached for a missing, unreadable or rejected file alike. A failed write below is only
    // reported, and the drawn pictures are still returned.
    std::vector<Sprite> sprites = BuildSprites();
    if (!WriteFile(file, Encode(key, sprites), why))
        base::ReportOnce("sprite cache write", "sprites: cannot keep the pictures in the cache: " + why);
    return sprites;
}

} // namespace art
