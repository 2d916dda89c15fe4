// Option parsing. Options that take a whole number, a name or a path are rows of tables; each value is read
// strictly (all of it a plain decimal number within its range, no spaces, signs or hex) and never empty.
#include "app/CommandLine.h"

#include "app/UrlOpener.h"
#include "platform/base/Echo.h"
#include "platform/base/Parse.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

// Turns the arguments into a filled CommandLine, or stops at the first bad one with a message.
// Plain flags are matched by name; options with a value are mostly looked up in two tables, whose
// rows say what is wanted and where it goes, while --size and --seconds have branches of their
// own. Results are stored as they are read, so after a failure the struct holds whatever came
// before the bad argument. The usage text is written by hand, so a new table row needs a matching
// entry there.
const char* UsageText()
{
    return "usage: boatgame [--headless] [--data-dir DIR] [--scene NAME] [--seed N] [--fps N] [--size WxH]\n"
           "                [--script FILE] [--dump FILE] [--screenshot FILE] [--frames N | --seconds S] [--ads house|test|none] "
           "[--log FILE]\n"
           "                [--audio-out FILE.wav] [--autopilot] [--gles] [--feed-base URL] [--version] [--store-trace FILE]\n"
           "                [--record FILE]\n";
}

namespace {

// Screen sizes from a thumbnail to beyond any display; what a GL texture surely holds.
constexpr int64_t cMinSide = 16, cMaxSide = 16384;

// Rows are filled by position, so the order of these fields matters. Lambdas without captures
// convert to the plain function pointer, which lets the table be constexpr.
struct IntOption {
    const char* name;
    int64_t low, high;
    const char* wants; // "needs ..., not VALUE"
    void (*set)(CommandLine& ioOptions, int64_t inValue);
};

// A setter runs only after the range check, so its casts lose nothing: a seed is never negative
// here, and fps is at most 1000.
constexpr IntOption cIntOptions[] = {
    {"--seed", 0, INT64_MAX, "a whole number >= 0", [](CommandLine& o, int64_t v) { o.seed = uint64_t(v); }},
    {"--fps", 1, 1000, "a whole number from 1 to 1000",
        [](CommandLine& o, int64_t v) {
            o.fps = int(v);
            // Tells an explicit --fps 60 from the default 60.
            o.fpsGiven = true;
        }},
    {"--frames", 0, INT64_MAX, "a whole number >= 0", [](CommandLine& o, int64_t v) { o.frames = v; }},
};

struct TextOption {
    const char* name;
    // A pointer to member lets one branch of the parser fill whichever string the row names.
    std::string CommandLine::*target;
    const char* wants;
};

constexpr TextOption cTextOptions[] = {
    {"--data-dir", &CommandLine::dataDir, "a folder"},
    {"--scene", &CommandLine::scene, "a scene name"},
    {"--script", &CommandLine::script, "a file name"},
    {"--dump", &CommandLine::dump, "a file name, or - for standard output"},
    {"--screenshot", &CommandLine::screenshot, "a file name"},
    {"--log", &CommandLine::logFile, "a file name"},
    {"--audio-out", &CommandLine::audioOut, "a file name"},
    {"--store-trace", &CommandLine::storeTrace, "a file name"},
    {"--record", &CommandLine::record, "a file name"},
    {"--ads", &CommandLine::ads, "house, test or none"},
    {"--feed-base", &CommandLine::feedBase, "an http or https address"},
};

template <class Table> const auto* Find(const Table& inTable, std::string_view inName)
{
    for (const auto& row : inTable)
        if (inName == row.name)
            return &row;
    // Both returns must deduce the same pointer type, which a bare nullptr would not.
    return static_cast<decltype(&inTable[0])>(nullptr);
}

// WIDTHxHEIGHT, each side a plain whole number in range.
bool ParseSize(std::string_view inText, int& outWidth, int& outHeight)
{
    // Splits at the first x: 1280x720 gives 1280 and 720, while 100x200x300 leaves 200x300 as the
    // height, which is no plain number.
    const size_t x = inText.find('x');
    if (x == std::string_view::npos)
        return false;
    auto w = base::ParseInt(inText.substr(0, x), cMinSide, cMaxSide);
    auto h = base::ParseInt(inText.substr(x + 1), cMinSide, cMaxSide);
    // Both sides are checked before either is stored, so a refused size leaves the old pair whole.
    if (!w || !h)
        return false;
    outWidth = int(*w);
    outHeight = int(*h);
    return true;
}

} // namespace

bool ParseCommandLine(int argc, char** argv, CommandLine& outOptions, std::string& outError)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& outV) {
            if (i + 1 >= argc) {
                outError = a + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, even one starting with dashes, and
            // moves i past it so the loop does not read it as an option.
            outV = argv[++i];
            return true;
        };
        auto refuse = [&](const char* inWants, const std::string& inValue) {
            outError = a + " needs " + inWants + ", not " + base::Echo(inValue);
            return false;
        };
        std::string v;
        // Kept even when the value equals the default, so a replay can tell a setting that was
        // asked for from one left alone.
        outOptions.given.insert(a);
        if (a == "--help" || a == "-h") {
            outOptions.help = true;
        } else if (a == "--version") {
            outOptions.version = true;
        } else if (a == "--headless") {
            outOptions.headless = true;
        } else if (a == "--autopilot") {
            outOptions.autopilot = true;
        } else if (a == "--gles") {
            outOptions.gles = true;
        } else if (const IntOption* opt = Find(cIntOptions, a)) {
            if (!value(v))
                return false;
            std::optional<int64_t> n = base::ParseInt(v, opt->low, opt->high);
            if (!n)
                return refuse(opt->wants, v);
            opt->set(outOptions, *n);
        } else if (const TextOption* opt = Find(cTextOptions, a)) {
            if (!value(v))
                return false;
            // An empty value would quietly mean the default (or nothing): a slip in a script, not a wish.
            if (v.empty())
                return refuse(opt->wants, v);
            // The feed's own path is added to it; a file or other scheme would never be fetched.
            if (a == "--feed-base" && !app::IsWebAddress(v))
                return refuse(opt->wants, v);
            if (a == "--ads" && v != "house" && v != "test" && v != "none") {
                outError = "--ads takes house, test or none, not " + base::Echo(v);
                return false;
            }
            outOptions.*(opt->target) = v;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            if (!ParseSize(v, outOptions.width, outOptions.height))
                return refuse("WIDTHxHEIGHT in pixels from 16 to 16384, such as 1280x720", v);
        } else if (a == "--seconds") {
            if (!value(v))
                return false;
            std::optional<double> s = base::ParseDouble(v);
            if (!s || *s < 0)
                return refuse("a number of seconds >= 0", v);
            outOptions.seconds = *s;
        } else {
            outError = "unknown option " + base::Echo(a);
            return false;
        }
    }
    // Checked after the loop, so the order of the two does not matter. Both are optionals, so
    // --frames 0 counts as given.
    if (outOptions.frames && outOptions.seconds) {
        outError = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}
