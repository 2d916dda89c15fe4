// Meshes by name for mesh filters: the built-in primitives, and whatever the game's model resolver can build.
#include "platform/render/MeshLibrary.h"

#include "platform/base/Report.h"
#include "platform/render/gpu/MeshBuilders.h"

#include <unordered_map>

namespace eng {

namespace {

struct LibraryState {
    MeshResolver resolver;
    std::unordered_map<std::string, LibraryMesh> cache;
};

// Built on the first call, so the library can be used while other static objects are still being
// constructed.
LibraryState& State()
{
    static LibraryState sState;
    return sState;
}

// These names must match IsBuiltIn. An unknown name leaves outMesh untouched.
bool BuildBuiltIn(const std::string& inName, MeshData& outMesh)
{
    if (inName == "box")
        outMesh = MakeBox(glm::vec3(1.0f));
    else if (inName == "sphere")
        outMesh = MakeSphere(0.5f, 8, 12);
    else if (inName == "cylinder")
        outMesh = MakeCylinder(0.5f, 2.0f, 16);
    else if (inName == "cone")
        outMesh = MakeCone(0.5f, 1.0f, 16);
    else if (inName == "plane")
        outMesh = MakePlaneGrid(glm::vec2(10.0f), glm::ivec2(10));
    else
        return false;
    return true;
}

} // namespace

// Meshes cached from the earlier resolver would otherwise still be returned. Filters that already
// hold one keep it through their shared pointer.
void MeshLibrary::SetResolver(MeshResolver inResolver)
{
    State().resolver = std::move(inResolver);
    ClearCache();
}

bool MeshLibrary::IsBuiltIn(const std::string& inName)
{
    return inName == "box" || inName == "sphere" || inName == "cylinder" || inName == "cone" || inName == "plane";
}

void MeshLibrary::ClearCache() { State().cache.clear(); }

bool MeshLibrary::Find(const std::string& inName, LibraryMesh& outMesh)
{
    LibraryState& state = State();
    if (auto it = state.cache.find(inName); it != state.cache.end()) {
        outMesh = it->second;
        return true;
    }
    auto mesh = std::make_shared<MeshData>();
    std::vector<MaterialDesc> materials;
    // The resolver is asked before the built-ins, so it can replace "box" with its own mesh.
    bool found = state.resolver && state.resolver(inName, *mesh, materials);
    // Whatever a failed resolver left half filled is dropped before the built-in is tried.
    if (!found) {
        *mesh = MeshData();
        materials.clear();
        found = BuildBuiltIn(inName, *mesh);
    }
    std::string error;
    // A broken mesh from the resolver ends the search: for "box" the result is false, not the
    // built-in cube. Failures are not cached, so a later call asks the resolver again.
    if (found && !ValidateMesh(*mesh, &error)) {
        base::ReportOnce("render:mesh name:" + inName, "render: mesh \"" + inName + "\" is broken: " + error);
        return false;
    }
    if (!found) {
        base::ReportOnce("render:mesh name:" + inName, "render: no mesh named \"" + inName + "\"; the object draws nothing");
        return false;
    }
    LibraryMesh entry{std::move(mesh), std::move(materials)};
    // The cache takes a copy before entry is moved out; both share one MeshData.
    state.cache.emplace(inName, entry);
    outMesh = std::move(entry);
    return true;
}

} // namespace eng
