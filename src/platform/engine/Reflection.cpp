// The class registry and method calls by name.
#include "platform/engine/Reflection.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <map>

namespace eng {

namespace {
// Keeps one process-wide table of reflected classes: it owns each ClassInfo by name and indexes
// the same objects by C++ type. Registration fills the table, and the lookups by name or type turn
// base names into base pointers before they answer. The field, method and IsA searches then follow
// those pointers from the derived class upwards, so they depend on a lookup having run since the
// last registration. The number readers at the end serve the field traits and write their output
// only on success.
struct Registry {
    std::map<std::string, std::unique_ptr<ClassInfo>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
    bool linked = false;
};
Registry& Reg()
{
    // Built on the first call, so registrars that run during static initialization find it ready
    // whatever the order of the source files.
    static Registry sReg;
    return sReg;
}
// Bases are named, not pointed at, because registration order across files is unknown.
void Link()
{
    Registry& r = Reg();
    if (r.linked)
        return;
    for (auto& [name, info] : r.byName) {
        auto it = r.byName.find(info->baseName);
        // A base name that is not registered gives null, which ends the walk up the chain. A class
        // that names itself also gets null, or that walk would never end.
        info->base = (it != r.byName.end() && it->second.get() != info.get()) ? it->second.get() : nullptr;
    }
    r.linked = true;
}
} // namespace

void ClassRegistry::Register(std::unique_ptr<ClassInfo> inInfo)
{
    Registry& r = Reg();
    for ([[maybe_unused]] auto& f : inInfo->fields)
        assert(f.name != cComponentKey && "a field may not take the name that selects the component in scene files");
    assert(!r.byName.count(inInfo->name) && "class reflected twice");
    // Must come before the move below, which empties inInfo. The raw pointer stays valid because
    // the move passes on ownership, not the object.
    r.byType[inInfo->type] = inInfo.get();
    r.byName[inInfo->name] = std::move(inInfo);
    // The new class may be the base of one registered earlier, so the next lookup links all
    // classes again.
    r.linked = false;
}

const ClassInfo* ClassRegistry::Find(const std::string& inName)
{
    Link();
    auto it = Reg().byName.find(inName);
    return it != Reg().byName.end() ? it->second.get() : nullptr;
}

const ClassInfo* ClassRegistry::Find(std::type_index inType)
{
    Link();
    auto it = Reg().byType.find(inType);
    return it != Reg().byType.end() ? it->second : nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All()
{
    Link();
    std::vector<const ClassInfo*> out;
    for (auto& [n, i] : Reg().byName)
        out.push_back(i.get());
    return out;
}

const FieldInfo* ClassInfo::FindField(const std::string& inName) const
{
    // The most derived class is searched first, so its field hides a base field of the same name.
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == inName)
                return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(const std::string& inName) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& m : c->methods)
            if (m.name == inName)
                return &m;
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& inOther) const
{
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &inOther)
            return true;
    return false;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const
{
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base)
        chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields)
            out.push_back(&f);
    return out;
}

static std::string Number(double inV)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", inV);
    return text;
}

bool ReadFiniteNumber(const Json& inJ, double inMaxAbs, double& outV, std::string& outError)
{
    if (!inJ.is_number()) {
        outError = "expected a number";
        return false;
    }
    const double v = inJ.get<double>();
    // Must precede the range test: NaN compares false with everything and would pass it.
    if (!std::isfinite(v)) {
        outError = "the number is not finite";
        return false;
    }
    if (std::fabs(v) > inMaxAbs) {
        outError = Number(v) + " is out of range (at most " + Number(inMaxAbs) + " in size)";
        return false;
    }
    outV = v;
    return true;
}

bool ReadIntegerIn(const Json& inJ, long long inLo, unsigned long long inHi, long long& outV, std::string& outError)
{
    if (!inJ.is_number_integer()) {
        outError = "expected an integer";
        return false;
    }
    // Signed and unsigned values are compared separately, since -1 converted to unsigned would
    // look huge. For limits 0 to 255, -1 is too low and 300 too high.
    const bool tooLow = !inJ.is_number_unsigned() && inJ.get<long long>() < inLo;
    const bool tooHigh = inJ.is_number_unsigned()
        ? inJ.get<unsigned long long>() > inHi
        : inJ.get<long long>() >= 0 && (unsigned long long)(inJ.get<long long>()) > inHi;
    if (tooLow || tooHigh) {
        outError = inJ.dump() + " is out of range (from " + std::to_string(inLo) + " to " + std::to_string(inHi) + ")";
        return false;
    }
    // An unsigned value above the long long range wraps here, and the caller's cast to its own
    // type restores it: 18446744073709551615 passes through as -1.
    outV = inJ.is_number_unsigned() ? (long long)(inJ.get<unsigned long long>()) : inJ.get<long long>();
    return true;
}

bool CallMethod(Component& inTarget, const std::string& inMethod, const std::string& inArgument, std::string* outError)
{
    const ClassInfo& info = inTarget.GetClassInfo();
    const MethodInfo* m = info.FindMethod(inMethod);
    if (!m) {
        if (outError)
            *outError = "class " + info.name + " has no method \"" + inMethod + "\"";
        return false;
    }
    return m->call(inTarget, inArgument, outError);
}

} // namespace eng
