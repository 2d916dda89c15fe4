// Initial values and the dump of the shared holder, both made from the one field list.
#include "core/GlobalVariables.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace {
template <class T> nlohmann::json DumpValue(const T& inValue)
{
    if constexpr (std::is_enum_v<T>)
        return int(inValue);
    else
        return inValue;
}
} // namespace

void GlobalVariables::ResetToDefaults()
{
#define BOATGAME_RESET_GLOBAL(inType, inName, inInitial) inName = inInitial;
    BOATGAME_GLOBAL_VARIABLES(BOATGAME_RESET_GLOBAL)
#undef BOATGAME_RESET_GLOBAL
}

nlohmann::json GlobalVariables::ToJson()
{
    nlohmann::json j;
#define BOATGAME_DUMP_GLOBAL(inType, inName, inInitial) j[#inName] = DumpValue(inName);
    BOATGAME_GLOBAL_VARIABLES(BOATGAME_DUMP_GLOBAL)
#undef BOATGAME_DUMP_GLOBAL
    return j;
}
