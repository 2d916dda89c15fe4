// Reading outside JSON with limits on size and nesting, every library error turned into our message.
#include "platform/engine/JsonFile.h"

#include "platform/base/Files.h"

#include <new>

namespace eng {

namespace {

using Json = nlohmann::json;

// A first pass that only checks: nesting depth and syntax, with the library's reason kept. (The library's
// callback parser would do it in one pass, but it is quadratic in the length of an array.)
class CheckingPass final : public nlohmann::json_sax<Json> {
public:
    explicit CheckingPass(int inMaxDepth)
        : mMaxDepth(inMaxDepth)
    {
    }
    std::string error;
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --mDepth, true; }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return --mDepth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& inWhy) override
    {
        const bool range = dynamic_cast<const Json::out_of_range*>(&inWhy) != nullptr;
        error = std::string("not valid JSON: ") + (range ? "a number out of range: " : "") + inWhy.what();
        return false;
    }

private:
    bool Open()
    {
        if (++mDepth <= mMaxDepth)
            return true;
        tooDeep = true;
        error = "not valid JSON: arrays and objects nested deeper than " + std::to_string(mMaxDepth) + " levels";
        return false;
    }
    int mMaxDepth;
    int mDepth = 0;
};

} // namespace

bool ParseJsonText(
    std::string_view inText, nlohmann::json& outDoc, std::string& outError, const JsonLimits& inLimits, bool* outTooDeep)
{
    if (outTooDeep)
        *outTooDeep = false;
    if (inText.size() > inLimits.maxBytes) {
        outError = "larger than " + std::to_string(inLimits.maxBytes) + " bytes";
        return false;
    }
    // The parser itself does not recurse, but copying, comparing and writing a document do: refuse deep ones here.
    try {
        CheckingPass check(inLimits.maxDepth);
        if (!Json::sax_parse(inText.begin(), inText.end(), &check)) {
            outError = check.error.empty() ? "not valid JSON" : check.error;
            if (outTooDeep)
                *outTooDeep = check.tooDeep;
            return false;
        }
        Json doc = Json::parse(inText.begin(), inText.end());
        outDoc = std::move(doc);
        return true;
    } catch (const Json::exception& e) {
        outError = "not valid JSON: " + std::string(e.what());
    } catch (const std::bad_alloc&) {
        outError = "not valid JSON: out of memory while reading it";
    }
    return false;
}

bool ReadJsonFile(const std::filesystem::path& inPath, nlohmann::json& outDoc, std::string& outError, const JsonLimits& inLimits)
{
    std::string text, why;
    if (!base::ReadRegularFile(inPath, inLimits.maxBytes, text, why)) {
        outError = "cannot read " + inPath.string() + ": " + why;
        return false;
    }
    if (!ParseJsonText(text, outDoc, why, inLimits)) {
        outError = inPath.string() + ": " + why;
        return false;
    }
    return true;
}

} // namespace eng
