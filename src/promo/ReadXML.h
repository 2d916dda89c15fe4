// Values read from the cross-promotion feed; they live for the run. Empty until the feed has been read.
#pragma once

#include <string>

class ReadXML {
public:
    static inline std::string crossPromoLink;
    static inline std::string rateme_text;
    static inline std::string rateme_id; // "0": rating gives boat 1
    static inline std::string downloadNow_gotolink;
};
