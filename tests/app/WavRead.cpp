/*
 * Turns the bytes of a WAV file into samples and measures loudness, high-frequency content or a
 * single tone over a stretch of time. ReadWav fills the rate, channel count and samples that the
 * measures rely on. Each measure gets its frame range from Span, walks the first channel only and
 * returns 0 for an empty range.
 */
#include "WavRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The frames between two times, clamped to the recording; at least one frame from the start.
void Span(const Wav& inWav, double inFrom, double inTo, size_t& outA, size_t& outB)
{
    // Starting at frame 1 lets HighRms read the frame before the first one.
    outA = std::max<size_t>(1, size_t(std::max(0.0, inFrom) * inWav.rate));
    outB = std::min(inWav.Frames(), size_t(std::max(0.0, inTo) * inWav.rate));
}
} // namespace

double Wav::Rms(double inFrom, double inTo) const
{
    size_t a = 0, b = 0;
    Span(*this, inFrom, inTo, a, b);
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        double v = samples[i * size_t(channels)] / 32768.0;
        sum += v * v;
    }
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

double Wav::HighRms(double inFrom, double inTo) const
{
    size_t a = 0, b = 0;
    Span(*this, inFrom, inTo, a, b);
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        double v = (samples[i * size_t(channels)] - samples[(i - 1) * size_t(channels)]) / 32768.0;
        sum += v * v;
    }
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

double Wav::Tone(double inFrom, double inTo, double inHz) const
{
    size_t a = 0, b = 0;
    Span(*this, inFrom, inTo, a, b);
    const double k = 2.0 * std::cos(2.0 * 3.14159265358979 * inHz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = a; i < b; ++i) {
        double s = samples[i * size_t(channels)] / 32768.0 + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Rounding can leave the power slightly negative, which would make the root NaN.
    return b > a ? std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / double(b - a) : 0.0;
}

namespace {
uint32_t U32(const std::string& inB, size_t inAt)
{
    uint32_t v = 0;
    std::memcpy(&v, inB.data() + inAt, 4);
    return v;
}
} // namespace

Wav ReadWav(const std::string& inBytes)
{
    Wav w;
    // The data chunk must start at byte 36, so a file with extra chunks before it is refused.
    if (inBytes.size() < 44 || inBytes.compare(0, 4, "RIFF") || inBytes.compare(8, 8, "WAVEfmt ")
        || inBytes.compare(36, 4, "data"))
        return w;
    // The 32-bit read at byte 20 covers two fields: format in the low half, channels in the high
    // half.
    if (U32(inBytes, 4) != inBytes.size() - 8 || U32(inBytes, 40) != inBytes.size() - 44 || (U32(inBytes, 20) & 0xFFFF) != 1)
        return w;
    w.channels = int(U32(inBytes, 20) >> 16);
    w.rate = int(U32(inBytes, 24));
    w.bits = int(U32(inBytes, 32) >> 16);
    w.samples.resize((inBytes.size() - 44) / 2);
    std::memcpy(w.samples.data(), inBytes.data() + 44, w.samples.size() * 2);
    w.valid = true;
    return w;
}
