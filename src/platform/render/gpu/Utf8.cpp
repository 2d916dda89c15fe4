// UTF-8 to code points for text drawing; broken bytes become U+FFFD instead of stopping the text.
#include "platform/render/gpu/Utf8.h"

namespace eng {

// Walks the bytes once: the lead byte gives the sequence's length and first bits, each
// continuation byte adds six more, and the finished value is checked before it is stored. A bad
// lead or a failed check yields one U+FFFD and moves on a single byte, so the bytes after it are
// decoded afresh. Empty input gives an empty vector.
std::vector<char32_t> DecodeUtf8(std::string_view inText)
{
    constexpr char32_t cReplacement = 0xFFFD;
    std::vector<char32_t> out;
    out.reserve(inText.size());
    size_t i = 0;
    while (i < inText.size()) {
        unsigned char lead = static_cast<unsigned char>(inText[i]);
        int length;
        char32_t cp;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            out.push_back(cReplacement);
            ++i;
            continue;
        }

        if (i + size_t(length) > inText.size()) {
            out.push_back(cReplacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            unsigned char c = static_cast<unsigned char>(inText[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t cMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 build cp 0, below the minimum of 0x80 for length 2, so C0 becomes
        // U+FFFD; i then moves to 80, which is no lead byte and gives a second one.
        if (!ok || cp < cMinForLength[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.push_back(cReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return out;
}

} // namespace eng
