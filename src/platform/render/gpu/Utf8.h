// UTF-8 to code points for text drawing; broken bytes become U+FFFD instead of stopping the text.
#pragma once
#include <string_view>
#include <vector>

namespace eng {

std::vector<char32_t> DecodeUtf8(std::string_view inText);

} // namespace eng
