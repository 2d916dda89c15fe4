// Texts from outside (an option's value, a name in a script or a file) as they appear in messages: quoted,
// at most a line's worth of them, cut on a character boundary and marked when cut, and with control
// characters written as \xNN, so a 200 MB name or one with line breaks still makes one short line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace base {

inline std::string Echo(std::string_view inText, size_t inMaxBytes = 64)
{
    size_t cut = inText.size();
    if (cut > inMaxBytes) {
        cut = inMaxBytes;
        // Back to the start of a UTF-8 sequence, so no half character is shown.
        while (cut > 0 && (static_cast<unsigned char>(inText[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string out = "\"";
    for (char c : inText.substr(0, cut)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof(hex), "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    if (cut < inText.size())
        return out + "...\" (" + std::to_string(inText.size()) + " bytes)";
    return out + "\"";
}

} // namespace base
