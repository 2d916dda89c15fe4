// Reads back the 16-bit PCM WAV files that --audio-out writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Wav {
    bool valid = false;
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples; // interleaved

    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    // RMS of the left channel between two times in seconds.
    double Rms(double inFrom, double inTo) const;
    // RMS of the left channel's sample-to-sample differences: high frequencies (a blast's noise) stand out.
    double HighRms(double inFrom, double inTo) const;
    // Amplitude of one frequency in the left channel between two times (Goertzel), about half the peak of a
    // sine at that frequency.
    double Tone(double inFrom, double inTo, double inHz) const;
};

// Not valid unless the bytes are a whole RIFF/WAVE PCM file with its sizes right.
Wav ReadWav(const std::string& inBytes);
