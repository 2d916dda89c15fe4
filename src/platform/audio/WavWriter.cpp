// RIFF/WAVE with one fmt chunk (PCM) and one data chunk, little-endian.
#include "platform/audio/WavWriter.h"

#include "platform/base/Files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace eng {

namespace {

void Put32(std::vector<uint8_t>& ioOut, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        ioOut.push_back(uint8_t(inValue >> (8 * i)));
}

void Put16(std::vector<uint8_t>& ioOut, uint16_t inValue)
{
    ioOut.push_back(uint8_t(inValue));
    ioOut.push_back(uint8_t(inValue >> 8));
}

constexpr long cRiffSizeAt = 4;
constexpr long cDataSizeAt = 40;
constexpr long cHeaderBytes = 44;
// A RIFF size is 32 bits; past that the sizes stay at their maximum and players read to the end.
constexpr uint64_t cMaxData = 0xFFFFFFFFull - cHeaderBytes;

} // namespace

WavWriter::~WavWriter()
{
    std::string ignored;
    Close(ignored);
}

bool WavWriter::Open(const std::filesystem::path& inPath, int inSampleRate, int inChannels, std::string& outError)
{
    std::string ignored;
    Close(ignored);
    mPath = inPath;
    mChannels = inChannels;
    mFrames = 0;
    mFailed = false;
    std::string why;
    mFile = base::OpenRegularFileForWriting(inPath, false, why); // a pipe or device would stall or swallow the mix
    if (!mFile) {
        outError = "cannot write the sound recording " + inPath.string() + ": " + why;
        return false;
    }
    std::vector<uint8_t> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    Put32(h, uint32_t(cHeaderBytes - 8));
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(h, 16);
    Put16(h, 1); // PCM
    Put16(h, uint16_t(inChannels));
    Put32(h, uint32_t(inSampleRate));
    Put32(h, uint32_t(inSampleRate * inChannels * 2));
    Put16(h, uint16_t(inChannels * 2));
    Put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    Put32(h, 0);
    if (std::fwrite(h.data(), 1, h.size(), mFile) != h.size() || std::fflush(mFile) != 0) {
        outError = "cannot write the sound recording " + inPath.string() + ": " + std::strerror(errno);
        std::fclose(mFile);
        mFile = nullptr;
        return false;
    }
    return true;
}

void WavWriter::Append(const int16_t* inSamples, size_t inFrames)
{
    if (!mFile || inFrames == 0)
        return;
    // The samples are native 16-bit; WAV is little-endian, as every machine we build for.
    static_assert(std::endian::native == std::endian::little);
    size_t count = inFrames * size_t(mChannels);
    if (std::fwrite(inSamples, sizeof(int16_t), count, mFile) != count)
        mFailed = true;
    mFrames += inFrames;
    WriteSizes();
}

void WavWriter::WriteSizes()
{
    uint64_t data = std::min<uint64_t>(mFrames * uint64_t(mChannels) * 2, cMaxData);
    std::vector<uint8_t> riff, size;
    Put32(riff, uint32_t(data + cHeaderBytes - 8));
    Put32(size, uint32_t(data));
    bool ok = std::fseek(mFile, cRiffSizeAt, SEEK_SET) == 0 && std::fwrite(riff.data(), 1, 4, mFile) == 4
        && std::fseek(mFile, cDataSizeAt, SEEK_SET) == 0 && std::fwrite(size.data(), 1, 4, mFile) == 4
        && std::fseek(mFile, 0, SEEK_END) == 0 && std::fflush(mFile) == 0;
    if (!ok)
        mFailed = true;
}

bool WavWriter::Close(std::string& outError)
{
    if (!mFile)
        return true;
    WriteSizes();
    bool ok = !mFailed && std::fclose(mFile) == 0;
    if (mFailed)
        std::fclose(mFile);
    mFile = nullptr;
    if (!ok)
        outError = "the sound recording " + mPath.string() + " could not be written completely";
    return ok;
}

} // namespace eng
