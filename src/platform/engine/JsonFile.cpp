// Reading outside JSON with limits on size and nesting, every library error turned into our message.
#include "platform/engine/JsonFile.h"

#include "platform/base/Files.h"

#include <new>

namespace eng {

namespace {
struct TooDeep { };
} // namespace

bool ParseJsonText(std::string_view inText, nlohmann::json& outDoc, std::string& outError, const JsonLimits& inLimits)
{
    using Json = nlohmann::json;
    if (inText.size() > inLimits.maxBytes) {
        outError = "larger than " + std::to_string(inLimits.maxBytes) + " bytes";
        return false;
    }
    // The parser itself does not recurse, but copying, comparing and writing a document do: refuse deep ones here.
    const int maxDepth = inLimits.maxDepth;
    Json::parser_callback_t depthCheck = [maxDepth](int inDepth, Json::parse_event_t inEvent, Json&) {
        if ((inEvent == Json::parse_event_t::object_start || inEvent == Json::parse_event_t::array_start) && inDepth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        Json doc = Json::parse(inText.begin(), inText.end(), depthCheck);
        outDoc = std::move(doc);
        return true;
    } catch (const TooDeep&) {
        outError = "not valid JSON: arrays and objects nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const Json::out_of_range& e) {
        outError = "not valid JSON: a number out of range: " + std::string(e.what());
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
