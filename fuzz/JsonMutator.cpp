// Document-level edits of JSON inputs, with a fallback to byte edits.
#include "JsonMutator.h"

#include "platform/engine/JsonFile.h"

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::json;

// Every value in the document (depth is bounded by the reader), parents first.
void Collect(Json& ioNode, std::vector<Json*>& ioOut)
{
    ioOut.push_back(&ioNode);
    if (ioNode.is_object() || ioNode.is_array())
        for (Json& child : ioNode)
            Collect(child, ioOut);
}

const Json& Awkward(std::mt19937& ioRandom)
{
    static const Json cValues[] = {nullptr, true, false, 0, -1, 1, 2147483647, 2147483648LL, -2147483649LL, 4294967296LL,
        18446744073709551615ULL, 1e6, 1e12, 1e13, 1e30, -1e39, 1e-30, 0.5, "", "/", "./", "../..", "Level1", "GameManager",
        "Menu", Json::array(), Json::object(), Json::array({0, 0}), Json::array({0, 0, 0}), Json::array({1e7, 0, 0}),
        Json::array({0, 0, 0, 0}), Json::object({{"prefab", "GameManager"}}), Json::object({{"name", "X"}}),
        Json::object({{"type", "Light"}}), Json::object({{"component", "Light"}, {"type", 3}})};
    return cValues[std::uniform_int_distribution<size_t>(0, std::size(cValues) - 1)(ioRandom)];
}

} // namespace

size_t MutateJson(uint8_t* ioData, size_t inSize, size_t inMaxSize, unsigned inSeed)
{
    std::mt19937 random(inSeed);
    Json doc;
    std::string error;
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0
        || !eng::ParseJsonText(std::string_view(reinterpret_cast<const char*>(ioData), inSize), doc, error))
        return LLVMFuzzerMutate(ioData, inSize, inMaxSize);

    std::vector<Json*> nodes;
    Collect(doc, nodes);
    Json& at = *nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
    case 0:
    case 1:
        at = Awkward(random);
        break;
    case 2: // remove a member or element
        if (at.is_object() && !at.empty())
            at.erase(std::next(at.begin(), std::uniform_int_distribution<long>(0, long(at.size()) - 1)(random)));
        else if (at.is_array() && !at.empty())
            at.erase(std::uniform_int_distribution<size_t>(0, at.size() - 1)(random));
        break;
    case 3: // double an element or add an awkward member
        if (at.is_array() && !at.empty())
            at.push_back(at[std::uniform_int_distribution<size_t>(0, at.size() - 1)(random)]);
        else if (at.is_object())
            at[std::string(1, char('a' + std::uniform_int_distribution<int>(0, 25)(random)))] = Awkward(random);
        break;
    case 4: // a number nudged far out of its range keeps its type
        if (at.is_number())
            at = at.get<double>() * (std::uniform_int_distribution<int>(0, 1)(random) ? -1e6 : 1e20);
        break;
    case 5: // nest a value inside a copy of its container
        if ((at.is_object() || at.is_array()) && at.size() < 64) {
            Json copy = at;
            if (at.is_array())
                at.push_back(std::move(copy));
            else
                at["children"] = Json::array({std::move(copy)});
        }
        break;
    default: // a value from elsewhere in the document
        at = *nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
        break;
    }
    const std::string text = doc.dump();
    if (text.size() > inMaxSize)
        return LLVMFuzzerMutate(ioData, inSize, inMaxSize);
    std::memcpy(ioData, text.data(), text.size());
    return text.size();
}
