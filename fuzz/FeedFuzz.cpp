// Fuzz target: the cross-promotion feed as the server sends it. The text is parsed and this app's entry read
// for a few app numbers and both layouts; a broken feed must say why, and reading must keep the feed's order
// (every value up to the first missing attribute, none after it).
#include "FuzzTarget.h"

#include "promo/ReadXML.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool inHolds, const char* inWhat)
{
    if (!inHolds) {
        std::fprintf(stderr, "feed fuzz: %s\n", inWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    const std::string_view text(reinterpret_cast<const char*>(inData), inSize);
    eng::XmlDocument doc;
    std::string error;
    const bool parsed = doc.Parse(text, error);
    Check(parsed == doc.IsLoaded(), "the document says whether it holds a feed");
    if (!parsed) {
        Check(error.rfind("not well-formed XML: ", 0) == 0, "a broken feed is refused in our words");
        Check(!doc.SelectFirst("tolvek"), "a refused feed selects nothing");
    }
    for (int gameId : {0, 1, 3, 7, -1, 2147483647}) {
        for (bool portrait : {false, true}) {
            const ReadXML::Entry e = ReadXML::ReadEntry(doc, gameId, portrait);
            Check(parsed || !e.found, "nothing is found in a refused feed");
            size_t read = 0;
            while (read < e.values.size() && e.values[read])
                ++read;
            for (size_t i = read; i < e.values.size(); ++i)
                Check(!e.values[i], "no value is read after the first missing one");
            Check(e.Complete() == (e.found && read == e.values.size()), "complete means every value was read");
            Check(!e.found ? read == 0 : (e.missing == nullptr) == (read == e.values.size()), "the missing attribute is named");
        }
    }
    // Paths of any shape never fail.
    if (inSize > 0) {
        const std::string path(text.substr(0, std::min<size_t>(inSize, 32)));
        (void)doc.SelectFirst(path).Attribute(path);
    }
    return 0;
}
